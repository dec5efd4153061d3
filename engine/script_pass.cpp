#include "engine/script_pass.h"

#include <algorithm>
#include <vector>

#include "engine/section_keys.h"
#include "engine/section_queue.h"
#include "engine/working_text.h"

namespace glossa {
namespace {

// The keys the pass has reached: a bit for each unit looked up, and a bit for
// each slot of the script's table of keys whose sections are in the queue.
class ReachedKeys {
 public:
  explicit ReachedKeys(std::size_t slots) : units_(0x10000 / 64, 0), slots_((slots + 63) / 64, 0) {}
  // Whether the unit is new; it is then reached.
  bool NewUnit(char16_t unit) { return Take(units_, unit); }
  bool NewSlot(std::size_t slot) { return Take(slots_, slot); }

 private:
  static bool Take(std::vector<std::uint64_t>& bits, std::size_t i) {
    std::uint64_t& word = bits[i >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (i & 63);
    if ((word & bit) != 0) return false;
    word |= bit;
    return true;
  }
  std::vector<std::uint64_t> units_;
  std::vector<std::uint64_t> slots_;
};

}  // namespace

ScriptPassResult RunScriptPass(const Script& script, std::u16string work_text, Progress* progress,
                               std::size_t size_limit) {
  ScriptPassResult result;
  const std::size_t count = script.size();
  // A section can match only while the working text holds its key, and keys
  // appear only with the text that sections write. So the sections to visit
  // are those filed under a key the text holds, in file order: the text's
  // keys at the start, and after each section that matched, the keys its
  // replacements brought, for the sections after it.
  SectionQueue queue(count);
  ReachedKeys reached(script.key_slots());
  // Files the sections keyed by a key of `slot` that come after `after`
  // (all of them for kNone) into the queue, once for each slot.
  const auto file = [&](std::span<const std::uint32_t> sections, std::size_t slot,
                        std::size_t after) {
    if (sections.empty() || !reached.NewSlot(slot)) return;
    auto first = sections.begin();
    if (after != SectionQueue::kNone) {
      first = std::upper_bound(sections.begin(), sections.end(), after);
    }
    for (auto s = first; s != sections.end(); ++s) {
      if (*s < count) queue.Insert(*s);
    }
  };
  const auto reach = [&](std::uint32_t key, std::size_t after) {
    std::size_t slot = 0;
    const std::span<const std::uint32_t> sections = script.SectionsKeyedBy(key, &slot);
    file(sections, slot, after);
  };
  const auto reach_unit = [&](char16_t unit, std::size_t after) {
    if (reached.NewUnit(unit)) reach(UnitKey(unit), after);
  };
  // The text's keys. Their slots and their sections lie anywhere in the
  // script's tables: the slots are fetched a few keys ahead of where they are
  // read, and the sections they name a few keys ahead of where they are
  // filed, so that the fetches overlap.
  std::vector<std::uint32_t> keys;
  keys.reserve(2 * work_text.size());
  char16_t previous_non_ascii = 0;
  for (char16_t c : work_text) {
    if (reached.NewUnit(c)) keys.push_back(UnitKey(c));
    if (!IsNonAscii(c)) continue;
    if (previous_non_ascii != 0) keys.push_back(PairKey(previous_non_ascii, c));
    previous_non_ascii = c;
  }
  struct Found {
    std::span<const std::uint32_t> sections;
    std::size_t slot = 0;
  };
  constexpr std::size_t kAhead = 16;
  Found found[kAhead];
  for (std::size_t i = 0; i < keys.size() + kAhead; ++i) {
    if (i + kAhead < keys.size()) script.PrefetchKey(keys[i + kAhead]);
    Found& f = found[i % kAhead];
    if (i >= kAhead) file(f.sections, f.slot, SectionQueue::kNone);
    if (i < keys.size()) {
      f.sections = script.SectionsKeyedBy(keys[i], &f.slot);
      if (!f.sections.empty()) __builtin_prefetch(f.sections.data());
    }
  }

  WorkingText work(work_text);
  PhaseProgress phase(progress, Phase::kScript, count);
  std::u16string find, replacement;
  std::vector<char16_t> new_units;
  std::vector<std::uint32_t> new_pairs;
  // A run's sections, and the replacements of those not kept whole, one
  // after the other: for each, its place in the run and where it ends.
  std::vector<std::uint32_t> run_sections;
  std::u16string run_replacements;
  std::vector<std::size_t> run_ends;
  std::vector<WorkingText::UnitReplacement> run;
  for (std::uint32_t s = queue.PopFirst(); s != SectionQueue::kNone; s = queue.PopFirst()) {
    new_units.clear();
    new_pairs.clear();
    std::uint32_t last = s;  // the last section this step applies
    const auto run_end = static_cast<std::uint32_t>(script.RunEnd(s));
    if (run_end > s + 1) {
      // The run's sections still to visit, in one sweep; those of the run
      // that are not in the queue cannot match (their units are nowhere,
      // and no section of the run writes them).
      run_sections.clear();
      for (std::uint32_t r = s; r != SectionQueue::kNone; r = queue.PopFirstBelow(run_end)) {
        run_sections.push_back(r);
      }
      // Each section's texts are read in place where the image keeps them
      // whole, else put together after the others.
      run.clear();
      run_replacements.clear();
      run_ends.clear();
      bool keeps = true;
      for (std::uint32_t r : run_sections) {
        std::u16string_view unit, whole;
        if (!script.WholeTexts(r, &unit, &whole)) {
          script.Texts(r, &find, &replacement);
          unit = find;
          run_replacements += replacement;
          run_ends.push_back(run.size());
          run_ends.push_back(run_replacements.size());
          whole = {};
        }
        // Every section of a run has a find text of one unit, unless the
        // image was forged; a longer one then stands for its first unit.
        run.push_back({unit.empty() ? u'\0' : unit[0], whole});
        keeps = keeps && script.KeepsNonAscii(r);
      }
      for (std::size_t e = 0, from = 0; e < run_ends.size(); from = run_ends[e + 1], e += 2) {
        run[run_ends[e]].replacement =
            std::u16string_view(run_replacements).substr(from, run_ends[e + 1] - from);
      }
      const std::size_t taken =
          work.ReplaceUnits(run, size_limit, &new_units, keeps ? nullptr : &new_pairs);
      if (taken < run.size()) {
        result.overflow_section = run_sections[taken] + 1;
        break;
      }
      last = run_sections.back();
      result.sections_visited += run_sections.size();
    } else {
      ++result.sections_visited;
      // Most sections visited find nothing: the replacement is put together
      // only for one that does.
      if (!script.FindText(s, &find) || work.FindAll(find) == 0 ||
          !script.ReplacementText(s, &replacement)) {
        phase.Step(s + 1);
        continue;
      }
      const bool keeps = script.KeepsNonAscii(s);
      const std::size_t matches = work.ReplaceFound(find, replacement, size_limit, &new_units,
                                                    keeps ? nullptr : &new_pairs);
      if (matches == WorkingText::kTooLong) {
        result.overflow_section = s + 1;
        break;
      }
    }
    for (char16_t c : new_units) reach_unit(c, last);
    for (std::uint32_t pair : new_pairs) reach(pair, last);
    phase.Step(last + 1);
  }
  phase.Finish();
  result.sections = result.overflow_section != 0 ? result.overflow_section - 1 : count;
  // A pass stopped early never reached an unfinished last section.
  result.incomplete_section = script.incomplete() && result.overflow_section == 0;
  result.work_text = work.Text();
  return result;
}

ScriptPassResult RunScriptPassOnText(std::u16string_view script_text, std::u16string work_text,
                                     Progress* progress, std::size_t size_limit) {
  return RunScriptPass(Script::FromText(script_text), std::move(work_text), progress, size_limit);
}

}  // namespace glossa

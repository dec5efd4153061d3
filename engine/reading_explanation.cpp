/*
 * Explains where each placed character's reading came from by matching the finished text back
 * against the script's replacements. Text and replacements are both reduced to lists of Written
 * triples, and sections that write a marked triple are indexed by their first two characters. An
 * unmarked triple is explained by the doubt table alone; for a marked one, the earliest section
 * whose whole replacement stands around it is taken, and a section without a line in the script is
 * looked up in the user's word lists. It is a match on the result, not a record of what the pass
 * did.
 */
#include "engine/reading_explanation.h"

#include <algorithm>
#include <unordered_map>

#include "base/gbk_codec.h"
#include "engine/reading_doubts.h"

namespace glossa {
namespace {

// A triple compared as the text holds it after the pass.
struct Written {
  char16_t character;
  std::u16string pinyin;
  bool marked;
  bool operator==(const Written&) const = default;
};

std::vector<Written> WrittenOf(std::u16string_view text) {
  std::vector<Written> written;
  for (const ScannedTriple& t : ScanTriples(text)) {
    written.push_back({t.character, std::u16string(t.pinyin), t.word_marked});
  }
  return written;
}

// A replacement of one triple is filed with 0 as its second character: 行 (U+884C) alone has the
// key 0x884C0000.
std::uint32_t StartKey(char16_t first, char16_t second) {
  return (std::uint32_t{first} << 16) | second;
}

// The sections whose replacement writes a marked triple, filed by their
// first two characters.
struct SectionIndex {
  // `replacements` and `sections` run in parallel; `by_start` holds positions in them, not section
  // numbers.
  std::vector<std::vector<Written>> replacements;                        // by entry
  std::vector<std::size_t> sections;                                     // by entry
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> by_start;  // entries
  // The most triples in one replacement, which limits how far back a search has to start.
  std::size_t longest = 0;
};

SectionIndex IndexSections(const Script& script) {
  SectionIndex index;
  std::u16string find, replacement;
  for (std::size_t i = 0; i < script.size(); ++i) {
    script.Texts(i, &find, &replacement);
    // A marked triple needs a quote, so a replacement without one is passed over before the
    // costlier scan.
    if (replacement.find(u'\'') == std::u16string::npos) continue;
    std::vector<Written> written = WrittenOf(replacement);
    if (written.empty()) continue;
    const char16_t second = written.size() > 1 ? written[1].character : char16_t{0};
    // The size is the number this entry is about to get, so it must be read before `sections`
    // grows below.
    index.by_start[StartKey(written[0].character, second)].push_back(index.sections.size());
    index.longest = std::max(index.longest, written.size());
    index.sections.push_back(i);
    index.replacements.push_back(std::move(written));
  }
  return index;
}

}  // namespace

std::vector<ExplainedReading> ExplainReadings(const Script& script, std::u16string_view marked_up,
                                              const std::vector<WordList>& lists) {
  const std::vector<Written> text = WrittenOf(marked_up);
  const bool any_marked =
      std::any_of(text.begin(), text.end(), [](const Written& w) { return w.marked; });
  // Building the index reads every section of the script, so it is skipped when no triple is
  // marked and nothing would be looked up.
  const SectionIndex index = any_marked ? IndexSections(script) : SectionIndex{};
  // The earliest section whose replacement stands at `start` with the
  // triple at `at` marked, as an entry of the index; npos for none.
  const auto section_at = [&](std::size_t start, std::size_t at) {
    const char16_t second = start + 1 < text.size() ? text[start + 1].character : char16_t{0};
    std::size_t best = std::string::npos;
    // The second key finds the replacements of a single triple. On the last triple both keys are
    // the same and the entries are merely tried twice.
    for (char16_t s : {second, char16_t{0}}) {
      const auto found = index.by_start.find(StartKey(text[start].character, s));
      if (found == index.by_start.end()) continue;
      for (std::size_t entry : found->second) {
        const std::vector<Written>& r = index.replacements[entry];
        // The first two tests must come first: they keep the index into `r` and the comparison
        // within their ranges.
        if (start + r.size() > text.size() || at - start >= r.size() || !r[at - start].marked ||
            !std::equal(r.begin(), r.end(), text.begin() + static_cast<std::ptrdiff_t>(start))) {
          continue;
        }
        if (best == std::string::npos || index.sections[entry] < index.sections[best]) best = entry;
      }
    }
    return best;
  };

  std::vector<ExplainedReading> explained;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Written& t = text[i];
    // Such a triple gets no explanation but stays in `text`, so replacements that contain it still
    // match.
    if (gbk::ByteLength(t.character) != 2) continue;
    ExplainedReading e;
    e.character = t.character;
    e.reading = t.pinyin;
    if (!t.marked) {
      if (std::optional<std::u16string_view> others = script.OtherReadings(t.character)) {
        e.source = ReadingSource::kDoubtfulDefault;
        e.other_readings = std::u16string(*others);
      }
      explained.push_back(std::move(e));
      continue;
    }
    e.source = ReadingSource::kUnknown;
    std::size_t entry = std::string::npos;
    // Tries the starts from `i` backwards, as far as the longest replacement could still reach
    // `i`: with `i` 5 and `longest` 3 these are 5, 4 and 3. The decrement in the test lets the
    // loop include 0 without the unsigned index wrapping.
    for (std::size_t start = i + 1; start-- > 0 && i - start < index.longest;) {
      const std::size_t found = section_at(start, i);
      if (found != std::string::npos &&
          (entry == std::string::npos || index.sections[found] < index.sections[entry])) {
        entry = found;
      }
    }
    if (entry != std::string::npos) {
      const std::vector<Written>& r = index.replacements[entry];
      for (const Written& w : r) e.word.push_back(w.character);
      // One unmarked triple is enough to make the section a context; with all of them marked it
      // counts as kSection.
      const bool context =
          std::any_of(r.begin(), r.end(), [](const Written& w) { return !w.marked; });
      e.line = script.MarkerLine(index.sections[entry]);
      e.source = context ? ReadingSource::kContext : ReadingSource::kSection;
      if (e.line == 0) {
        // An added section: the last entry of its characters in the lists.
        e.source = ReadingSource::kUnknown;
        for (const WordList& list : lists) {
          for (const WordEntry& w : list.entries) {
            if (w.word == e.word) {
              e.source = ReadingSource::kUserWord;
              e.list = list.file;
              e.line = w.line;
            }
          }
        }
      }
    }
    explained.push_back(std::move(e));
  }
  return explained;
}

}  // namespace glossa

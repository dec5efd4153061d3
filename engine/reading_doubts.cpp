/*
 * Finds the characters whose reading is a script's marked default, and supports showing and
 * settling them. While a script is compiled, DoubtTableBuilder takes the marks from the notes and
 * packs them into two tables that LookUpDoubt searches. Over marked-up text, TripleScanner is the
 * single reader of triples, so finding a doubt and replacing its reading see the same ones. A
 * placed character is known by its number, from 0, among the characters of two bytes in GBK;
 * FindReadingDoubts and WithReading must count alike for that number to mean the same character.
 */
#include "engine/reading_doubts.h"

#include <algorithm>

#include "base/gbk_codec.h"
#include "engine/pinyin_syllables.h"
#include "engine/row_breaks.h"
#include "engine/script.h"
#include "engine/section_keys.h"
#include "engine/template_fill.h"

namespace glossa {
namespace {

constexpr std::u16string_view kDoubtMark = u"?";

}  // namespace

std::optional<std::u16string> DoubtMarkedReadings(std::u16string_view note) {
  // The mark has to be a word of its own in second place: "xíng ? háng hàng" gives "háng hàng",
  // while "xíng? háng" carries no mark.
  const std::vector<std::u16string_view> words = BlankSeparated(note);
  // The reading comes first, then the mark.
  if (words.size() < 2 || words[1] != kDoubtMark) return std::nullopt;
  std::u16string others;
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (!others.empty()) others.push_back(u' ');
    others += words[i];
  }
  return others;
}

void DoubtTableBuilder::Add(std::u16string_view find, std::u16string_view note) {
  // One UTF-16 unit outside ASCII is taken, so a character written as a surrogate pair gets no
  // entry.
  if (find.size() != 1 || find[0] < 0x80) return;
  std::optional<std::u16string> others = DoubtMarkedReadings(note);
  if (others) marked_.emplace_back(find[0], std::move(*others));
}

void DoubtTableBuilder::Finish() {
  // The first section of a character is kept: stable, then the later ones dropped.
  std::stable_sort(marked_.begin(), marked_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < marked_.size(); ++i) {
    if (i > 0 && marked_[i].first == marked_[i - 1].first) continue;
    // The offset is taken before the entry is written. An entry with "háng" takes 1 + 4 + 1 units,
    // so if it starts at 0 the next one starts at 6.
    index_.push_back(static_cast<std::uint32_t>(units_.size()));
    units_.push_back(marked_[i].first);
    units_.insert(units_.end(), marked_[i].second.begin(), marked_[i].second.end());
    units_.push_back(0);
  }
  marked_.clear();
}

std::optional<std::u16string_view> LookUpDoubt(const std::uint32_t* index, std::size_t index_size,
                                               const char16_t* units, std::size_t units_size,
                                               char16_t c) {
  // An offset outside the table reads as character 0, so the search below never reads past
  // `units`, whatever the index holds.
  const auto character = [&](std::uint32_t offset) -> char16_t {
    return offset < units_size ? units[offset] : char16_t{0};
  };
  const std::uint32_t* end = index + index_size;
  const std::uint32_t* at = std::lower_bound(
      index, end, c, [&](std::uint32_t offset, char16_t key) { return character(offset) < key; });
  // The search gives the first entry not less than `c`, which may be another character's, so the
  // entry itself is compared again.
  if (at == end || *at >= units_size || units[*at] != c) return std::nullopt;
  // The scan ends at the closing 0 or at the end of the table, so an entry without its 0 is still
  // bounded. The result is a view into `units` and lives no longer than that table.
  std::size_t last = *at + 1;
  while (last < units_size && units[last] != 0) ++last;
  return std::u16string_view(units + *at + 1, last - *at - 1);
}

TripleScanner::TripleScanner(std::u16string_view marked_up)
    : text_(marked_up), open_(marked_up.find(kTripleOpen)) {}

bool TripleScanner::Next(ScannedTriple* t) {
  if (open_ == std::u16string_view::npos) return false;
  const std::size_t at = open_ + kTripleOpen.size();
  const std::size_t separator = text_.find(kTripleSeparator, open_);
  const std::size_t close = separator == std::u16string_view::npos
                                ? std::u16string_view::npos
                                : text_.find(kTripleClose, separator);
  if (close == std::u16string_view::npos) {
    // Ends the scan for good: later calls return false at once.
    open_ = std::u16string_view::npos;
    return false;
  }
  *t = ScannedTriple{};
  t->at = at;
  t->character = at < text_.size() ? text_[at] : char16_t{0};
  // The quote has to stand before the separator to belong to this triple.
  t->word_marked = at + 1 < separator && text_[at + 1] == u'\'';
  const std::size_t pinyin = separator + kTripleSeparator.size();
  t->pinyin = text_.substr(pinyin, close - pinyin);
  // The next "[F]" may lie before `outside_`, as it is searched for from the separator on. The
  // std::min then makes the length 0 instead of letting the unsigned subtraction wrap.
  const std::u16string_view between = text_.substr(outside_, open_ - std::min(open_, outside_));
  t->after_break = std::any_of(between.begin(), between.end(), IsRowBreak);
  outside_ = std::max(outside_, close + kTripleClose.size());
  // Searched from the separator and not from the close, so a "[F]" between the two starts a triple
  // of its own.
  open_ = text_.find(kTripleOpen, separator);
  return true;
}

// The `pinyin` of each triple is a view into `marked_up`, which must outlive the list.
std::vector<ScannedTriple> ScanTriples(std::u16string_view marked_up) {
  std::vector<ScannedTriple> triples;
  TripleScanner scanner(marked_up);
  for (ScannedTriple t; scanner.Next(&t);) triples.push_back(t);
  return triples;
}

std::vector<ReadingDoubt> FindReadingDoubts(const Script& script, std::u16string_view marked_up,
                                            std::size_t placed) {
  std::vector<ReadingDoubt> doubts;
  if (!script.has_doubts()) return doubts;
  // The placed characters (those of two bytes in GBK), with a line break
  // where a row break stood between two of them, so that no context reaches
  // across a line; and where in that line of characters each doubtful one
  // stands. The doubts are counted first, so that a long text's many are
  // held at the size they take, not in a list grown by doubling.
  std::size_t doubtful = 0;
  std::size_t count = 0;
  TripleScanner counter(marked_up);
  for (ScannedTriple t; count < placed && counter.Next(&t);) {
    // Other characters get no number; this test must be the same in both passes here and in
    // WithReading.
    if (gbk::ByteLength(t.character) != 2) continue;
    if (!t.word_marked && script.OtherReadings(t.character)) ++doubtful;
    ++count;
  }
  doubts.reserve(doubtful);
  std::u16string lines;
  // The extra eighth is room for line breaks; with more of them the string just grows.
  lines.reserve(count + count / 8);
  // Positions in `lines` count the breaks too, so they run ahead of `placed`: after one break,
  // placed character 5 stands at 6.
  std::vector<std::size_t> where;
  where.reserve(doubtful);
  count = 0;
  TripleScanner scanner(marked_up);
  for (ScannedTriple t; scanner.Next(&t);) {
    if (count == placed) break;
    if (gbk::ByteLength(t.character) != 2) continue;
    if (t.after_break && !lines.empty()) lines.push_back(u'\n');
    std::optional<std::u16string_view> others;
    if (!t.word_marked && (others = script.OtherReadings(t.character))) {
      ReadingDoubt doubt;
      doubt.placed = count;
      doubt.character = t.character;
      doubt.reading = std::u16string(t.pinyin);
      doubt.other_readings = std::u16string(*others);
      doubts.push_back(std::move(doubt));
      where.push_back(lines.size());
    }
    lines.push_back(t.character);
    ++count;
  }
  // Context is cut only now, because `after` needs characters that were not yet collected when the
  // doubt was found.
  for (std::size_t k = 0; k < doubts.size(); ++k) {
    const std::size_t at = where[k];
    const std::size_t line_start = lines.rfind(u'\n', at);
    // The context starts at the later of two places: kDoubtContext characters back, held at 0, and
    // the start of the line. With `at` 6 and a break at 4 these are 2 and 5, so `before` holds one
    // character.
    const std::size_t first = std::max(at - std::min(at, kDoubtContext),
                                       line_start == std::u16string::npos ? 0 : line_start + 1);
    doubts[k].before = lines.substr(first, at - first);
    const std::size_t line_end = std::min(lines.find(u'\n', at), lines.size());
    doubts[k].after = lines.substr(at + 1, std::min(kDoubtContext, line_end - at - 1));
  }
  return doubts;
}

std::u16string KnownReadings(const Script& script, char16_t c) {
  std::u16string readings;
  std::u16string find, replacement;
  for (std::uint32_t section : script.SectionsKeyedBy(UnitKey(c))) {
    if (section >= script.size()) continue;
    script.Texts(section, &find, &replacement);
    // A section found by key counts only when its text to find is exactly `c`.
    if (find.size() != 1 || find[0] != c) continue;
    const std::vector<ScannedTriple> triples = ScanTriples(replacement);
    if (triples.empty()) continue;
    // Just the first triple is read, and the loop ends here even if its keys write no syllable; a
    // section without triples was passed over.
    if (std::optional<Syllable> s = SyllableOfKeys(triples[0].pinyin)) readings = ToneMarked(*s);
    break;
  }
  if (std::optional<std::u16string_view> others = script.OtherReadings(c)) {
    if (!readings.empty() && !others->empty()) readings.push_back(u' ');
    readings += *others;
  }
  return readings;
}

std::optional<std::u16string> WithReading(std::u16string_view marked_up, std::size_t placed,
                                          std::u16string_view keys) {
  std::size_t count = 0;
  TripleScanner scanner(marked_up);
  for (ScannedTriple t; scanner.Next(&t);) {
    // The count moves only for characters of two bytes, as the first test cuts the second short.
    if (gbk::ByteLength(t.character) != 2 || count++ != placed) continue;
    // The pinyin is a view into `marked_up`, so the difference of the pointers is its offset
    // there.
    const std::size_t pinyin = static_cast<std::size_t>(t.pinyin.data() - marked_up.data());
    std::u16string text(marked_up.substr(0, t.at + 1));
    if (!t.word_marked) text.push_back(u'\'');
    // Copies what stands between the character and the pinyin, an existing quote included, which
    // is why one is added only to an unmarked triple. Giving 行 the keys "h2ng" thus changes
    // "[F]行[C]x^ng" to "[F]行'[C]h2ng".
    text += marked_up.substr(t.at + 1, pinyin - t.at - 1);
    text += keys;
    text += marked_up.substr(pinyin + t.pinyin.size());
    return text;
  }
  return std::nullopt;
}

std::vector<std::vector<std::size_t>> DoubtsByDocument(
    const std::vector<ReadingDoubt>& doubts, const std::vector<std::size_t>& placed_per_document) {
  std::vector<std::vector<std::size_t>> by_document(placed_per_document.size());
  std::size_t document = 0;
  std::size_t first = 0;  // the first placed character of `document`
  for (const ReadingDoubt& doubt : doubts) {
    // One forward walk is enough because the doubts ascend by `placed`, as FindReadingDoubts
    // returns them. With counts 3, 0, 5, a doubt at 4 passes the first document and the empty one
    // and becomes place 1 of the third.
    while (document < placed_per_document.size() &&
           doubt.placed >= first + placed_per_document[document]) {
      first += placed_per_document[document++];
    }
    // Doubts beyond the last document are left out, and so are those after them.
    if (document == placed_per_document.size()) break;
    by_document[document].push_back(doubt.placed - first);
  }
  return by_document;
}

}  // namespace glossa

// Doubtful readings: the characters whose reading came from the script's
// one-character default for a character that has other readings, so that a
// reader knows where to check the pinyin.
//
// A script marks such a default on the second line of the character's
// one-character section (the note, which the pass ignores): the reading, a
// "?" standing alone, then the character's other readings, each separated by
// spaces ("xíng ? háng hàng héng"). A word, a guard or a context section
// writes its triples with "'" after the character ("[F]行'[C]..."); a
// one-character default does not. So a placed triple without "'" whose
// character has a marked section was read by that default, and is doubtful;
// every other triple is not. A script without marks has no doubts.
//
// The compiled image keeps the marked characters with their other readings
// (DoubtTableBuilder, read back by Script::OtherReadings), so that a run
// finds them without reading the script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glossa {

class Script;

// The other readings a section's note names after its doubt mark, joined by
// single spaces ("háng hàng héng", empty when none follow the mark), or
// nothing when the note carries no mark.
std::optional<std::u16string> DoubtMarkedReadings(std::u16string_view note);

// Collects the marked one-character sections of a script as it is compiled,
// into the two tables of the image (engine/script_format.h): `units` holds an
// entry for each marked character (the character, its other readings, a 0),
// and `index` the offset of each entry, in the order of the characters. The
// first marked section of a character is the one kept: it is the one the
// pass applies.
class DoubtTableBuilder {
 public:
  // A section of the script, with its note.
  void Add(std::u16string_view find, std::u16string_view note);
  // The tables, once every section was added.
  void Finish();
  const std::vector<std::uint32_t>& index() const { return index_; }
  const std::vector<char16_t>& units() const { return units_; }

 private:
  std::vector<std::pair<char16_t, std::u16string>> marked_;
  std::vector<std::uint32_t> index_;
  std::vector<char16_t> units_;
};

// The other readings of entry `c` in the tables DoubtTableBuilder made
// (`index` sorted by character), or nothing when `c` has no entry. Bounds are
// checked, as the tables may come from a crafted image.
std::optional<std::u16string_view> LookUpDoubt(const std::uint32_t* index, std::size_t index_size,
                                               const char16_t* units, std::size_t units_size,
                                               char16_t c);

// A triple of marked-up text as the fill reads it (engine/template_fill.h).
struct ScannedTriple {
  std::size_t at = 0;  // where the character stands in the text
  char16_t character = 0;
  std::u16string_view pinyin;  // as the triple holds it (keys)
  bool word_marked = false;    // "'" follows the character
  bool after_break = false;    // a row break stands between it and the triple before
};

// The triples of `marked_up`, in order, up to an unclosed one, one at a
// time: a caller that looks at each once holds none of them.
class TripleScanner {
 public:
  explicit TripleScanner(std::u16string_view marked_up);
  // The next triple into `t`; false after the last.
  bool Next(ScannedTriple* t);

 private:
  std::u16string_view text_;
  std::size_t outside_ = 0;  // where the text after the last triple begins
  std::size_t open_;         // the next triple's "[F]", or npos
};

// All of them at once.
std::vector<ScannedTriple> ScanTriples(std::u16string_view marked_up);

// `marked_up` with the `placed`-th placed character's triple (from 0, as
// FindReadingDoubts counts) reading `keys`, marked with "'" as a word's
// triple is, so that it is no longer doubtful; nothing when there is no such
// character.
std::optional<std::u16string> WithReading(std::u16string_view marked_up, std::size_t placed,
                                          std::u16string_view keys);

// Every reading `script` knows for `c`, in tone marks, separated by spaces:
// its one-character section's (the first such section), then the other
// readings of its doubt mark ("xíng háng hàng héng"); empty when it has none.
std::u16string KnownReadings(const Script& script, char16_t c);

// The most characters of context shown on either side of a doubtful one.
inline constexpr std::size_t kDoubtContext = 4;

// One placed character whose reading is its doubtful default.
struct ReadingDoubt {
  std::size_t placed = 0;  // its place among the run's placed characters, from 0
  char16_t character = 0;
  std::u16string reading;         // the pinyin given, as the triple holds it (keys)
  std::u16string other_readings;  // the script's other readings, in tone marks
  std::u16string before;          // up to kDoubtContext placed characters before it
  std::u16string after;           // and after it
};

// The doubtful characters among the first `placed` characters that the
// triples of `marked_up` place (those the fill gives a cell: the characters
// of two bytes in GBK, in order), as the fill reads the triples.
std::vector<ReadingDoubt> FindReadingDoubts(const Script& script, std::u16string_view marked_up,
                                            std::size_t placed);

// The doubts' places within the documents of their run: for each document,
// whose placed characters `placed_per_document` counts in order, the places
// of its doubtful characters among its own placed characters, ascending.
std::vector<std::vector<std::size_t>> DoubtsByDocument(
    const std::vector<ReadingDoubt>& doubts, const std::vector<std::size_t>& placed_per_document);

}  // namespace glossa

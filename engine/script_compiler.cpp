#include "engine/script_compiler.h"

#include "base/text_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "base/gbk_codec.h"
#include "engine/reading_doubts.h"
#include "engine/script_format.h"
#include "engine/section_keys.h"

namespace glossa {
namespace {

namespace format = script_format;

constexpr std::u16string_view kSectionMarker = u"[Found]";
constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

// True when `line`, with spaces (U+0020 only) trimmed from both ends, is the
// marker. Tabs and other blanks are part of the line. A line of GBK bytes is
// the marker when its text is: a space or a letter of the marker that begins
// a line or follows a space is never the trail byte of a two-byte character.
template <typename Char>
bool IsSectionMarker(std::basic_string_view<Char> line) {
  std::size_t first = 0;
  std::size_t end = line.size();
  while (first < end && line[first] == Char{' '}) ++first;
  while (end > first && line[end - 1] == Char{' '}) --end;
  line = line.substr(first, end - first);
  return std::equal(line.begin(), line.end(), kSectionMarker.begin(), kSectionMarker.end(),
                    [](Char c, char16_t m) { return static_cast<char16_t>(c) == m; });
}

struct ParsedSection {
  std::u16string_view find;
  std::u16string_view note;  // read for a find text of one unit only
  std::u16string_view replacement;
  std::uint32_t marker_line;  // from 1
};

// The lines of a script's decoded text or of its GBK bytes, split as
// LineCursor (base/text_file.h) splits the decoded text: at CR LF or a lone CR,
// or at LF when the script holds no CR at all. CR and LF are never part of a
// two-byte GBK character, so the bytes split where their text does, and each
// line of bytes decodes to that line of the text.
template <typename Char>
class ScriptLines {
 public:
  explicit ScriptLines(std::basic_string_view<Char> text)
      : text_(text),
        end_(text.find(Char{'\r'}) == std::basic_string_view<Char>::npos ? Char{'\n'}
                                                                         : Char{'\r'}) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  std::basic_string_view<Char> Next() {
    std::size_t i = text_.find(end_, pos_);
    if (i == std::basic_string_view<Char>::npos) i = text_.size();
    const std::basic_string_view<Char> line = text_.substr(pos_, i - pos_);
    pos_ = i;
    if (pos_ < text_.size()) {
      ++pos_;
      if (end_ == Char{'\r'} && pos_ < text_.size() && text_[pos_] == Char{'\n'}) ++pos_;
    }
    return line;
  }

 private:
  std::basic_string_view<Char> text_;
  Char end_;
  std::size_t pos_ = 0;
};

// Hands each section of `text` (decoded, or GBK bytes) to `section` in file
// order, as it is read, so that the sections are never all held at once;
// true when the text ends inside a section, which is left out.
template <typename Char, typename OnSection>
bool Parse(std::basic_string_view<Char> text, OnSection section) {
  ScriptLines<Char> lines(text);
  std::uint32_t line = 0;
  std::u16string find, note, replacement;  // a section's lines decoded from bytes
  while (!lines.AtEnd()) {
    ++line;
    if (!IsSectionMarker(lines.Next())) continue;
    const std::uint32_t marker = line;
    // The three lines of a section are data whatever they hold.
    std::basic_string_view<Char> parts[3];
    for (std::basic_string_view<Char>& part : parts) {
      if (lines.AtEnd()) return true;
      part = lines.Next();
      ++line;
    }
    if constexpr (std::is_same_v<Char, char16_t>) {
      section(ParsedSection{parts[0], parts[1], parts[2], marker});
    } else {
      find = gbk::Decode(parts[0]);
      note = find.size() == 1 ? gbk::Decode(parts[1]) : std::u16string();
      replacement = gbk::Decode(parts[2]);
      section(ParsedSection{find, note, replacement, marker});
    }
  }
  return false;
}

std::u16string NonAsciiOf(std::u16string_view text) {
  std::u16string units;
  for (char16_t c : text) {
    if (IsNonAscii(c)) units.push_back(c);
  }
  return units;
}

// Open addressing over 32-bit keys other than kEmpty, with a value each.
class FlatMap {
 public:
  FlatMap() : keys_(64, kEmpty), values_(64, 0) {}
  std::uint32_t& operator[](std::uint32_t key) {
    std::size_t slot = Slot(key);
    if (keys_[slot] == kEmpty) {
      if (2 * (used_ + 1) > keys_.size()) {
        Grow();
        slot = Slot(key);
      }
      keys_[slot] = key;
      ++used_;
    }
    return values_[slot];
  }
  std::uint32_t Get(std::uint32_t key) const {
    const std::size_t slot = Slot(key);
    return keys_[slot] == key ? values_[slot] : 0;
  }

 private:
  std::size_t Slot(std::uint32_t key) const {
    const std::size_t mask = keys_.size() - 1;
    std::size_t slot = KeySlotIn(key, mask);
    while (keys_[slot] != key && keys_[slot] != kEmpty) slot = (slot + 1) & mask;
    return slot;
  }
  void Grow() {
    std::vector<std::uint32_t> keys(keys_.size() * 2, kEmpty), values(keys_.size() * 2, 0);
    keys.swap(keys_);
    values.swap(values_);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == kEmpty) continue;
      const std::size_t slot = Slot(keys[i]);
      keys_[slot] = keys[i];
      values_[slot] = values[i];
    }
  }
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint32_t> values_;
  std::size_t used_ = 0;
};

// The distinct pieces of the texts, each stored once.
class PieceTable {
 public:
  PieceTable() : slots_(256, kEmpty) {}

  std::uint32_t Intern(std::u16string_view piece) {
    const std::uint64_t hash = std::hash<std::u16string_view>()(piece);
    std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    for (; slots_[slot] != kEmpty; slot = (slot + 1) & mask) {
      if (Piece(slots_[slot]) == piece) return slots_[slot];
    }
    const auto id = static_cast<std::uint32_t>(starts_.size() - 1);
    units_.insert(units_.end(), piece.begin(), piece.end());
    starts_.push_back(static_cast<std::uint32_t>(units_.size()));
    slots_[slot] = id;
    if (2 * starts_.size() > slots_.size()) Grow();
    return id;
  }

  const std::vector<char16_t>& units() const { return units_; }
  const std::vector<std::uint32_t>& starts() const { return starts_; }
  std::u16string_view Piece(std::uint32_t id) const {
    return std::u16string_view(units_.data() + starts_[id], starts_[id + 1] - starts_[id]);
  }

 private:
  void Grow() {
    std::vector<std::uint32_t> slots(slots_.size() * 2, kEmpty);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t id = 0; id + 1 < starts_.size(); ++id) {
      std::size_t slot = std::hash<std::u16string_view>()(Piece(id)) & mask;
      while (slots[slot] != kEmpty) slot = (slot + 1) & mask;
      slots[slot] = id;
    }
    slots_.swap(slots);
  }

  std::vector<char16_t> units_;
  std::vector<std::uint32_t> starts_ = {0};
  std::vector<std::uint32_t> slots_;
};

// Cuts `text` before each of its non-ASCII units and adds the pieces' ids.
void AddPieces(std::u16string_view text, PieceTable& pieces, std::vector<std::uint32_t>& refs) {
  std::size_t first = 0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || IsNonAscii(text[i])) {
      refs.push_back(pieces.Intern(text.substr(first, i - first)));
      first = i;
    }
  }
}

// The sections' texts read back from their pieces, once the script's text
// is gone.
class PiecedTexts {
 public:
  // `records` holds the closing record after the sections'.
  PiecedTexts(const PieceTable& pieces, const std::vector<std::uint32_t>& refs,
              const std::vector<format::SectionRecord>& records)
      : pieces_(pieces), refs_(refs), records_(records) {}
  std::size_t size() const { return records_.size() - 1; }
  // Section `i`'s find text and replacement, into buffers the caller reuses.
  void Find(std::size_t i, std::u16string& text) const {
    Join(records_[i].first_ref, FindEnd(i), text);
  }
  void Replacement(std::size_t i, std::u16string& text) const {
    Join(FindEnd(i), records_[i + 1].first_ref, text);
  }

 private:
  std::uint32_t FindEnd(std::size_t i) const {
    return records_[i].first_ref + (records_[i].find_refs & format::kRefCountMask);
  }
  void Join(std::uint32_t first, std::uint32_t end, std::u16string& text) const {
    text.clear();
    for (std::uint32_t r = first; r < end; ++r) text += pieces_.Piece(refs_[r]);
  }
  const PieceTable& pieces_;
  const std::vector<std::uint32_t>& refs_;
  const std::vector<format::SectionRecord>& records_;
};

// The key of each section (engine/section_keys.h): of the pairs or units its
// find text could be filed under, the one the fewest find texts hold. An
// empty find text changes nothing and gets no key (kEmpty).
std::vector<std::uint32_t> ChooseKeys(const PiecedTexts& sections) {
  FlatMap pair_uses;
  FlatMap unit_uses;
  std::u16string find;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    sections.Find(i, find);
    char16_t previous = 0;
    for (char16_t c : find) {
      ++unit_uses[c];
      if (!IsNonAscii(c)) continue;
      if (previous != 0 && PairKey(previous, c) != kEmpty) ++pair_uses[PairKey(previous, c)];
      previous = c;
    }
  }
  std::vector<std::uint32_t> keys;
  keys.reserve(sections.size());
  for (std::size_t section = 0; section < sections.size(); ++section) {
    sections.Find(section, find);
    std::uint32_t key = kEmpty;
    std::uint32_t best = kEmpty;
    const std::u16string non_ascii = NonAsciiOf(find);
    if (non_ascii.size() >= 2) {
      // U+FFFF U+FFFF is the one pair that cannot be a key: its value is kEmpty.
      for (std::size_t i = 0; i + 1 < non_ascii.size(); ++i) {
        const std::uint32_t pair = PairKey(non_ascii[i], non_ascii[i + 1]);
        if (pair != kEmpty && pair_uses.Get(pair) < best) {
          best = pair_uses.Get(pair);
          key = pair;
        }
      }
      if (key == kEmpty) key = UnitKey(non_ascii[0]);
    } else if (non_ascii.size() == 1) {
      key = UnitKey(non_ascii[0]);
    } else {
      for (char16_t c : find) {
        if (unit_uses.Get(c) < best) {
          best = unit_uses.Get(c);
          key = UnitKey(c);
        }
      }
    }
    keys.push_back(key);
  }
  return keys;
}

// Counts of sections, references and units, all below 2^31 for a text of
// fewer than 2^31 units.
std::uint32_t Narrow(std::size_t n) { return static_cast<std::uint32_t>(n); }

// The runs of sections (Script::RunEnd), taken greedily: a run goes on while
// the next section's find text is one unit that none of the run's
// replacements holds.
std::vector<std::uint32_t> RunEnds(const PiecedTexts& sections) {
  std::vector<std::uint32_t> ends(sections.size());
  std::vector<bool> written(0x10000, false);  // units the run's replacements hold
  std::vector<char16_t> marked;               // the units set in `written`
  std::size_t first = 0;
  const auto close = [&](std::size_t end) {
    for (std::size_t i = first; i < end; ++i) ends[i] = Narrow(end);
    for (char16_t c : marked) written[c] = false;
    marked.clear();
    first = end;
  };
  std::u16string find, replacement;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    sections.Find(i, find);
    if (find.size() != 1) {
      close(i);
      close(i + 1);
      continue;
    }
    if (written[find[0]]) close(i);
    sections.Replacement(i, replacement);
    for (char16_t c : replacement) {
      if (!written[c]) {
        written[c] = true;
        marked.push_back(c);
      }
    }
  }
  close(sections.size());
  return ends;
}

// Lays out the tables after the header, each at a multiple of 8 bytes, in
// one block of the image's size, so that the image is never copied as it
// grows.
class ImageWriter {
 public:
  template <typename T>
  format::Table Add(const T* data, std::size_t count) {
    size_ = Aligned(size_);
    parts_.push_back({reinterpret_cast<const char*>(data), count * sizeof(T), size_});
    const format::Table table{size_, count};
    size_ += count * sizeof(T);
    return table;
  }
  template <typename T>
  format::Table Add(const std::vector<T>& v) {
    return Add(v.data(), v.size());
  }
  // The image: `header` and the tables added, whose data must still be there.
  std::string Finish(const format::Header& header) const {
    std::string bytes(Aligned(size_), '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    for (const Part& part : parts_) {
      if (part.size != 0) std::memcpy(bytes.data() + part.offset, part.data, part.size);
    }
    format::SealImage(bytes);
    return bytes;
  }

 private:
  struct Part {
    const char* data;
    std::size_t size;
    std::size_t offset;
  };
  static std::size_t Aligned(std::size_t n) { return (n + 7) / 8 * 8; }
  std::vector<Part> parts_;
  std::size_t size_ = sizeof(format::Header);
};

// The image of the script `text`, decoded or GBK bytes; `release` is called
// once nothing more is needed of the text.
template <typename Char, typename Release>
std::string Compile(std::basic_string_view<Char> text, std::uint64_t source_size,
                    const ContentHash& source_hash, std::size_t damaged_line,
                    SectionAdditions* additions, Release release) {
  PieceTable pieces;
  std::vector<std::uint32_t> refs;
  std::vector<format::SectionRecord> records;
  std::vector<std::uint32_t> marker_lines;
  DoubtTableBuilder doubts;
  std::size_t longest = 0;
  const auto add = [&](const ParsedSection& s) {
    doubts.Add(s.find, s.note);
    longest = std::max({longest, s.find.size(), s.replacement.size()});
    const std::uint32_t first = Narrow(refs.size());
    AddPieces(s.find, pieces, refs);
    const std::uint32_t find_refs = Narrow(refs.size()) - first;
    // The replacement of a find text of one unit, as a run's sections have,
    // is kept whole, so that the pass reads it in place (Script::WholeTexts).
    if (s.find.size() == 1) {
      if (!s.replacement.empty()) refs.push_back(pieces.Intern(s.replacement));
    } else {
      AddPieces(s.replacement, pieces, refs);
    }
    const bool keeps = NonAsciiOf(s.find) == NonAsciiOf(s.replacement);
    records.push_back({first, find_refs | (keeps ? format::kKeepsNonAscii : 0)});
    marker_lines.push_back(s.marker_line);
  };
  std::vector<AddedSection> added;
  const auto add_added = [&] {
    for (const AddedSection& a : added) add(ParsedSection{a.find, {}, a.replacement, 0});
    added.clear();
  };
  const bool incomplete = Parse(text, [&](const ParsedSection& s) {
    if (additions != nullptr) {
      additions->Before(s.find, s.replacement, added);
      add_added();
    }
    add(s);
  });
  if (additions != nullptr) {
    additions->AtEnd(added);
    add_added();
  }
  records.push_back({Narrow(refs.size()), 0});
  doubts.Finish();
  const std::size_t section_count = marker_lines.size();
  // All that the image needs of the text is in its pieces now.
  release();
  const PiecedTexts sections(pieces, refs, records);
  const std::vector<std::uint32_t> section_keys = ChooseKeys(sections);
  const std::vector<std::uint32_t> run_ends = RunEnds(sections);

  // The postings: each keyed section under its key, and the table of keys.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> filed;  // key, section
  for (std::size_t i = 0; i < section_count; ++i) {
    if (section_keys[i] != kEmpty)
      filed.emplace_back(section_keys[i], static_cast<std::uint32_t>(i));
  }
  std::sort(filed.begin(), filed.end());
  std::vector<format::KeySlot> key_list;
  std::vector<std::uint32_t> postings;
  for (const auto& [key, section] : filed) {
    if (key_list.empty() || key_list.back().key != key) {
      key_list.push_back({key, Narrow(postings.size()), 0});
    }
    postings.push_back(section);
    key_list.back().end = Narrow(postings.size());
  }
  std::uint32_t key_bits = format::kMinKeyBits;
  while ((std::size_t{1} << key_bits) < 2 * key_list.size()) ++key_bits;
  std::vector<format::KeySlot> key_slots(std::size_t{1} << key_bits, {kNoKey, 0, 0});
  std::uint32_t max_probe = 0;
  const std::size_t mask = key_slots.size() - 1;
  for (const format::KeySlot& entry : key_list) {
    std::uint32_t probe = 0;
    std::size_t slot = KeySlot(entry.key, key_bits);
    while (key_slots[slot].key != kNoKey) {
      slot = (slot + 1) & mask;
      ++probe;
    }
    key_slots[slot] = entry;
    max_probe = std::max(max_probe, probe);
  }

  format::Header header{};
  std::memcpy(header.magic, format::kMagic, sizeof header.magic);
  header.version = format::kVersion;
  header.byte_order = format::kByteOrderMark;
  header.script_size = source_size;
  header.script_hash[0] = source_hash.low;
  header.script_hash[1] = source_hash.high;
  if (additions != nullptr) {
    const ContentHash added_hash = additions->hash();
    header.additions_hash[0] = added_hash.low;
    header.additions_hash[1] = added_hash.high;
  }
  header.sections = Narrow(section_count);
  header.flags = incomplete ? format::kIncomplete : 0;
  header.longest_text = Narrow(longest);
  header.key_bits = key_bits;
  header.max_probe = max_probe;
  header.damaged_line = Narrow(damaged_line);
  ImageWriter image;
  header.section_records = image.Add(records);
  header.piece_starts = image.Add(pieces.starts());
  header.piece_units = image.Add(pieces.units());
  header.refs = image.Add(refs);
  header.key_slots = image.Add(key_slots);
  header.postings = image.Add(postings);
  header.marker_lines = image.Add(marker_lines);
  header.run_ends = image.Add(run_ends);
  header.doubt_index = image.Add(doubts.index());
  header.doubt_units = image.Add(doubts.units());
  return image.Finish(header);
}

}  // namespace

std::string CompileScript(std::u16string_view text, std::uint64_t source_size,
                          const ContentHash& source_hash, std::size_t damaged_line,
                          SectionAdditions* additions) {
  return Compile(text, source_size, source_hash, damaged_line, additions, [] {});
}

std::string CompileScriptBytes(std::string&& bytes, SectionAdditions* additions) {
  std::string owned = std::move(bytes);
  const ContentHash hash = HashOf(owned);
  if (!BeginsAsNoUtf8(owned)) {
    // Perhaps UTF-8 or UTF-16, as a modern editor saves an edited copy:
    // decoded whole, as the text says.
    const DataText data = DecodeDataText(owned);
    return CompileScript(data.text, owned.size(), hash, data.damaged_line, additions);
  }
  const std::size_t damaged_line = GbkDamagedLine(owned);
  return Compile(std::string_view(owned), owned.size(), hash, damaged_line, additions,
                 [&owned] { std::string().swap(owned); });
}

}  // namespace glossa

/*
 * Turns script text or a compiled image into a Script that reads its tables in place. Text and
 * file bytes are first compiled to an image in memory, so they go through the same checks in
 * FromImage as an image handed in. FromImage proves the header, the checksums and each table's
 * bounds before it makes a view; the readers then check the numbers stored inside the tables as
 * they use them. A section's text is found in steps: its record gives a range of references, each
 * reference names a piece, and the piece is a range of units. The views stay valid only while the
 * shared owner keeps the image's memory alive.
 */
#include "engine/script.h"

#include <algorithm>
#include <cstring>

#include "base/gbk_codec.h"
#include "base/text_file.h"
#include "engine/reading_doubts.h"
#include "engine/script_compiler.h"
#include "engine/script_format.h"
#include "engine/section_keys.h"

namespace glossa {
namespace {

namespace format = script_format;

// Whether `table` holds `count` entries of `entry_size` bytes at a multiple
// of 8 bytes after the header, all inside the image.
bool Fits(const format::Table& table, std::size_t entry_size, std::size_t image_size) {
  // The order keeps the arithmetic from wrapping: the offset is known to lie within the image
  // before it is subtracted, and dividing the room left avoids multiplying an unchecked count.
  // With an image of 1000 bytes, an offset of 904 and entries of 12 bytes, 96 / 12 allows up to 8
  // entries.
  return table.offset % 8 == 0 && table.offset >= sizeof(format::Header) &&
         table.offset <= image_size && table.count <= (image_size - table.offset) / entry_size;
}

Script CompiledInMemory(std::u16string_view text, std::uint64_t source_size,
                        const ContentHash& source_hash, std::size_t damaged_line) {
  // The string is held by a shared pointer because the Script keeps a view of its bytes: the same
  // pointer goes in as the owner, so the bytes stay put however the Script is moved or copied.
  auto image = std::make_shared<const std::string>(
      CompileScript(text, source_size, source_hash, damaged_line));
  // An image just made is whole; only a text of more than kMaxTextUnits
  // units a line would be refused, and no script file that is read holds one.
  return Script::FromImage(*image, image).value();
}

}  // namespace

Script::Script() = default;

Script Script::FromText(std::u16string_view text) { return CompiledInMemory(text, 0, {}, 0); }

Script Script::FromBytes(std::string_view bytes) {
  const DataText data = DecodeDataText(bytes);
  // The size and hash are those of the raw bytes, not of the decoded text, so they can be compared
  // with a file without decoding it.
  return CompiledInMemory(data.text, bytes.size(), HashOf(bytes), data.damaged_line);
}

Result<Script> Script::FromImage(std::string_view image, std::shared_ptr<const void> owner) {
  format::Header h;
  if (image.size() < sizeof h) return Status::InvalidData("the compiled script is cut short");
  // The tables are read through typed pointers, so an aligned base together with offsets that are
  // multiples of 8 keeps every entry aligned.
  if (reinterpret_cast<std::uintptr_t>(image.data()) % 8 != 0) {
    return Status::InvalidData("the compiled script is not aligned in memory");
  }
  std::memcpy(&h, image.data(), sizeof h);
  if (std::memcmp(h.magic, format::kMagic, sizeof h.magic) != 0 || h.version != format::kVersion ||
      h.byte_order != format::kByteOrderMark) {
    return Status::InvalidData("not a compiled script of this version");
  }
  // The checksum covers the header's bytes up to the checksum field itself, and is tested before
  // the sizes, counts and offsets are relied on.
  if (h.header_checksum != ChecksumOf(image.substr(0, offsetof(format::Header, header_checksum)))) {
    return Status::InvalidData("the compiled script's header is damaged");
  }
  if (h.image_size != image.size()) return Status::InvalidData("the compiled script is cut short");
  if (h.body_checksum != ChecksumOf(image.substr(sizeof h))) {
    return Status::InvalidData("the compiled script is damaged");
  }
  const std::size_t n = image.size();
  const bool tables_fit = Fits(h.section_records, sizeof(format::SectionRecord), n) &&
                          Fits(h.piece_starts, 4, n) && Fits(h.piece_units, 2, n) &&
                          Fits(h.refs, 4, n) && Fits(h.key_slots, sizeof(format::KeySlot), n) &&
                          Fits(h.postings, 4, n) && Fits(h.run_ends, 4, n) &&
                          Fits(h.marker_lines, 4, n) && Fits(h.doubt_index, 4, n) &&
                          Fits(h.doubt_units, 2, n);
  // One record more than there are sections lets the last section find its end in the record after
  // it. A slot count that is a power of two lets a search wrap with a mask, and a probe limit
  // below that count keeps it from visiting a slot twice.
  const bool counts_agree =
      h.section_records.count == std::uint64_t{h.sections} + 1 &&
      h.marker_lines.count == h.sections && h.run_ends.count == h.sections &&
      h.key_bits >= format::kMinKeyBits && h.key_bits <= format::kMaxKeyBits &&
      h.key_slots.count == std::uint64_t{1} << h.key_bits && h.max_probe < h.key_slots.count &&
      h.piece_starts.count >= 1 && h.longest_text <= format::kMaxTextUnits;
  if (!tables_fit || !counts_agree) {
    return Status::InvalidData("the compiled script's tables do not fit");
  }

  Script s;
  s.owner_ = std::move(owner);
  s.image_ = image;
  s.sections_ = h.sections;
  s.incomplete_ = (h.flags & format::kIncomplete) != 0;
  s.source_size_ = h.script_size;
  s.source_hash_ = {h.script_hash[0], h.script_hash[1]};
  s.additions_hash_ = {h.additions_hash[0], h.additions_hash[1]};
  s.longest_text_ = h.longest_text;
  s.key_bits_ = h.key_bits;
  s.max_probe_ = h.max_probe;
  s.damaged_line_ = h.damaged_line;
  // A record is viewed as two words: three sections have four records, or eight words, and section
  // 2 reads words 4, 5 and 6.
  s.records_ = ViewAt<std::uint32_t>(image, h.section_records.offset, 2 * h.section_records.count);
  s.piece_starts_ = ViewAt<std::uint32_t>(image, h.piece_starts.offset, h.piece_starts.count);
  s.piece_units_ = ViewAt<char16_t>(image, h.piece_units.offset, h.piece_units.count);
  s.refs_ = ViewAt<std::uint32_t>(image, h.refs.offset, h.refs.count);
  s.key_slots_ = ViewAt<std::uint32_t>(image, h.key_slots.offset, 3 * h.key_slots.count);
  s.postings_ = ViewAt<std::uint32_t>(image, h.postings.offset, h.postings.count);
  s.marker_lines_ = ViewAt<std::uint32_t>(image, h.marker_lines.offset, h.marker_lines.count);
  s.run_ends_ = ViewAt<std::uint32_t>(image, h.run_ends.offset, h.run_ends.count);
  s.doubt_index_ = ViewAt<std::uint32_t>(image, h.doubt_index.offset, h.doubt_index.count);
  s.doubt_units_ = ViewAt<char16_t>(image, h.doubt_units.offset, h.doubt_units.count);
  return s;
}

std::size_t Script::MarkerLine(std::size_t i) const { return marker_lines_.At(i); }

std::optional<std::u16string_view> Script::OtherReadings(char16_t c) const {
  return LookUpDoubt(doubt_index_.data, doubt_index_.size, doubt_units_.data, doubt_units_.size, c);
}

// The result is always greater than `i`, so a caller that steps from run to run moves on. With 10
// sections and `i` 4, a stored 7 is returned as it is, while a stored 4 or 11 gives 5.
std::size_t Script::RunEnd(std::size_t i) const {
  const std::size_t end = run_ends_.At(i);
  return end > i && end <= sections_ ? end : i + 1;
}

bool Script::TextRefs(std::size_t i, std::uint32_t* first, std::uint32_t* find_end,
                      std::uint32_t* end) const {
  *first = records_.At(2 * i);
  // The mask drops the flag that shares this word with the count. A record starting at 10 with a
  // count of 1, followed by one starting at 12, gives [10, 11) to the find text and [11, 12) to
  // the replacement.
  const std::uint32_t find_refs = records_.At(2 * i + 1) & script_format::kRefCountMask;
  *end = records_.At(2 * i + 2);
  // In a crafted image a section may name references or pieces that are not
  // there, or add up to more than the longest text: it is then taken as empty.
  if (i >= sections_ || *first > *end || *end > refs_.size || find_refs > *end - *first) {
    return false;
  }
  *find_end = *first + find_refs;
  return true;
}

// The references are indexed unchecked, so the range must have passed TextRefs. On failure the
// pieces appended so far stay in `text`, and the callers clear it.
bool Script::AppendPieces(std::uint32_t from, std::uint32_t to, std::u16string* text) const {
  for (std::uint32_t r = from; r < to; ++r) {
    std::u16string_view units;
    if (!PieceAt(refs_.data[r], &units) || text->size() + units.size() > longest_text_) {
      return false;
    }
    text->append(units);
  }
  return true;
}

void Script::Texts(std::size_t i, std::u16string* find, std::u16string* replacement) const {
  find->clear();
  replacement->clear();
  std::uint32_t first = 0, find_end = 0, end = 0;
  if (!TextRefs(i, &first, &find_end, &end)) return;
  // A failure in either half empties both, so a find text is not handed out with a partial
  // replacement.
  if (!AppendPieces(first, find_end, find) || !AppendPieces(find_end, end, replacement)) {
    find->clear();
    replacement->clear();
  }
}

bool Script::FindText(std::size_t i, std::u16string* find) const {
  return PartText(i, false, find);
}

bool Script::ReplacementText(std::size_t i, std::u16string* replacement) const {
  return PartText(i, true, replacement);
}

bool Script::PartText(std::size_t i, bool replacement, std::u16string* text) const {
  text->clear();
  std::uint32_t first = 0, find_end = 0, end = 0;
  if (TextRefs(i, &first, &find_end, &end) &&
      (replacement ? AppendPieces(find_end, end, text) : AppendPieces(first, find_end, text))) {
    return true;
  }
  text->clear();
  return false;
}

// A piece ends where the next one starts: with starts 0, 3, 5, piece 1 is units [3, 5), and the
// last entry only closes the piece before it. The index is widened before adding 1 so that the
// largest reference cannot wrap to 0.
bool Script::PieceAt(std::uint32_t piece, std::u16string_view* units) const {
  const std::uint32_t from = piece_starts_.At(piece);
  const std::uint32_t to = piece_starts_.At(std::size_t{piece} + 1);
  if (std::size_t{piece} + 1 >= piece_starts_.size || from > to || to > piece_units_.size ||
      to - from > longest_text_) {
    return false;
  }
  *units = std::u16string_view(piece_units_.data + from, to - from);
  return true;
}

// Makes the range tests of TextRefs and also requires at most one reference for each text, since
// only a single piece can be viewed without copying. A text with no reference gives an empty view.
// The outputs count only when the result is true.
bool Script::WholeTexts(std::size_t i, std::u16string_view* find,
                        std::u16string_view* replacement) const {
  const std::uint32_t first = records_.At(2 * i);
  const std::uint32_t find_refs = records_.At(2 * i + 1) & script_format::kRefCountMask;
  const std::uint32_t end = records_.At(2 * i + 2);
  if (i >= sections_ || first > end || end > refs_.size || find_refs > end - first ||
      find_refs > 1 || end - first - find_refs > 1) {
    return false;
  }
  *find = *replacement = {};
  return (find_refs == 0 || PieceAt(refs_.data[first], find)) &&
         (end == first + find_refs || PieceAt(refs_.data[first + find_refs], replacement));
}

bool Script::KeepsNonAscii(std::size_t i) const {
  return (records_.At(2 * i + 1) & script_format::kKeepsNonAscii) != 0;
}

std::span<const std::uint32_t> Script::SectionsKeyedBy(std::uint32_t key, std::size_t* slot) const {
  const std::size_t slots = key_slots_.size / 3;
  if (slots == 0) return {};
  // Slots are searched one after another from the key's own, wrapping at the end: with 8 slots, 7
  // is followed by (7 + 1) & 7 = 0. An empty slot or the probe limit ends the search.
  for (std::size_t probe = 0, at = KeySlot(key, key_bits_); probe <= max_probe_;
       ++probe, at = (at + 1) & (slots - 1)) {
    const std::uint32_t found = key_slots_.data[3 * at];
    if (found == kNoKey) return {};
    if (found != key) continue;
    if (slot != nullptr) *slot = at;
    const std::size_t first = key_slots_.data[3 * at + 1];
    // The range's end is cut to the postings table, and a start at or past it gives an empty
    // result, though `slot` has been set by then.
    const std::size_t end = std::min<std::size_t>(key_slots_.data[3 * at + 2], postings_.size);
    if (first >= end) return {};
    return {postings_.data + first, end - first};
  }
  return {};
}

}  // namespace glossa

#include "engine/script.h"

#include <algorithm>
#include <cstring>

#include "base/gbk_codec.h"
#include "engine/script_compiler.h"
#include "engine/script_format.h"
#include "engine/section_keys.h"

namespace glossa {
namespace {

namespace format = script_format;

// Whether `table` holds `count` entries of `entry_size` bytes at a multiple
// of 8 bytes after the header, all inside the image.
bool Fits(const format::Table& table, std::size_t entry_size, std::size_t image_size) {
  return table.offset % 8 == 0 && table.offset >= sizeof(format::Header) &&
         table.offset <= image_size && table.count <= (image_size - table.offset) / entry_size;
}

Script CompiledInMemory(std::u16string_view text, std::uint64_t source_size,
                        const ContentHash& source_hash) {
  auto image = std::make_shared<const std::string>(CompileScript(text, source_size, source_hash));
  // An image just made is whole; only a text of more than kMaxTextUnits
  // units a line would be refused, and no script file that is read holds one.
  return Script::FromImage(*image, image).value();
}

}  // namespace

Script::Script() = default;

Script Script::FromText(std::u16string_view text) { return CompiledInMemory(text, 0, {}); }

Script Script::FromBytes(std::string_view bytes) {
  return CompiledInMemory(gbk::Decode(bytes), bytes.size(), HashOf(bytes));
}

Result<Script> Script::FromImage(std::string_view image, std::shared_ptr<const void> owner) {
  format::Header h;
  if (image.size() < sizeof h) return Status::InvalidData("the compiled script is cut short");
  if (reinterpret_cast<std::uintptr_t>(image.data()) % 8 != 0) {
    return Status::InvalidData("the compiled script is not aligned in memory");
  }
  std::memcpy(&h, image.data(), sizeof h);
  if (std::memcmp(h.magic, format::kMagic, sizeof h.magic) != 0 || h.version != format::kVersion ||
      h.byte_order != format::kByteOrderMark) {
    return Status::InvalidData("not a compiled script of this version");
  }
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
                          Fits(h.refs, 4, n) && Fits(h.buckets, 4, n) && Fits(h.keys, 4, n) &&
                          Fits(h.key_postings, 4, n) && Fits(h.postings, 4, n) &&
                          Fits(h.marker_lines, 4, n);
  const bool counts_agree = h.section_records.count == std::uint64_t{h.sections} + 1 &&
                            h.marker_lines.count == h.sections && h.bucket_count >= 1 &&
                            h.bucket_count <= format::kMaxBuckets &&
                            (h.bucket_count & (h.bucket_count - 1)) == 0 &&
                            h.buckets.count == std::uint64_t{h.bucket_count} + 1 &&
                            h.key_postings.count == h.keys.count + 1 && h.piece_starts.count >= 1 &&
                            h.longest_text <= format::kMaxTextUnits;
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
  s.longest_text_ = h.longest_text;
  s.bucket_count_ = h.bucket_count;
  s.records_ = ViewAt<std::uint32_t>(image, h.section_records.offset, 2 * h.section_records.count);
  s.piece_starts_ = ViewAt<std::uint32_t>(image, h.piece_starts.offset, h.piece_starts.count);
  s.piece_units_ = ViewAt<char16_t>(image, h.piece_units.offset, h.piece_units.count);
  s.refs_ = ViewAt<std::uint32_t>(image, h.refs.offset, h.refs.count);
  s.buckets_ = ViewAt<std::uint32_t>(image, h.buckets.offset, h.buckets.count);
  s.keys_ = ViewAt<std::uint32_t>(image, h.keys.offset, h.keys.count);
  s.key_postings_ = ViewAt<std::uint32_t>(image, h.key_postings.offset, h.key_postings.count);
  s.postings_ = ViewAt<std::uint32_t>(image, h.postings.offset, h.postings.count);
  s.marker_lines_ = ViewAt<std::uint32_t>(image, h.marker_lines.offset, h.marker_lines.count);
  return s;
}

std::size_t Script::MarkerLine(std::size_t i) const { return marker_lines_.At(i); }

void Script::Texts(std::size_t i, std::u16string* find, std::u16string* replacement) const {
  find->clear();
  replacement->clear();
  const std::uint32_t first = records_.At(2 * i);
  const std::uint32_t find_refs = records_.At(2 * i + 1) & script_format::kRefCountMask;
  const std::uint32_t end = records_.At(2 * i + 2);
  // In a crafted image a section may name references or pieces that are not
  // there, or add up to more than the longest text: it is then taken as empty.
  if (i >= sections_ || first > end || end > refs_.size || find_refs > end - first) return;
  for (std::uint32_t r = first; r < end; ++r) {
    const std::uint32_t piece = refs_.data[r];
    const std::uint32_t from = piece_starts_.At(piece);
    const std::uint32_t to = piece_starts_.At(std::size_t{piece} + 1);
    std::u16string* text = r < first + find_refs ? find : replacement;
    if (std::size_t{piece} + 1 >= piece_starts_.size || from > to || to > piece_units_.size ||
        text->size() + (to - from) > longest_text_) {
      find->clear();
      replacement->clear();
      return;
    }
    text->append(piece_units_.data + from, to - from);
  }
}

bool Script::KeepsNonAscii(std::size_t i) const {
  return (records_.At(2 * i + 1) & script_format::kKeepsNonAscii) != 0;
}

std::span<const std::uint32_t> Script::SectionsKeyedBy(std::uint32_t key) const {
  const std::uint32_t bucket = BucketOf(key) & (bucket_count_ - 1);
  const std::size_t low = buckets_.At(bucket);
  const std::size_t high = std::min<std::size_t>(buckets_.At(bucket + 1), keys_.size);
  if (low >= high) return {};
  const std::uint32_t* found = std::lower_bound(keys_.data + low, keys_.data + high, key);
  if (found == keys_.data + high || *found != key) return {};
  const auto k = static_cast<std::size_t>(found - keys_.data);
  const std::size_t begin = key_postings_.At(k);
  const std::size_t end = std::min<std::size_t>(key_postings_.At(k + 1), postings_.size);
  if (begin >= end) return {};
  return {postings_.data + begin, end - begin};
}

}  // namespace glossa

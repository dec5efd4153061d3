#include "engine/template_layout.h"

#include <cstring>

#include "base/gbk_codec.h"

#include <algorithm>

namespace glossa {
namespace {

// Records of a PageMaker stream start at multiples of 64 bytes, so each row
// of characters (one story) and each pinyin (a story of its own) starts a
// block of its own.
constexpr std::size_t kBlock = 64;

std::size_t RowBytes(std::size_t columns, std::size_t cell_bytes) {
  return cell_bytes * (columns - 1) + SpliceLayout().character_placeholder.size();
}

std::size_t RowPitch(std::size_t columns, std::size_t cell_bytes) {
  return (RowBytes(columns, cell_bytes) + kBlock - 1) / kBlock * kBlock;
}

}  // namespace

const TemplateLayout& SpliceLayout() {
  static const TemplateLayout layout = [] {
    TemplateLayout l;
    l.character_placeholder = std::string_view("\xE0\xED", 2);
    l.pinyin_placeholder = std::string_view("\x06\x00rubeta", 8);
    l.max_pinyin_length = 6;
    // The character range, then the pinyin range; the bytes between them and
    // after them are the template's own.
    l.filled_ranges = {{29760, 34460}, {34880, 185232}};
    return l;
  }();
  return layout;
}

std::size_t GridRowsThatFit(std::size_t columns, std::size_t cell_bytes) {
  const ByteRange& range = SpliceLayout().filled_ranges.front();
  if (columns == 0 || cell_bytes < 2 || RowBytes(columns, cell_bytes) > range.size()) return 0;
  return (range.size() - RowBytes(columns, cell_bytes)) / RowPitch(columns, cell_bytes) + 1;
}

TemplateLayout GridLayout(const CellGrid& grid) {
  TemplateLayout layout = SpliceLayout();
  const ByteRange& characters = layout.filled_ranges.front();
  const ByteRange& pinyin = layout.filled_ranges.back();
  const std::size_t pinyin_room = (pinyin.size() - layout.pinyin_placeholder.size()) / kBlock + 1;
  const std::size_t rows = std::min(grid.rows, GridRowsThatFit(grid.columns, grid.cell_bytes));
  for (std::size_t r = 0; r < rows && (r + 1) * grid.columns <= pinyin_room; ++r) {
    layout.row_starts.push_back(layout.character_cells.size());
    for (std::size_t c = 0; c < grid.columns; ++c) {
      layout.character_cells.push_back(
          characters.first + r * RowPitch(grid.columns, grid.cell_bytes) + c * grid.cell_bytes);
      layout.pinyin_cells.push_back(pinyin.first + kBlock * layout.pinyin_cells.size());
    }
  }
  return layout;
}

const TemplateLayout& ShippedLayout() {
  static const TemplateLayout layout = GridLayout(
      {kShippedColumns, GridRowsThatFit(kShippedColumns, kSpacedCellBytes), kSpacedCellBytes});
  return layout;
}

namespace {

// Answers, for ascending offsets, whether a character begins there when the
// bytes are decoded as GBK from the start. A byte below 0x40 is never the
// second byte of a character, so the decoding is in step again right after
// one; each answer decodes at most from the last such byte, or from where the
// previous answer ended.
class CharacterStarts {
 public:
  explicit CharacterStarts(std::string_view bytes) : bytes_(bytes) {}

  bool At(std::size_t offset) {
    std::size_t pos = known_;
    for (std::size_t i = offset; i > known_; --i) {
      if (static_cast<unsigned char>(bytes_[i - 1]) < 0x40) {
        pos = i;
        break;
      }
    }
    while (pos < offset) pos += Length(pos);
    known_ = pos;
    return pos == offset;
  }

 private:
  // Bytes of the character that begins at `pos`: two when it and the next
  // byte decode as one character.
  std::size_t Length(std::size_t pos) const {
    const auto b = static_cast<unsigned char>(bytes_[pos]);
    if (b < 0x81 || pos + 1 >= bytes_.size()) return 1;
    return gbk::Decode(bytes_.substr(pos, 2)).size() == 1 ? 2 : 1;
  }

  std::string_view bytes_;
  std::size_t known_ = 0;  // a character begins here, at or before the next offset asked
};

std::vector<std::size_t> FindCharacterPlaceholders(std::string_view bytes,
                                                   std::string_view placeholder) {
  std::vector<std::size_t> found;
  CharacterStarts starts(bytes);
  const char* data = bytes.data();
  std::size_t from = 0;
  while (from + 1 < bytes.size()) {
    const void* hit = std::memchr(data + from, placeholder[0], bytes.size() - 1 - from);
    if (hit == nullptr) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    if (data[at + 1] == placeholder[1] && starts.At(at)) {
      found.push_back(at);
      from = at + 2;
    } else {
      from = at + 1;
    }
  }
  return found;
}

std::vector<std::size_t> FindPinyinPlaceholders(std::string_view bytes,
                                                std::string_view placeholder) {
  std::vector<std::size_t> found;
  const char* data = bytes.data();
  std::size_t from = 0;
  while (from < bytes.size()) {
    const void* hit =
        ::memmem(data + from, bytes.size() - from, placeholder.data(), placeholder.size());
    if (hit == nullptr) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    found.push_back(at);
    from = at + placeholder.size();
  }
  return found;
}

// The search in the decoded template, for placeholders of any form.
PlaceholderOffsets FindInDecodedText(std::string_view template_bytes,
                                     const TemplateLayout& layout) {
  const std::u16string text = gbk::Decode(template_bytes);
  const std::u16string character = gbk::Decode(layout.character_placeholder);
  const std::u16string pinyin = gbk::Decode(layout.pinyin_placeholder);
  PlaceholderOffsets found;
  std::size_t byte = 0;
  std::size_t pinyin_free_from = 0;  // pinyin placeholders do not overlap
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!character.empty() && text.compare(i, character.size(), character) == 0)
      found.characters.push_back(byte);
    if (!pinyin.empty() && i >= pinyin_free_from && text.compare(i, pinyin.size(), pinyin) == 0) {
      found.pinyin.push_back(byte);
      pinyin_free_from = i + pinyin.size();
    }
    byte += gbk::IsEscapedByte(text[i]) ? 1 : static_cast<std::size_t>(gbk::ByteLength(text[i]));
  }
  return found;
}

}  // namespace

Status CheckPlaceholderForms(const TemplateLayout& layout) {
  const std::string_view character = layout.character_placeholder;
  if (character.size() != 2 || gbk::Decode(character).size() != 1) {
    return Status::InvalidData("the layout's character placeholder is not one two-byte character");
  }
  const std::string_view pinyin = layout.pinyin_placeholder;
  bool searchable =
      pinyin.size() >= 2 + layout.max_pinyin_length && static_cast<unsigned char>(pinyin[0]) < 0x40;
  for (std::size_t i = 0; i < pinyin.size(); ++i) {
    const auto b = static_cast<unsigned char>(pinyin[i]);
    if (b >= 0x80 || (b == 0 && i > 0 && pinyin[i - 1] == '\0')) searchable = false;
    // A placeholder that begins inside another one would overlap it.
    if (i > 0 && pinyin.substr(i) == pinyin.substr(0, pinyin.size() - i)) searchable = false;
  }
  if (!searchable) return Status::InvalidData("the layout's pinyin placeholder cannot be searched");
  return Status::Ok();
}

PlaceholderOffsets FindPlaceholders(std::string_view template_bytes, const TemplateLayout& layout) {
  if (!CheckPlaceholderForms(layout).ok()) return FindInDecodedText(template_bytes, layout);
  return {FindCharacterPlaceholders(template_bytes, layout.character_placeholder),
          FindPinyinPlaceholders(template_bytes, layout.pinyin_placeholder)};
}

TemplateLayout FlowLayout(std::string_view template_bytes, const TemplateLayout& forms) {
  TemplateLayout layout = forms;
  PlaceholderOffsets found = FindPlaceholders(template_bytes, forms);
  layout.character_cells = std::move(found.characters);
  layout.pinyin_cells = std::move(found.pinyin);
  layout.row_starts.clear();
  return layout;
}

}  // namespace glossa

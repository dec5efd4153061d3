#include "engine/template_layout.h"

#include <cstring>

#include "base/gbk_codec.h"

namespace glossa {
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

const TemplateLayout& ShippedLayout() {
  static const TemplateLayout layout = [] {
    TemplateLayout l = SpliceLayout();
    constexpr std::size_t kCells = 2350, kPerRow = 32;
    for (std::size_t k = 0; k < kCells; ++k) {
      if (k % kPerRow == 0) l.row_starts.push_back(k);
      l.character_cells.push_back(29760 + 2 * k);
      l.pinyin_cells.push_back(34880 + 64 * k);
    }
    return l;
  }();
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

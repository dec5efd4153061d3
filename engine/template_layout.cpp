#include "engine/template_layout.h"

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

PlaceholderOffsets FindPlaceholders(std::string_view template_bytes, const TemplateLayout& layout) {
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

TemplateLayout FlowLayout(std::string_view template_bytes, const TemplateLayout& forms) {
  TemplateLayout layout = forms;
  PlaceholderOffsets found = FindPlaceholders(template_bytes, forms);
  layout.character_cells = std::move(found.characters);
  layout.pinyin_cells = std::move(found.pinyin);
  layout.row_starts.clear();
  return layout;
}

}  // namespace glossa

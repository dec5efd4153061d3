#include "engine/template_layout.h"

namespace glossa {

const TemplateLayout& ShippedLayout() {
  static const TemplateLayout layout = [] {
    TemplateLayout l;
    l.character_placeholder = std::string_view("\xE0\xED", 2);
    l.pinyin_placeholder = std::string_view("\x06\x00rubeta", 8);
    l.max_pinyin_length = 6;
    l.character_cells = {29760, 2, 2350};
    l.pinyin_cells = {34880, 64, 2350};
    l.cells_per_row = 32;
    l.rows_per_page = 22;
    // The character range ends right after the last character cell; the
    // pinyin range ends before the records that follow the cells.
    l.filled_ranges = {{29760, 34460}, {34880, 185232}};
    return l;
  }();
  return layout;
}

}  // namespace glossa

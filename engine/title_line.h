// A title: the text's first line standing alone in the first row of a
// template whose layout asks for it (TemplateLayout::centres_first_line),
// centred in that row.
//
// The first line is the triples before the first row break of the marked-up
// text, a line break counting whether or not line breaks start rows (a text
// that begins with a row break has an empty first line). It takes as many
// cells as it has characters that are two bytes in GBK; a line of none, or
// of more than the first row has cells, is no title, and the text starts as
// it does in any other template. A title of n cells in a
// row of w goes (w - n) / 2 cells in, and the text after it starts the next
// row (in run-on texts too).
//
// The fill itself knows no titles: the first document is filled through
// TitledLayout, whose first row is split in two at the title's first cell,
// starting at that second row (FillRules::first_row), with a row break
// before the triple after the title where line breaks do not start rows
// (FillRules::breaks_before). The cells before it are blank, as those a
// first_row leaves are, and every later row keeps its cells.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/template_layout.h"

namespace glossa {

struct TitleLine {
  std::size_t lead_cells = 0;  // blank cells before the title in the first row
  std::size_t end = 0;         // where the title's last triple ends in the marked-up text
  // The "[F]" of the first triple after the title, or npos when the title
  // is the whole text.
  std::size_t next_triple = std::u16string_view::npos;
};

// The title of `marked_up` in a template of `layout` with `cells` character
// cells, or nothing: the layout asks for no title or knows no rows, or the
// first line is empty or longer than the first row. Reads the text only
// as far as the first line and the triple after it.
std::optional<TitleLine> FindTitleLine(std::u16string_view marked_up, const TemplateLayout& layout,
                                       std::size_t cells);

// `layout` with its first row split at `lead_cells` (> 0): the title's row
// is then row 1, the rows after it one further on.
TemplateLayout TitledLayout(const TemplateLayout& layout, std::size_t lead_cells);

}  // namespace glossa

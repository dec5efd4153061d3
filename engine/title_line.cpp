/*
 * Finds a title by walking the triples of the marked-up text up to the first row break, then
 * splits the layout's first row to centre it. FindTitleLine works out the lead cells, and
 * TitledLayout takes them as a new row start. Both leave the given layout unchanged.
 */
#include "engine/title_line.h"

#include <algorithm>

#include "base/gbk_codec.h"
#include "engine/row_breaks.h"
#include "engine/template_fill.h"

namespace glossa {

std::optional<TitleLine> FindTitleLine(std::u16string_view marked_up, const TemplateLayout& layout,
                                       std::size_t cells) {
  if (!layout.centres_first_line || !layout.rows_known() || cells == 0) return std::nullopt;
  const std::size_t row_cells =
      std::min(cells, layout.row_starts.size() > 1 ? layout.row_starts[1] : cells);
  constexpr std::size_t kNone = std::u16string_view::npos;
  TitleLine title;
  std::size_t characters = 0;
  std::size_t outside = 0;  // where the text after the triples so far begins
  for (std::size_t open = marked_up.find(kTripleOpen); open != kNone;) {
    const std::size_t separator = marked_up.find(kTripleSeparator, open);
    const std::size_t close = separator == kNone ? kNone : marked_up.find(kTripleClose, separator);
    if (close == kNone) break;
    const std::u16string_view gap = marked_up.substr(outside, open - outside);
    // Only the text between triples is tested, so a row break inside one does not end the line.
    if (std::any_of(gap.begin(), gap.end(), IsRowBreak)) {
      if (characters == 0) return std::nullopt;  // the first line is empty
      title.next_triple = open;
      break;
    }
    if (gbk::ByteLength(marked_up[open + kTripleOpen.size()]) == 2 && ++characters > row_cells) {
      return std::nullopt;
    }
    outside = std::max(outside, close + kTripleClose.size());
    if (characters > 0) title.end = outside;
    open = marked_up.find(kTripleOpen, separator);
  }
  if (characters == 0) return std::nullopt;
  // Cannot go below zero, as the loop returns once characters exceed row_cells. 5 characters in 20
  // cells give 7, the odd cell falling after the title.
  title.lead_cells = (row_cells - characters) / 2;
  return title;
}

TemplateLayout TitledLayout(const TemplateLayout& layout, std::size_t lead_cells) {
  TemplateLayout titled = layout;
  // Row starts 0, 20, 40 with a lead of 7 become 0, 7, 20, 40; the list must already hold one
  // start.
  titled.row_starts.insert(titled.row_starts.begin() + 1, lead_cells);
  return titled;
}

}  // namespace glossa

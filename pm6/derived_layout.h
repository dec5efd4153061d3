// The layout of a template read from the template itself, so that any
// template whose placeholders stand in the filled ranges can be used, the
// shipped ones and a user's own alike.
//
// The cells are the placeholders as the fill finds them (FlowLayout). The
// rows come from the document's frames: each placeholder must be a character
// cell on a page (cell_geometry.h), the cells in reading order must be the
// placeholders in fill order, and the pinyin over each must be the pinyin
// placeholder of the same number; then the cells whose characters share a
// page and a baseline form a row. Where that fails the layout has no rows,
// and the reason says why: the text then runs on from cell to cell. A first
// row whose first cell stands in a centred paragraph centres the text's
// first line in it, as a title (TemplateLayout::centres_first_line).
#pragma once

#include <string>
#include <string_view>

#include "engine/template_layout.h"

namespace glossa::pm6 {

enum class RowsUnknown {
  kKnown,          // the rows are derived
  kNotADocument,   // the template is not a PageMaker document this library reads
  kNoCells,        // no character placeholder at all
  kOutsideRanges,  // a placeholder lies outside the filled ranges
  kNotInFrames,    // a placeholder is not a character cell set on a page
  kOutOfOrder,     // the cells are filled in another order than they are read
  kPinyinNotOver,  // a cell's pinyin is not the placeholder of the same number
};

struct DerivedLayout {
  TemplateLayout layout;  // the cells always; the rows when they are known
  RowsUnknown rows_unknown = RowsUnknown::kKnown;
  std::string detail;  // English: what stands in the way, where (empty when known)
};

// The layout of the template `template_bytes`, with `forms`' filled ranges
// and placeholders.
DerivedLayout DeriveLayout(std::string_view template_bytes,
                           const TemplateLayout& forms = SpliceLayout());

}  // namespace glossa::pm6

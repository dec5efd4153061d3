// The cells of a document as text for a terminal (glossa-annotate --inspect).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "engine/template_layout.h"
#include "pm6/cell_geometry.h"

namespace glossa::pm6 {

// UTF-8, one line a cell ("   12  p1  中  zhong"), runs of two or more alike
// blank or placeholder cells on one page folded into one line ("5-704  p1
// (empty)"), then the summary "N cells: F filled, E empty" (with the
// placeholders and the pinyin cells over no character when there are any).
std::string FormatCellListing(const std::vector<Cell>& cells);

// ReadDocument, LayOutCells and FormatCellListing in one, with the document's
// warnings as "warning: ..." lines before the summary. Fails as those do.
Result<std::string> InspectDocument(std::string_view file_bytes,
                                    const TemplateLayout& layout = ShippedLayout());

}  // namespace glossa::pm6

// The pages of documents drawn with QPainter: on screen, into a PDF, onto a
// printer. Each text of a cell is set in the first installed family of its
// face (see page_fonts.h) at its size, on its baseline, placed on its box as
// its alignment says, or, when it is wider than its room (a long syllable
// over its cell), condensed across to the room's width and centred in it;
// the characters and the pinyin are text, not pictures, so a PDF holds them
// as text in embedded fonts, on their lines, in reading order.
//
// Everything here needs a QGuiApplication (fonts), which may run on the
// offscreen platform.
#pragma once

#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "render/cell_pages.h"

namespace glossa::render {

// From twips of the page to the painter's coordinates: the page scaled to fit
// into `target`, keeping its proportions, and centred in it.
QTransform PageToTarget(const CellPages& pages, const QRectF& target);

// Paints the texts of page `page` (0-based) of `pages` in black into
// `target`, through PageToTarget. The paper is the caller's.
void PaintPage(QPainter& painter, const CellPages& pages, std::size_t page, const QRectF& target);

// Paints the pages of `documents` up to the last of each that has text
// (PagesWithText), one after another, one device page each, fitted to the
// device's page. With `page_sizes_from_documents` each device
// page first takes its document's page size and no margins (a PDF);
// otherwise the pages are fitted to the paper the device has (a printer).
// Only pages `first_page` .. `last_page` (0-based, counted across all the
// documents' pages, as a view numbers them) are painted. Fails with kNoText
// when no page of that range is painted (nothing has been begun on the
// device then), and with kInvalidData when the device cannot be painted on.
Status PaintPages(const std::vector<CellPages>& documents, QPagedPaintDevice& device,
                  bool page_sizes_from_documents, std::size_t first_page = 0,
                  std::size_t last_page = static_cast<std::size_t>(-1));

// The pages of `documents` as the bytes of a PDF file titled `title`: one PDF
// page for each page PaintPages paints, at its size, its text as text in embedded fonts.
Result<std::string> PagesAsPdf(const std::vector<CellPages>& documents, std::string_view title);

}  // namespace glossa::render

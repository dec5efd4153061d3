// The pages of documents as one self-contained HTML file.
//
// Each page is a section of the document's page size; each row of cells a
// div; each cell that holds a character one <ruby> with its pinyin, tone
// marks and all, in its <rt>, standing where the document sets the cell:
// each text on the document's own baseline for it, whatever the browser's
// face, as the PDF sets it (a character centred in its 田字格, a pinyin on
// its 四线三格). A pinyin over no character stands alone where the document
// sets it. A pinyin wider than its room (PageText::room_left, room_right),
// by the widths of its face (pinyin_widths.h), is condensed across to the
// room and centred on it, as the painter sets it: a span in its ruby text,
// flagged class "fit", with its transform; the page needs no script. Fonts
// are named, with fallbacks (see page_fonts.h); nothing is loaded from
// elsewhere. On screen the pages stand on a grey desk; printed from a
// browser, each section is one sheet of the page's size without margins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/cell_pages.h"

namespace glossa::render {

// The HTML of the pages of `documents` up to the last of each that has text
// (PagesWithText), one after another, titled `title`.
std::string PagesAsHtml(const std::vector<CellPages>& documents, std::string_view title);

}  // namespace glossa::render

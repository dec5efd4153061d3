/*
 * Turns the bytes of a document into cells, texts and rules placed in twips from each page's
 * top-left corner, ready to be drawn. ReadCellPages parses the document, has its cells laid out
 * against the template layout, then shifts every box from the page's centre to its corner and
 * groups the cells into rows. Once the rows are complete, a second pass gives each pinyin the room
 * its neighbours leave it. PagesWithText and CellAt then answer questions from the finished
 * CellPages alone, without going back to the document.
 */
#include "render/cell_pages.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/user_text.h"
#include "pm6/document.h"
#include "pm6/stream_format.h"
#include "render/pinyin_marks.h"

namespace glossa::render {
namespace {

// A pure shift: the corners are not sorted, so a diagonal rule whose first end lies to the right
// of its second keeps its direction.
pm6::Box Moved(const pm6::Box& box, int dx, int dy) {
  return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

pm6::Box Union(const pm6::Box& a, const pm6::Box& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The alignment of the first paragraph of the story in `frame`: how the
// document sets a pinyin in its frame.
TextAlign AlignOfFrame(const pm6::Document& document, std::size_t frame) {
  // A frame index past the document's frames counts as centred, while a frame whose story is
  // absent or has no paragraphs counts as left-aligned.
  if (frame >= document.frames.size()) return TextAlign::kCentre;
  const std::size_t story = document.frames[frame].story;
  if (story >= document.stories.size() || document.stories[story].paragraphs.empty()) {
    return TextAlign::kLeft;
  }
  switch (document.stories[story].paragraphs.front().align) {
    case pm6::kAlignCentre:
      return TextAlign::kCentre;
    case pm6::kAlignRight:
      return TextAlign::kRight;
    default:
      return TextAlign::kLeft;
  }
}

// The room of each pinyin of `row`: centred on its cell (x, the character's
// centre), as wide as the distance to the nearer cell beside it, less the
// gap between neighbours. A row of one cell bounds nothing, and neither
// does a cell at the very place of its neighbour.
void SetPinyinRooms(const std::vector<pm6::Cell>& laid, const CellRow& row, int dx,
                    std::vector<PageCell>& cells) {
  for (std::size_t i = row.first; i < row.end; ++i) {
    if (!cells[i].pinyin_text) continue;
    PageText& pinyin = *cells[i].pinyin_text;
    // The largest value stands for "no neighbour yet" and lets std::min take the first real
    // distance. A cell at either end of the row is bounded by its one neighbour.
    long long pitch = std::numeric_limits<long long>::max();
    if (i > row.first && laid[i].x > laid[i - 1].x) pitch = laid[i].x - laid[i - 1].x;
    if (i + 1 < row.end && laid[i + 1].x > laid[i].x)
      pitch = std::min<long long>(pitch, laid[i + 1].x - laid[i].x);
    // An em is 20 twips a point.
    const long long room = pitch - std::llround(pinyin.size * 20 * kPinyinGapEms);
    // Without a usable neighbour, or where the gap eats the whole pitch, the room fields keep the
    // values they were constructed with.
    if (pitch == std::numeric_limits<long long>::max() || room <= 0) continue;
    const long long centre = static_cast<long long>(laid[i].x) + dx;
    pinyin.room_left = static_cast<int>(centre - room / 2);
    // Adding the full room to the left edge keeps the width exact when it is odd: a room of 301
    // runs from centre - 150 to centre + 151.
    pinyin.room_right = static_cast<int>(centre - room / 2 + room);
  }
}

}  // namespace

// Counts up to the last page that holds text, so blank pages before it are included. A document
// with pages but no text still gives 1, and the final min keeps a cell's page number from raising
// the result above page_count.
std::size_t PagesWithText(const CellPages& pages) {
  std::size_t count = pages.page_count == 0 ? 0 : 1;
  for (const PageCell& cell : pages.cells) {
    if (cell.character_text || cell.pinyin_text) count = std::max(count, cell.page + 1);
  }
  return std::min(count, pages.page_count);
}

Result<pm6::PageSetup> ReadPageSetup(std::string_view file_bytes) {
  Result<pm6::PageSetup> setup = pm6::ReadPageSetup(file_bytes);
  // ok() is tested first, so a failed read is returned with its own status and its value is not
  // touched.
  if (setup.ok() && (setup->page_count == 0 || setup->page_width <= 0 || setup->page_height <= 0)) {
    return Status::InvalidData("the document has no page to show");
  }
  return setup;
}

Result<CellPages> ReadCellPages(std::string_view file_bytes, const TemplateLayout& layout,
                                const CellPagesOptions& options) {
  Result<pm6::Document> document = pm6::ReadDocument(file_bytes);
  if (!document.ok()) return document.status();
  Result<pm6::DocumentCells> laid = pm6::LayOutCells(document.value(), layout);
  if (!laid.ok()) return laid.status();
  if (laid->page_count == 0 || laid->page_width <= 0 || laid->page_height <= 0) {
    return Status::InvalidData("the document has no page to show");
  }

  CellPages out;
  out.page_width = laid->page_width;
  out.page_height = laid->page_height;
  out.page_count = laid->page_count;
  // One face per document font, in the same order, so that a font index from the layout is also an
  // index into faces. The two defaults must come after them: with 2 fonts they are faces 2 and 3.
  for (const pm6::Font& font : laid->fonts) out.faces.push_back(ChooseFace(font));
  // Runs may name fonts the document does not have; they get the default
  // faces of their kind.
  const std::size_t unknown_chinese = out.faces.size();
  out.faces.push_back(ChooseFace({"", pm6::kCharsetGb2312}));
  const std::size_t unknown_latin = out.faces.size();
  out.faces.push_back(ChooseFace({"", pm6::kCharsetAnsi}));

  // The page's origin is its centre in the document, its top-left corner here.
  const int dx = out.page_width / 2, dy = out.page_height / 2;
  // Sizes arrive in tenths of a point, so 160 becomes 16.0. The baseline is a height and moves by
  // dy alone.
  auto text_at = [&](std::string text, const pm6::TextPlace& place, bool chinese, TextAlign align) {
    PageText t;
    t.text = std::move(text);
    t.face = place.font < laid->fonts.size() ? place.font
             : chinese                       ? unknown_chinese
                                             : unknown_latin;
    t.size = place.size / 10.0;
    t.box = Moved(place.box, dx, dy);
    t.baseline = place.baseline + dy;
    t.align = align;
    return t;
  };

  // Rule widths are fifths of a point: 3 becomes 0.6.
  for (const pm6::Rule& rule : document->rules) {
    if (rule.page >= out.page_count) continue;
    out.rules.push_back(
        {rule.page, rule.box, Moved(rule.ends, dx, dy), rule.width / 5.0, rule.dashed});
  }

  const std::vector<pm6::Cell>& cells = laid->cells;
  out.cells.reserve(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const pm6::Cell& c = cells[i];
    PageCell cell;
    cell.number = i + 1;
    cell.page = c.page;
    cell.state = c.state;
    // A placeholder is carried over like a filled character, so a page holding just placeholders
    // can count as having text in PagesWithText.
    const bool has_character =
        c.state == pm6::CellState::kFilled || c.state == pm6::CellState::kPlaceholder;
    if (has_character) cell.character = ToUtf8(c.character);
    cell.pinyin_keys = c.pinyin;
    cell.pinyin = PinyinInStyle(c.pinyin, options.tones);
    if (c.state != pm6::CellState::kNoCharacter) {
      cell.area = Moved(c.character_place.box, dx, dy);
      if (has_character && !cell.character.empty()) {
        cell.character_text = text_at(cell.character, c.character_place, true, TextAlign::kCentre);
      }
    }
    if (c.has_pinyin_cell) {
      const pm6::Box pinyin_box = Moved(c.pinyin_place.box, dx, dy);
      // Without a character there is no character box to join, so the pinyin's box alone is the
      // area. The area is set even when the pinyin is empty, which lets CellAt find a cell that
      // has nothing to draw.
      cell.area =
          c.state == pm6::CellState::kNoCharacter ? pinyin_box : Union(cell.area, pinyin_box);
      if (!cell.pinyin.empty()) {
        cell.pinyin_text = text_at(cell.pinyin, c.pinyin_place, false,
                                   AlignOfFrame(document.value(), c.pinyin_place.frame));
      }
    }
    // A row: the cells in reading order whose lines start at one height.
    if (out.rows.empty() || out.rows.back().page != c.page || cells[i - 1].y != c.y) {
      out.rows.push_back({c.page, i, i});
      // The row's first cell decides for the whole row; a row that starts with a cell lacking a
      // character is not centred.
      out.rows.back().centred =
          c.state != pm6::CellState::kNoCharacter &&
          AlignOfFrame(document.value(), c.character_place.frame) == TextAlign::kCentre;
    }
    out.rows.back().end = i + 1;
    out.cells.push_back(std::move(cell));
  }
  // This waits for the loop to end because a cell's room depends on the cell to its right and on
  // the row's final end. It relies on out.cells and cells sharing indices, one entry pushed for
  // each cell laid out.
  for (const CellRow& row : out.rows) SetPinyinRooms(cells, row, dx, out.cells);
  return out;
}

// Areas may overlap, so among those containing the point the one whose centre is nearest wins; on
// a tie the earlier cell stays. Left and top edges belong to an area, right and bottom do not. A
// point outside every area of the page gives nullopt.
std::optional<std::size_t> CellAt(const CellPages& pages, std::size_t page, int x, int y) {
  std::optional<std::size_t> found;
  long long nearest = std::numeric_limits<long long>::max();
  for (std::size_t i = 0; i < pages.cells.size(); ++i) {
    const PageCell& c = pages.cells[i];
    const pm6::Box& a = c.area;
    if (c.page != page || x < a.left || x >= a.right || y < a.top || y >= a.bottom) continue;
    // Widened before adding and squaring, since the squared distances could exceed an int.
    const long long cx = (static_cast<long long>(a.left) + a.right) / 2 - x;
    const long long cy = (static_cast<long long>(a.top) + a.bottom) / 2 - y;
    if (cx * cx + cy * cy < nearest) {
      nearest = cx * cx + cy * cy;
      found = i;
    }
  }
  return found;
}

}  // namespace glossa::render

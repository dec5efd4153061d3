// The pages of a document as a renderer draws them: every cell with its
// character and, over it, its pinyin with tone marks, where the document's
// own frames set them, in the faces chosen for the document's fonts.
//
// ReadCellPages reads the document's bytes (any PageMaker document the pm6
// reader understands) and lays out its cells with pm6::LayOutCells, so that a
// preview or an export shows what the file holds. Coordinates are twips from
// the top-left corner of the page, y growing downwards.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "engine/template_layout.h"
#include "pm6/cell_geometry.h"
#include "render/page_fonts.h"
#include "render/pinyin_marks.h"

namespace glossa::render {

// How a text stands on its box when the real face sets it wider or narrower
// than the document's layout measured it.
enum class TextAlign { kLeft, kCentre, kRight };

// One text to draw: a character or a pinyin.
struct PageText {
  std::string text;      // UTF-8
  std::size_t face = 0;  // index into CellPages::faces
  double size = 0;       // points
  pm6::Box box;          // the text's advance across, its line down
  int baseline = 0;
  TextAlign align = TextAlign::kCentre;
  // The span across the text may take, in twips: a pinyin's cell, as far on
  // either side of the character's centre as half the way to the nearer cell
  // beside it in its row, less a gap between neighbours (kPinyinGapEms). A
  // text set wider is condensed to the span and centred in it; one that
  // fits is set as `align` says. room_right <= room_left: no bound (a
  // character, or a pinyin with no cell beside it).
  int room_left = 0;
  int room_right = 0;
};

// The least gap between the pinyin of cells next to each other, in ems of
// the pinyin's size: a syllable wider than its cell less this is condensed,
// so that a reader sees where each syllable ends. A word space of the
// pinyin face (about a third of an em) is too little: long syllables set
// one word space apart read as a line of text, not one syllable a cell.
inline constexpr double kPinyinGapEms = 0.75;

struct PageCell {
  std::size_t number = 0;  // 1-based, in reading order, as --inspect numbers the cells
  std::size_t page = 0;    // 0-based
  pm6::CellState state = pm6::CellState::kEmpty;
  std::string character;    // UTF-8; empty for a blank cell and a pinyin over no character
  std::string pinyin_keys;  // the pinyin as the document stores it
  std::string pinyin;       // in the tone style read with (tone marks by default), UTF-8
  std::optional<PageText> character_text;  // none for a blank cell
  std::optional<PageText> pinyin_text;     // none without pinyin letters
  pm6::Box area;  // the character's box and the pinyin's together: where a click finds the cell
};

// Cells next to each other on one line: cells[first] .. cells[end - 1].
struct CellRow {
  std::size_t page = 0;
  std::size_t first = 0;
  std::size_t end = 0;
  // Its characters' story is a centred paragraph: a title row, whose blank
  // cells before the text centre it (engine/title_line.h).
  bool centred = false;
};

// A line or box of a page, as the document draws it (pm6::Rule), in twips
// from the page's top-left corner: a cell's grid or the lines under a row's
// pinyin.
struct PageRule {
  std::size_t page = 0;
  bool box = false;
  pm6::Box ends;     // a line from (left, top) to (right, bottom); a box
  double width = 0;  // points
  bool dashed = false;
};

struct CellPages {
  int page_width = 0;   // twips
  int page_height = 0;  // twips
  std::size_t page_count = 0;
  std::vector<FaceChoice> faces;  // one for each of the document's fonts
  std::vector<PageCell> cells;    // in reading order
  std::vector<CellRow> rows;      // in reading order: the cells whose lines start at one height
  std::vector<PageRule> rules;    // page by page, to be drawn under the texts
};

// How the pages are read: what the document leaves to the renderer.
struct CellPagesOptions {
  ToneStyle tones = ToneStyle::kMarks;  // the pinyin's tones: marks, numbers or none
};

// The pages of the document in `file_bytes`, a whole .pm6 file. Fails as
// pm6::ReadDocument and pm6::LayOutCells do, and when the document has no
// page or no page size.
Result<CellPages> ReadCellPages(std::string_view file_bytes,
                                const TemplateLayout& layout = ShippedLayout(),
                                const CellPagesOptions& options = {});

// How many pages the document in `file_bytes` has and their size, without
// laying out its cells: what a view needs to number and size the pages of
// documents whose cells it reads only when one of their pages is shown.
// Fails as ReadCellPages does on a file that is no PageMaker document, and
// when it has no page or no page size.
Result<pm6::PageSetup> ReadPageSetup(std::string_view file_bytes);

// The pages an export or a print takes of `pages`: every page up to the last
// one that has a text to draw, and at least the first. A short text in a
// template of many pages leaves the last pages empty; exported or printed,
// they would be blank sheets.
std::size_t PagesWithText(const CellPages& pages);

// The cell whose area holds the point (x, y) of `page`, as an index into
// pages.cells; the nearest cell's centre decides between overlapping areas.
std::optional<std::size_t> CellAt(const CellPages& pages, std::size_t page, int x, int y);

}  // namespace glossa::render

// The design of a template document: a page design (page size, cells a row,
// rows a page, the character face and size, the pinyin size) set as a grid
// of cells in the filled ranges that every template shares.
//
// Every row of characters is one left-aligned story of the row's character
// placeholders in the character face, its text at the file offset of the
// row's first cell (GridLayout); every pinyin cell is a one-cell story of
// the pinyin placeholder in the pinyin face, centred over its character in
// the line above it, its text at the offset of that pinyin cell. Every other
// record lies after the last filled range, so nothing else reaches the
// ranges the fill replaces.
//
// The cell pitch fits the widest pinyin: neighbouring cells stand at least
// the width of the widest syllable and a space of the pinyin face apart, so
// that two six-letter syllables never touch. Where a character is narrower
// than that, each cell's placeholder is followed by spaces in the character
// face whose size makes up the difference (at most half an em each, so that
// the line keeps the characters' height).
//
// A design may also give the page's margins (the cells then stand inside
// them, centred across), the gap between a pinyin and its character, leave
// the cells a row or the rows a page to be derived from the sizes (0), and
// draw grids: a 田字格 or 米字格 square around every character and the four
// lines of 四线三格 under every row's pinyin. The grids are line and box
// records of the template's pages, listed before the text frames so that
// the text stands over them; a design without grids has none, and its
// template is what it was before grids existed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/template_layout.h"
#include "pm6/document.h"

namespace glossa::pm6 {

// The face the pinyin cells are set in. Its glyphs draw a pinyin written with
// tone keys (e.g. "zhu`ng") as the toned syllable.
inline constexpr std::string_view kPinyinFontName = "Glossa Pinyin";
// The advance of the widest pinyin of the shipped scripts in that face
// ("chu1ng", chuáng), and of its space, in its units per em.
inline constexpr int kPinyinUnitsPerEm = 2048;
inline constexpr int kWidestPinyinUnits = 7575;
inline constexpr int kPinyinSpaceUnits = 651;

// The square drawn around each character.
enum class CellStyle {
  kPlain,  // none
  kTian,   // 田字格: a box halved across and down by dashed lines
  kMi,     // 米字格: 田字格 and its two diagonals
};

// Room left free at the page's edges, in twips.
struct Margins {
  int top = 0, bottom = 0, left = 0, right = 0;
  bool operator==(const Margins&) const = default;
};

struct PageDesign {
  std::int16_t page_width = 11906;   // twips (A4 portrait)
  std::int16_t page_height = 16838;  // twips
  std::size_t columns = 0;           // cells a row; 0: as many as the width takes
  std::size_t rows = 0;              // rows a page; 0: as many as the height takes
  std::size_t pages = 0;             // the most pages; 0: as many as the filled ranges hold
  std::string character_font;        // a face with the GB2312 character set
  std::uint16_t character_size = 0;  // tenths of a point
  std::uint16_t pinyin_size = 0;     // tenths of a point
  int pinyin_gap = 0;                // twips between a pinyin's line and its character's
  // None: the cells are centred on the page, at least a quarter inch from
  // every edge. Given: they stand inside these margins, centred across.
  std::optional<Margins> margins;
  CellStyle cell_style = CellStyle::kPlain;
  bool pinyin_lines = false;  // 四线三格 under each row's pinyin
  // The text's first line stands alone in the first row, centred, as a
  // title: the first row's story is a centred paragraph in a frame that
  // reaches as far past the row on either side, so that its cells stand
  // where a left-aligned row's do (engine/title_line.h).
  bool centred_title = false;
};

// The design with its derived counts worked out: the cells a row and the
// rows a page that fit where the design leaves them 0 (at least one each).
PageDesign ResolvedDesign(const PageDesign& design);

// data/RUBETA.PRO: 16 pt SimSun, 5.5 pt pinyin, 21 cells a row, 22 rows a
// page on A4, for texts of every kind.
PageDesign StandardDesign();
// data/RUBETA-LARGE.PRO: large print for early readers, 28 pt KaiTi (楷体, the
// face of school books), 10 pt pinyin, 12 cells a row, 12 rows a page.
PageDesign LargePrintDesign();

// The distance from one cell to the next, in twips: the character's em, or
// the widest pinyin and a space where that is wider.
int CellPitch(const PageDesign& design);

// The cells and rows of `design` in the filled ranges.
TemplateLayout DesignLayout(const PageDesign& design);

// A design that asks more characters a row (kTooManyColumns) or more rows a
// page (kTooManyRows) than the room inside its margins takes: Status::count()
// is what it asks, Status::limit() the most that fit (0: not one of its
// size), Status::detail() the words before the reason ("template: "), and
// Status::path() the design's file where one was read.
extern const ErrorKind kTooManyColumns;
extern const ErrorKind kTooManyRows;

// The template as a document description. Fails when the design has no
// cells, rows or sizes, with kTooManyColumns or kTooManyRows when its rows
// do not fit the page, or when not one row fits the filled ranges.
Result<DocumentSpec> TemplateDesign(const PageDesign& design);

// The bytes of the template. Fails as TemplateDesign does.
Result<std::string> BuildTemplate(const PageDesign& design = StandardDesign());

}  // namespace glossa::pm6

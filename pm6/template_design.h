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
#pragma once

#include <cstddef>
#include <cstdint>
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

struct PageDesign {
  std::int16_t page_width = 11906;   // twips (A4 portrait)
  std::int16_t page_height = 16838;  // twips
  std::size_t columns = 0;           // cells a row
  std::size_t rows = 0;              // rows a page
  std::size_t pages = 0;             // the most pages; 0: as many as the filled ranges hold
  std::string character_font;        // a face with the GB2312 character set
  std::uint16_t character_size = 0;  // tenths of a point
  std::uint16_t pinyin_size = 0;     // tenths of a point
};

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

// The template as a document description. Fails when the design has no
// cells, rows or sizes, when its rows do not fit the page, or when not one
// row fits the filled ranges.
Result<DocumentSpec> TemplateDesign(const PageDesign& design);

// The bytes of the template. Fails as TemplateDesign does.
Result<std::string> BuildTemplate(const PageDesign& design = StandardDesign());

}  // namespace glossa::pm6

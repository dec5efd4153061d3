// The layout of a template document: which of its byte ranges the filled
// template text replaces, what its placeholders are, where its cells lie and
// how they form rows.
//
// Every offset is a byte offset in the template file. A document is the
// template's own bytes with each filled range taken from the filled text at
// the same offsets, so nothing outside those ranges can change, and the fill
// keeps every byte length, so nothing inside them moves.
//
// Every template shares the filled ranges (29760..34459 and 34880..185231)
// and the placeholders; templates differ in their cells and rows. A cell is
// a character placeholder with the pinyin placeholder over it; cells are
// numbered in fill order, the order their placeholders stand in the file. A
// row is a run of cells that follow each other in that order and in reading
// order on one line of a page.
//
// The shipped template data/RUBETA.PRO has ShippedLayout(); the front ends
// read a template's layout from the template itself (pm6/derived_layout.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace glossa {

// Bytes first .. end - 1.
struct ByteRange {
  std::size_t first = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - first; }
  bool contains(std::size_t offset) const { return offset >= first && offset < end; }
};

struct TemplateLayout {
  // In ascending order and apart from each other.
  std::vector<ByteRange> filled_ranges;

  // The placeholders as GBK bytes: "囗" for a character, and the 8-byte pinyin
  // record 06 00 "rubeta" (a u16 count, the letters, zero bytes up to eight).
  std::string_view character_placeholder;
  std::string_view pinyin_placeholder;
  // The most letters a pinyin record holds.
  std::size_t max_pinyin_length = 0;

  // The byte offsets of the placeholders of the unfilled template, in fill
  // order: cell k's character at character_cells[k], its pinyin at
  // pinyin_cells[k]. Empty where not known.
  std::vector<std::size_t> character_cells;
  std::vector<std::size_t> pinyin_cells;

  // The rows in reading order, each as the number of its first cell,
  // ascending from 0; a row ends where the next begins or with the last cell.
  // Empty when the rows are not known: the text then runs from cell to cell
  // whatever its line breaks.
  std::vector<std::size_t> row_starts;
  // The text's first line stands alone in the first row, centred, as a
  // title (engine/title_line.h); the template's first row says so.
  bool centres_first_line = false;

  // The shortest template the layout fits: the end of its last filled range.
  std::size_t MinimumTemplateSize() const {
    return filled_ranges.empty() ? 0 : filled_ranges.back().end;
  }
  bool rows_known() const { return !row_starts.empty(); }
};

// The filled ranges and the placeholders that every template shares, with
// no cells or rows.
const TemplateLayout& SpliceLayout();

// Cells set as a grid in the filled ranges, as the template generator sets
// them: `rows` rows of `columns` cells, each row at the start of its own run
// of 64-byte blocks of the first range (as few as its cells take; a record
// of a PageMaker stream starts a block), its character placeholders
// `cell_bytes` apart (the placeholder's two, and the spaces after it);
// pinyin placeholders 64 bytes apart from the start of the second range,
// one a cell. Rows that do not fit are left out, and so are rows whose
// pinyin would not fit: `rows` may ask for more than there is room for.
struct CellGrid {
  std::size_t columns = 0;
  std::size_t rows = 0;
  std::size_t cell_bytes = 2;
};
TemplateLayout GridLayout(const CellGrid& grid);
// The most rows a grid of `columns` cells `cell_bytes` apart can have.
std::size_t GridRowsThatFit(std::size_t columns, std::size_t cell_bytes);

// The shipped template data/RUBETA.PRO: kShippedColumns cells a row, each
// followed by a space (kSpacedCellBytes apart), as many rows as fit: 73 rows,
// 1533 cells.
inline constexpr std::size_t kShippedColumns = 21;
inline constexpr std::size_t kSpacedCellBytes = 3;
const TemplateLayout& ShippedLayout();

// Where the placeholders of `template_bytes` stand as the fill finds them in
// the template decoded as GBK: a character placeholder only where its two
// bytes form one character of the decoded text, pinyin placeholders left to
// right without overlap. Byte offsets, in file order, anywhere in the file.
// The bytes are searched, not decoded, which finds exactly these places for
// placeholders of the forms SpliceLayout() has (CheckPlaceholderForms): a pinyin placeholder whose
// first byte is below 0x40, which no GBK character ends with, and whose bytes are all ASCII, is the
// placeholder wherever its bytes stand; the decoding before a character placeholder's bytes is in
// step again after the nearest byte below 0x40. Placeholders of other forms are found in the
// decoded template.
struct PlaceholderOffsets {
  std::vector<std::size_t> characters;
  std::vector<std::size_t> pinyin;
};
PlaceholderOffsets FindPlaceholders(std::string_view template_bytes, const TemplateLayout& layout);

// Whether FindPlaceholders finds `layout`'s placeholders by their bytes alone,
// and a fill that writes over them in place finds the placeholders its
// writes make as the decoded fill would. Fails with kInvalidData for a
// character placeholder that is not one two-byte GBK character, or a pinyin
// placeholder that does not start with a byte below 0x40, holds a byte of
// 0x80 or above or two zero bytes in a row, can overlap itself, or has no
// room for the count, a zero byte and max_pinyin_length letters.
Status CheckPlaceholderForms(const TemplateLayout& layout);

// The layout of a template whose rows are not known: `forms`' ranges and
// placeholders with the cells FindPlaceholders gives, and no rows.
TemplateLayout FlowLayout(std::string_view template_bytes,
                          const TemplateLayout& forms = SpliceLayout());

}  // namespace glossa

// The layout of a template document: which of its byte ranges the filled
// template text replaces, what its placeholders are, and, where known, where
// its cells lie and how they form rows and pages.
//
// Every offset is a byte offset in the template file. A document is the
// template's own bytes with each filled range taken from the filled text at
// the same offsets, so nothing outside those ranges can change, and the fill
// keeps every byte length, so nothing inside them moves.
//
// The shipped template data/RUBETA.PRO has ShippedLayout(): 2350 cells, 32 a
// row, 22 rows a page; the character placeholders fill 29760..34459, one
// every two bytes, and pinyin placeholder k stands at 34880 + 64 k; the filled
// ranges are 29760..34459 and 34880..185231.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace glossa {

// Bytes first .. end - 1.
struct ByteRange {
  std::size_t first = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - first; }
  bool contains(std::size_t offset) const { return offset >= first && offset < end; }
};

// Cells of one kind that stand at evenly spaced offsets: cell k at
// first + k * pitch.
struct CellArray {
  std::size_t first = 0;
  std::size_t pitch = 0;
  std::size_t count = 0;
  std::size_t OffsetOf(std::size_t cell) const { return first + cell * pitch; }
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

  // Where the placeholders of an unfilled template stand; count 0 where the
  // layout does not know.
  CellArray character_cells;
  CellArray pinyin_cells;
  // Cells a row and rows a page, in reading order; 0 where not known.
  std::size_t cells_per_row = 0;
  std::size_t rows_per_page = 0;

  // The shortest template the layout fits: the end of its last filled range.
  std::size_t MinimumTemplateSize() const {
    return filled_ranges.empty() ? 0 : filled_ranges.back().end;
  }
};

// The layout of the shipped template.
const TemplateLayout& ShippedLayout();

}  // namespace glossa

// The cells of a document: each character cell with the pinyin set over it,
// where they stand on their page, in which font and size.
//
// LayOutCells sets the frames' stories the way a text frame does and lists
// the cells in reading order (page, then top to bottom, then left to right).
// A character cell is a two-byte unit of a story set in a font with the
// GB2312 character set: a GBK character, the layout's character placeholder
// for a cell never filled, 00 00 for a blank cell. A pinyin cell is a story
// that is one pinyin record (a u16 count of letters up to the layout's most,
// the letters, zero bytes up to the record's end). Each pinyin cell is paired
// with the character cell it stands over, by the geometry of the frames, not
// by where the bytes lie: the nearest character cell below it on its page
// whose width takes in the pinyin's centre, within two of its lines; a
// character cell keeps only the nearest of several pinyin, and the others are
// listed as pinyin over no character.
//
// The setting is this library's model of PageMaker's: a full-width unit is
// one em wide and a single byte half an em, tabs and control bytes take no
// room, a line ends at a paragraph end or where the next unit no longer fits,
// automatic leading is 1.2 em, and the baseline lies two thirds of the line
// down (PageMaker's proportional leading). It is exact for frames holding
// one line of cells or one pinyin, as templates do, and an estimate for
// other text. Lines past a frame's end are still listed.
//
// The cost is n log n in the cells and pinyin, however the file is crafted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "engine/template_layout.h"
#include "pm6/document.h"

namespace glossa::pm6 {

enum class CellState {
  kFilled,       // a character stands in the cell
  kEmpty,        // 00 00: no character
  kPlaceholder,  // the layout's character placeholder: a template cell never filled
  kNoCharacter,  // a pinyin cell with no character cell under it
};

// Where a character or a pinyin is set.
struct TextPlace {
  std::size_t frame = 0;   // index into Document::frames
  Box box;                 // across: the text's advance; down: its line
  int baseline = 0;        // y of the line's baseline
  std::uint16_t font = 0;  // index into DocumentCells::fonts
  std::uint16_t size = 0;  // tenths of a point
};

struct Cell {
  std::size_t page = 0;  // 0-based
  // The point the reading order sorts by: the centre of the character cell
  // and the top of its line (of the pinyin, for kNoCharacter).
  int x = 0;
  int y = 0;
  CellState state = CellState::kEmpty;
  std::u16string character;         // decoded from GBK; empty unless filled or a placeholder
  bool has_pinyin_cell = false;     // a pinyin cell stands over it
  bool pinyin_placeholder = false;  // that pinyin cell still holds the layout's placeholder
  std::string pinyin;               // its letters; empty for a blank pinyin cell

  // The character's line in its frame and its first byte in the story.
  std::size_t line = 0;
  std::size_t story_byte = 0;
  TextPlace character_place;  // all zero for kNoCharacter
  TextPlace pinyin_place;     // all zero unless has_pinyin_cell
};

struct DocumentCells {
  int page_width = 0;   // twips
  int page_height = 0;  // twips
  std::size_t page_count = 0;
  std::vector<Font> fonts;  // as in the document: the faces' names and character sets
  std::vector<Cell> cells;  // in reading order
};

// The cells of `document`, their placeholders recognised by `layout`'s
// forms. Fails when a story with text has no character run, so that its
// cells have no size to be placed by.
Result<DocumentCells> LayOutCells(const Document& document,
                                  const TemplateLayout& layout = ShippedLayout());

}  // namespace glossa::pm6

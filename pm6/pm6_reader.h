// A reader of PageMaker 6 documents for checking what stands in their cells.
//
// ReadPm6Document walks the compound (OLE2) file, finds the `PageMaker`
// stream through the directory, reads the stream header and the table of
// contents (groups included), and collects the fonts, the pages and every
// text frame with its story: the text bytes, the character runs and the
// paragraphs. It reads untrusted files: every offset, count and chain is
// checked against the bytes there are, and a file that is no compound file,
// has no `PageMaker` stream or whose stream contradicts itself gives an
// InvalidData error whose message starts "not a PageMaker document: ".
//
// ListCells turns the frames into cells in reading order (page, then top to
// bottom, then left to right). A character cell is a two-byte unit of a story
// set in a font with the GB2312 character set (a GBK character, "囗" for an
// unfilled placeholder, 00 00 for a blank cell); a pinyin cell is a story of
// one pinyin record (a u16 count of 0 to 6, the letters, zero bytes up to
// eight). Each pinyin cell is paired with the character cell it stands over,
// by the geometry of the frames, not by where the bytes lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace glossa {

// A frame's box in twips, origin at the page centre, y growing downwards.
struct Pm6Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Pm6Font {
  std::string name;          // face name as stored (bytes up to the first NUL)
  std::uint8_t charset = 0;  // Windows character set: 0x86 GB2312, 0 ANSI, ...
};

struct Pm6CharacterRun {
  std::uint16_t length = 0;   // bytes of the story it covers
  std::uint16_t font = 0;     // index into Pm6Document::fonts
  std::uint16_t size = 0;     // tenths of a point
  std::uint16_t leading = 0;  // tenths of a point; 0xFFFF automatic
};

struct Pm6Paragraph {
  std::uint16_t length = 0;  // bytes of the story it covers
  std::uint8_t align = 0;    // 0 left, 1 right, 2 centre, 3 justify, 4 force
};

struct Pm6Story {
  std::string text;                   // the story's bytes
  std::vector<Pm6CharacterRun> runs;  // in story order
  std::vector<Pm6Paragraph> paragraphs;
};

struct Pm6Frame {
  std::size_t page = 0;  // 0-based
  Pm6Box box;
  std::size_t story = 0;  // index into Pm6Document::stories
};

struct Pm6Document {
  std::uint8_t version = 0;  // 0x32 PageMaker 6.0, 0x33 PageMaker 6.5
  int page_width = 0;        // twips
  int page_height = 0;       // twips
  std::size_t page_count = 0;
  std::size_t record_count = 0;  // records named by the table of contents
  std::vector<Pm6Font> fonts;
  std::vector<Pm6Story> stories;
  std::vector<Pm6Frame> frames;       // text frames, page by page
  std::vector<std::string> warnings;  // parts of the file that were skipped
};

// The document in `file_bytes`, a whole .pm6 file.
Result<Pm6Document> ReadPm6Document(std::string_view file_bytes);

enum class Pm6CellState {
  kFilled,       // a character stands in the cell
  kEmpty,        // 00 00: no character
  kPlaceholder,  // "囗": a template cell never filled
  kNoCharacter,  // a pinyin cell with no character cell under it
};

struct Pm6Cell {
  std::size_t page = 0;  // 0-based
  int x = 0;             // centre of the cell, twips from the page centre
  int y = 0;             // top of the character's line (of the pinyin for kNoCharacter)
  Pm6CellState state = Pm6CellState::kEmpty;
  std::u16string character;         // the character decoded from GBK; empty unless filled or "囗"
  bool has_pinyin_cell = false;     // a pinyin cell stands over it
  bool pinyin_placeholder = false;  // that pinyin cell is still 06 00 "rubeta"
  std::string pinyin;               // its letters; empty for a blank pinyin cell
};

// The cells of `document` in reading order. Fails when a story with cells
// has no character run, so that its cells have no size to be placed by.
Result<std::vector<Pm6Cell>> ListCells(const Pm6Document& document);

// The listing for a terminal, UTF-8, one line a cell ("   12  p1  中  zhong"),
// runs of two or more alike blank or placeholder cells folded into one line,
// then the summary "N cells: F filled, E empty" (with the placeholders and
// the pinyin cells without a character when there are any).
std::string FormatCellListing(const std::vector<Pm6Cell>& cells);

// ReadPm6Document, ListCells and FormatCellListing in one, with the
// document's warnings as lines before the summary.
Result<std::string> InspectPm6(std::string_view file_bytes);

}  // namespace glossa

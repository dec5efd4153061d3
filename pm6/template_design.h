// The design of the template document data/RUBETA.PRO.
//
// 2350 cells on 4 A4 portrait pages, 32 cells a row, 22 rows a page. Every
// row of characters is one left-aligned story in the character font (16 pt),
// and every pinyin cell is a one-cell story (5.5 pt, centred) in the pinyin
// font, set in the line above its character. The texts sit at the file
// offsets the assembly takes from the filled text:
//  - row r's text (32 x "囗", E0 ED) at 29760 + 64 r; the 74 rows fill
//    29760..34459 exactly (the last row has 14 cells);
//  - pinyin cell k's text (06 00 "rubeta") at 34880 + 64 k, alone in its
//    64-byte block, the rest of the block zero.
// Every other record lies after file offset 185232, so nothing else reaches
// the two filled ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"
#include "pm6/pm6_document.h"

namespace glossa::pm6 {

// The face the pinyin cells are set in. Its glyphs draw a pinyin written with
// tone keys (e.g. "zhu1ng") as the toned syllable.
inline constexpr std::string_view kPinyinFontName = "Glossa Pinyin";
inline constexpr std::string_view kCharacterFontName = "SimSun";

inline constexpr std::size_t kCellCount = 2350;
inline constexpr std::size_t kCellsPerRow = 32;
inline constexpr std::size_t kRowsPerPage = 22;
inline constexpr std::size_t kCharacterRowsAt = 29760;  // file offset of row 0
inline constexpr std::size_t kPinyinCellsAt = 34880;    // file offset of pinyin cell 0
inline constexpr std::size_t kPinyinCellPitch = 64;
inline constexpr std::uint16_t kCharacterSize = 160;  // tenths of a point
inline constexpr std::uint16_t kPinyinSize = 55;      // tenths of a point

// The template as a document description.
DocumentSpec TemplateDesign();

// The bytes of data/RUBETA.PRO.
Result<std::string> BuildTemplate();

}  // namespace glossa::pm6

// The design of the template document data/RUBETA.PRO, whose placeholders a
// TemplateLayout places.
//
// The layout says where the placeholders lie in the file and how the cells
// form rows and pages; the design sets them on A4 portrait pages. Every row
// of characters is one left-aligned story of the row's character
// placeholders in the character font (16 pt), its text at the file offset of
// the row's first cell; every pinyin cell is a one-cell story of the pinyin
// placeholder (5.5 pt, centred, three cells wide) in the pinyin font, set in
// the line above its character, its text at the offset of that pinyin cell.
// Every other record lies after the layout's last filled range, so nothing
// else reaches the ranges the fill replaces. The shipped layout gives 2350
// cells on 4 pages.
#pragma once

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
inline constexpr std::string_view kCharacterFontName = "SimSun";
inline constexpr std::uint16_t kCharacterSize = 160;  // tenths of a point
inline constexpr std::uint16_t kPinyinSize = 55;      // tenths of a point

inline constexpr std::size_t kRowsPerPage = 22;

// The template as a document description, `rows_per_page` rows a page.
// Fails when the layout knows no cells, rows or pages, when the character
// cells of a row do not follow each other one placeholder apart, when there
// are not as many pinyin cells as characters, or when its rows do not fit
// the page.
Result<DocumentSpec> TemplateDesign(const TemplateLayout& layout,
                                    std::size_t rows_per_page = kRowsPerPage);

// The bytes of the template. Fails as TemplateDesign does, or when a
// placeholder's offset leaves no room for the file's own structures.
Result<std::string> BuildTemplate(const TemplateLayout& layout = ShippedLayout(),
                                  std::size_t rows_per_page = kRowsPerPage);

}  // namespace glossa::pm6

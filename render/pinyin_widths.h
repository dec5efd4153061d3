// How wide the pinyin face sets a pinyin, without the face at hand: the
// advance widths of DejaVu Sans, the face the pages set the pinyin in
// (page_fonts.h), for the letters a pinyin is written with (printable ASCII
// and the toned vowels), and the scale across that fits a pinyin into its
// room (PageText::room_left, room_right).
//
// The exports that have no font metrics of their own, the HTML (whose page
// in the web front end runs no script) and the DOCX and ODT, squeeze a long
// syllable by it; the painter measures the face it draws with. The other
// faces a reader may put in for DejaVu Sans (Arial, Helvetica, Liberation
// Sans) are narrower, so a pinyin squeezed for DejaVu Sans fits there too.
#pragma once

#include <string_view>

#include "render/cell_pages.h"

namespace glossa::render {

// The advance of `text` (UTF-8) in ems of DejaVu Sans, kerning left out. A
// letter outside the table counts one em, about the widest of the pinyin's.
double PinyinWidthEms(std::string_view text);

// The scale across at which `text`, at its size, fits its room: the room
// over its width where it is wider, else 1 (also where it has no room).
double FitScale(const PageText& text);

}  // namespace glossa::render

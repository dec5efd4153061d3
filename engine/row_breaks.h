// Row breaks: where a text asks for its next character to start a new row of
// the template's cells.
//
// A row break is a line break of the text (CR LF, a lone CR, a lone LF, or
// U+2028 / U+2029, the line and paragraph separators of rich text) when line
// breaks count, and always kRowBreak, which the settings' two line-break marks
// become before the script pass. Breaks reach the fill as text between the
// triples of the marked-up text, which the scripts leave alone: they convert
// characters, not control characters or noncharacters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace glossa {

// A noncharacter, which no text or script holds as a character of its own.
inline constexpr char16_t kRowBreak = u'\uFDEF';

// A line break of a text: CR, LF, U+2028 or U+2029.
inline bool IsLineBreak(char16_t c) {
  return c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029';
}

// A line break or kRowBreak: no character of the text, but where a row may
// end.
inline bool IsRowBreak(char16_t c) { return IsLineBreak(c) || c == kRowBreak; }

// The row breaks in `gap`, a stretch of marked-up text between two triples.
// CR LF counts once.
std::size_t CountRowBreaks(std::u16string_view gap, bool line_breaks);

// The text with the settings' marks applied, left to right: each occurrence
// of `row_mark` (the line-break control mark) is replaced by kRowBreak, and
// each occurrence of `row_end_mark` (the auxiliary mark) is kept with a
// kRowBreak after it. Where both match, `row_mark` wins. An empty mark does
// nothing.
std::u16string ApplyRowMarks(std::u16string_view text, std::u16string_view row_mark,
                             std::u16string_view row_end_mark);

// `text` with each kRowBreak shown as a line feed, for a reader of the
// marked-up text.
std::u16string ShowRowBreaks(std::u16string text);

}  // namespace glossa

// The template fill: pours the triples of a marked-up text into the
// placeholders of the template, writing over the template's bytes in place.
//
// Marked-up text: each annotated character stands as "[F]", the character,
// "[C]", its pinyin, "[HK]". Only the character right after "[F]" counts; the
// pinyin is what stands between the "[C]" and the first "[HK]" after it; the
// next triple is looked for from that "[C]" on; anything outside triples does
// not reach the template, and is counted as characters the script gave no
// triple, except the line ends and row breaks.
//
// The template is read as GBK text, and the layout gives its placeholders: for
// the shipped template, "囗" (E0 ED) for a character and 06 00 "rubeta" for a
// pinyin (see FindPlaceholders for where they count). The k-th triple's
// character fills the k-th character placeholder, a placed "囗" included,
// which keeps its cell and is no placeholder left over. Its pinyin fills the
// first remaining pinyin placeholder, so a pinyin "rubeta" (or one whose
// record makes a placeholder with the bytes around it) takes the same pinyin
// cell again for the next triple. Left-over placeholders become zero bytes. Every write keeps the
// byte length, so no byte of the template moves:
//  - a triple whose character is not two bytes in GBK is skipped whole;
//  - a pinyin longer than the layout's most letters (six), or with a character
//    that is not one byte in GBK, leaves its pinyin cell blank (zero bytes);
//  - an "[F]" with no "[C]" after it, or a "[C]" with no "[HK]" after it, ends
//    the triples.
// The document is the template with these writes, but only where they fall in
// the layout's filled ranges: every byte outside them is the template's.
//
// Rows (when the layout knows them, engine/row_breaks.h for what a break is):
// the row breaks that stand between two triples (from the end of one "[HK]"
// to the next "[F]") each move the next character on to the first cell of
// the row after the one the last character was placed in (or after the row
// the last break moved it to): the rest of that row stays blank, and each
// further break leaves one empty row. Rows are counted in the placeholders
// of the unfilled template: row r begins at its row_starts[r]-th
// character placeholder and its row_starts[r]-th pinyin placeholder. A break
// blanks every character and pinyin placeholder still open before the row it
// moves to, so the first remaining placeholder of each kind is that row's
// (or none, past the last row).
#pragma once

#include <cstddef>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/progress.h"
#include "engine/template_layout.h"

namespace glossa {

// The markers of a triple of marked-up text.
inline constexpr std::u16string_view kTripleOpen = u"[F]";
inline constexpr std::u16string_view kTripleSeparator = u"[C]";
inline constexpr std::u16string_view kTripleClose = u"[HK]";

struct FillCounts {
  std::size_t triples = 0;            // triples read from the marked-up text
  std::size_t characters_placed = 0;  // characters that got a cell
  // Of the characters placed: those whose cell got a pinyin, and those of
  // FillRules::known left without one (their pinyin blanked on purpose).
  // The rest of the placed have none either: letters, digits, marks, a
  // pinyin the cell cannot hold (pinyin_blanked).
  std::size_t characters_with_pinyin = 0;
  std::size_t known_without_pinyin = 0;
  std::size_t characters_dropped = 0;  // characters left without a cell: none was free
  std::size_t triples_skipped = 0;     // triples whose character is not two bytes in GBK
  std::size_t pinyin_blanked = 0;      // pinyin too long or not single-byte: cell left blank
  bool malformed_end = false;          // the triples ended at an "[F]" or "[C]" left open
  // Characters outside every triple (a surrogate pair is one), line ends
  // aside; after an unclosed triple nothing more is counted.
  std::size_t characters_unmarked = 0;
  std::u16string dropped;   // the dropped characters, in text order
  std::u16string skipped;   // the skipped characters, in text order
  std::u16string unmarked;  // the characters outside triples, in text order
};

// How the triples go into rows; rows count only where the layout knows them.
struct FillRules {
  bool line_breaks = false;     // line breaks end a row, not only kRowBreak
  std::size_t first_row = 0;    // the row the first character goes to at the earliest
  bool stop_when_full = false;  // stop at the first triple with no character cell left
  // For a caller that takes only the filled ranges (DocumentSeries): the
  // document may end where the ranges end, when every placeholder lies
  // well before that, and the template's bytes after it are not copied.
  bool filled_ranges_only = false;
  // Row breaks that the text does not hold: offsets in the marked-up text,
  // ascending, each where a triple's "[F]" begins. Each counts as a row break
  // between that triple and the one before it, as a kRowBreak put into the
  // text before the "[F]" would (the breaks RowEdgeBreaks finds, taken
  // without rebuilding the text).
  std::span<const std::size_t> breaks_before = {};
  // The characters the pupils know (engine/known_characters.h), whose cells
  // without pinyin FillCounts::known_without_pinyin counts; null: none.
  const std::set<char32_t>* known = nullptr;
};

struct FillResult {
  // The template's bytes with the filled cells, as long as the template (or,
  // with filled_ranges_only, at least as long as the filled ranges reach).
  std::string document;
  FillCounts counts;
  // With stop_when_full: where the triples the template had no room for
  // begin in the marked-up text (npos when it took them all), and the
  // first_row of a template that goes on with them: the rows that breaks
  // asked for beyond this template's last row.
  std::size_t rest = std::u16string_view::npos;
  std::size_t next_first_row = 0;
};

// Fills `template_bytes`, whose placeholders of `layout` are `placeholders`
// (FindPlaceholders), from `marked_up` by `rules`, reporting Phase::kFill to
// `progress` (may be null).
FillResult FillTemplate(std::u16string_view marked_up, std::string_view template_bytes,
                        const TemplateLayout& layout, const PlaceholderOffsets& placeholders,
                        const FillRules& rules, Progress* progress);
inline FillResult FillTemplate(std::u16string_view marked_up, std::string_view template_bytes,
                               const TemplateLayout& layout, const PlaceholderOffsets& placeholders,
                               Progress* progress) {
  return FillTemplate(marked_up, template_bytes, layout, placeholders, FillRules{}, progress);
}

}  // namespace glossa

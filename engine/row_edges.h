// Punctuation kept off the edges of rows, as Chinese typesetting keeps it: a
// closing mark (，。、；：？！ and closing brackets and quotes) does not begin a
// row, and an opening bracket or quote does not end one.
//
// The fill sets one triple a cell, so a mark cannot share its cell with the
// character before it; instead, where a closing mark would take the first
// cell of a row that the text ran on into, the character before it goes to
// that row with it, and where an opening mark would take the last cell of a
// row, it goes to the next row itself. Both leave the row before them one
// cell short. This is done with row breaks before the triple that moves:
// their offsets, which the fill takes as FillRules::breaks_before, or
// kRowBreak put into the marked-up text, which the fill reads the same way.
// A break of the text's own before the mark leaves it where it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/template_fill.h"
#include "engine/template_layout.h"

namespace glossa {

// Whether `c` may not begin a row, or may not end one.
bool IsClosingPunctuation(char16_t c);
bool IsOpeningPunctuation(char16_t c);

// Where row breaks go, from `from` on, so that the triples that one template
// of `layout` with `cells` character cells takes, filled by `rules`
// (its breaks_before aside), set no mark on the edge of a row: the offsets of
// the "[F]" of the triples that move, ascending, as FillRules::breaks_before
// takes them. The rows are the layout's (none known: no breaks); the first
// row of a template is never reached into from the one before. The text is
// read only as far as that template takes it.
std::vector<std::size_t> RowEdgeBreaks(std::u16string_view marked_up, std::size_t from,
                                       const TemplateLayout& layout, std::size_t cells,
                                       const FillRules& rules);

// The same breaks put into `marked_up` as kRowBreak, each before its triple.
void KeepPunctuationOffRowEdges(std::u16string& marked_up, std::size_t from,
                                const TemplateLayout& layout, std::size_t cells,
                                const FillRules& rules);

}  // namespace glossa

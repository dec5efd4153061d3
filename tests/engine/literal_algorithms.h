// Plain transcriptions of the pass and the fill, written for clarity and not
// for speed: every replacement searches the whole text again from its start,
// and the fill works on the whole template decoded as GBK. The tests hold the
// engine's fast versions to exactly these results.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/template_fill.h"

namespace glossa::literal {

struct PassOutcome {
  std::u16string work_text;
  std::size_t sections = 0;
  bool incomplete_section = false;
  // The section, from 1, that would have made the text longer than the limit
  // and where the pass stopped without applying it; 0 when none.
  std::size_t overflow_section = 0;
};

// Every occurrence of `find`, leftmost first, without overlap, resuming after
// the replacement; an empty `find` changes nothing.
std::u16string ReplaceAll(std::u16string work_text, std::u16string_view find,
                          std::u16string_view replacement);

// Stops before the first section whose replacements would make the text
// longer than `length_limit`.
PassOutcome RunScriptPass(std::u16string_view script_text, std::u16string work_text,
                          std::size_t length_limit);

// A layout's placeholders as the template text holds them once decoded.
struct PlaceholderText {
  char16_t character = 0;  // "囗" for the shipped layout
  std::u16string pinyin;   // U+0006 U+0000 "rubeta" for the shipped layout
};
PlaceholderText PlaceholdersOf(const TemplateLayout& layout);

struct FillOutcome {
  std::u16string image_text;
  FillCounts counts;
  std::size_t rest = std::u16string_view::npos;
  std::size_t next_first_row = 0;
};

// The rows of a fill: the layout's row starts and the fill's rules.
struct FillRows {
  std::vector<std::size_t> row_starts;  // empty: no rows
  FillRules rules;
};

// The fill with the shipped layout's placeholders: each triple takes the
// first remaining placeholder of each kind, searched from the start of the
// text; a placed "囗" is held apart until the end, so that it keeps its cell.
// A row break closes every placeholder before the row it moves to.
FillOutcome FillTemplate(std::u16string_view marked_up, std::u16string template_text,
                         const FillRows& rows = {});

// The template stage as it once ran: the template decoded, filled, encoded
// again, and the layout's filled ranges taken from that image into the
// template's own bytes, as long as the template. The template must be at
// least as long as the layout needs.
struct DocumentOutcome {
  std::string document;
  FillCounts counts;
  std::size_t rest = std::u16string_view::npos;
  std::size_t next_first_row = 0;
};
DocumentOutcome FillDocument(std::u16string_view marked_up, std::string_view template_bytes,
                             const TemplateLayout& layout, const FillRules& rules = {});

}  // namespace glossa::literal

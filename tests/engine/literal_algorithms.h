// Plain transcriptions of the pass and the fill, written for clarity and not
// for speed: every replacement searches the whole text again from its start.
// The tests hold the engine's fast versions to exactly these results.
#pragma once

#include <string>
#include <string_view>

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

struct FillOutcome {
  std::u16string image_text;
  FillCounts counts;
};

// The fill with the shipped layout's placeholders.
FillOutcome FillTemplate(std::u16string_view marked_up, std::u16string template_text);

}  // namespace glossa::literal

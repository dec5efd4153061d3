// The replacement-script pass: applies a script's sections, in file order, to
// the working text. Each section replaces every occurrence of its find text,
// left to right, without overlap, resuming after the inserted text, and sees
// the result of every section before it; an empty find text changes nothing.
//
// The working text may hold at most a limit of units (kWorkingTextLimit
// unless the caller sets another): a section whose replacements would make it
// longer is not applied, and the pass stops there. A script can otherwise
// grow the text without end ("a" to "aa", forty times over, asks for a
// trillion units); no real script comes near the limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/progress.h"
#include "engine/script.h"

namespace glossa {

// 4 Mi UTF-16 units (8 MiB): about 890 units for each character of a text cut
// to its 4700; the shipped scripts write about 11.
inline constexpr std::size_t kWorkingTextLimit = std::size_t{1} << 22;

struct ScriptPassResult {
  std::u16string work_text;  // the text after every section applied
  std::size_t sections = 0;  // sections applied
  // Sections looked at: those whose key the text held (engine/section_keys.h);
  // the others cannot match and cost nothing.
  std::size_t sections_visited = 0;
  bool incomplete_section = false;  // the script ended inside a section, which was not applied
  // The section, counted from 1, that would have made the text longer than
  // the limit: it and the sections after it were not applied. 0 when none.
  std::size_t overflow_section = 0;
};

// Runs `script` over `work_text`, reporting Phase::kScript to `progress` (may
// be null).
ScriptPassResult RunScriptPass(const Script& script, std::u16string work_text, Progress* progress,
                               std::size_t size_limit = kWorkingTextLimit);

// The same for the decoded text of a script.
ScriptPassResult RunScriptPassOnText(std::u16string_view script_text, std::u16string work_text,
                                     Progress* progress,
                                     std::size_t size_limit = kWorkingTextLimit);

}  // namespace glossa

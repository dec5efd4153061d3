// The replacement-script pass: applies a script's sections, in file order, to
// the working text. Each section replaces every occurrence of its find text,
// left to right, without overlap, resuming after the inserted text, and sees
// the result of every section before it; an empty find text changes nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/progress.h"
#include "engine/script.h"

namespace glossa {

struct ScriptPassResult {
  std::u16string work_text;         // the text after every section
  std::size_t sections = 0;         // sections applied
  bool incomplete_section = false;  // the script ended inside a section, which was not applied
};

// Runs `script` over `work_text`, reporting Phase::kScript to `progress` (may
// be null).
ScriptPassResult RunScriptPass(const Script& script, std::u16string work_text, Progress* progress);

// The same for the decoded text of a script.
ScriptPassResult RunScriptPassOnText(std::u16string_view script_text, std::u16string work_text,
                                     Progress* progress);

}  // namespace glossa

// The replacement-script pass: applies a script's find-and-replace sections,
// in file order, to the working text.
//
// Script format: a line that equals "[Found]" once spaces (U+0020 only) are
// trimmed from both ends opens a section; the three lines after it are the
// find text, an ignored line and the replacement text, taken whole and never
// tested as markers. Every other line is ignored. Each section replaces every
// occurrence of its find text, left to right, without overlap, resuming after
// the inserted text; an empty find text changes nothing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/progress.h"

namespace glossa {

struct ScriptPassResult {
  std::u16string work_text;         // the text after every section
  std::size_t sections = 0;         // sections applied; the bar grew by 1 for each
  bool incomplete_section = false;  // the script ended inside a section, which was not applied
};

// Runs the sections of an already decoded script over `work_text`. `progress`
// may be null.
ScriptPassResult RunScriptPassOnText(std::u16string_view script_text, std::u16string work_text,
                                     ProgressBar* progress);

// Reads the script at `script_path` (GBK) and runs it. Fails, naming the path,
// when the script cannot be read.
Result<ScriptPassResult> RunScriptPass(const std::filesystem::path& script_path,
                                       std::u16string work_text, ProgressBar* progress);

}  // namespace glossa

#include "engine/script_pass.h"

#include "engine/working_text.h"

namespace glossa {

ScriptPassResult RunScriptPass(const Script& script, std::u16string work_text, Progress* progress,
                               std::size_t size_limit) {
  ScriptPassResult result;
  WorkingText work(work_text);
  PhaseProgress phase(progress, Phase::kScript, script.size());
  std::size_t applied = 0;
  std::u16string find, replacement;
  for (; applied < script.size(); ++applied) {
    script.Texts(applied, &find, &replacement);
    if (work.ReplaceAll(find, replacement, size_limit) == WorkingText::kTooLong) {
      result.overflow_section = applied + 1;
      break;
    }
    phase.Step(applied + 1);
  }
  phase.Finish();
  result.sections = applied;
  // A pass stopped early never reached an unfinished last section.
  result.incomplete_section = script.incomplete() && result.overflow_section == 0;
  result.work_text = work.Text();
  return result;
}

ScriptPassResult RunScriptPassOnText(std::u16string_view script_text, std::u16string work_text,
                                     Progress* progress, std::size_t size_limit) {
  return RunScriptPass(Script::FromText(script_text), std::move(work_text), progress, size_limit);
}

}  // namespace glossa

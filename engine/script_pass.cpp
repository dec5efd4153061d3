#include "engine/script_pass.h"

#include "engine/working_text.h"

namespace glossa {

ScriptPassResult RunScriptPass(const Script& script, std::u16string work_text, Progress* progress) {
  ScriptPassResult result;
  WorkingText work(work_text);
  PhaseProgress phase(progress, Phase::kScript, script.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    const ScriptSection section = script.section(i);
    work.ReplaceAll(section.find, section.replacement);
    phase.Step(i + 1);
  }
  phase.Finish();
  result.sections = script.size();
  result.incomplete_section = script.incomplete();
  result.work_text = work.Text();
  return result;
}

ScriptPassResult RunScriptPassOnText(std::u16string_view script_text, std::u16string work_text,
                                     Progress* progress) {
  return RunScriptPass(Script::FromText(std::u16string(script_text)), std::move(work_text),
                       progress);
}

}  // namespace glossa

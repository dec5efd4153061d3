#include "engine/script_pass.h"

#include "base/error_context.h"
#include "base/text_file.h"
#include "engine/working_text.h"

namespace glossa {
namespace {

constexpr std::u16string_view kSectionMarker = u"[Found]";

// True when `line`, with spaces (U+0020 only) trimmed from both ends, is the
// marker. Tabs and other blanks are part of the line.
bool IsSectionMarker(std::u16string_view line) {
  std::size_t first = 0;
  std::size_t end = line.size();
  while (first < end && line[first] == u' ') ++first;
  while (end > first && line[end - 1] == u' ') --end;
  return line.substr(first, end - first) == kSectionMarker;
}

}  // namespace

ScriptPassResult RunScriptPassOnText(std::u16string_view script_text, std::u16string work_text,
                                     ProgressBar* progress) {
  ScriptPassResult result;
  WorkingText work(work_text);
  LineCursor lines(script_text);
  while (!lines.AtEnd()) {
    if (!IsSectionMarker(lines.Next())) continue;
    // The three lines of a section are data whatever they hold. A script that
    // ends before all three have been read has an unfinished last section,
    // which is not applied.
    std::u16string_view section[3];
    bool complete = true;
    for (std::u16string_view& line : section) {
      if (lines.AtEnd()) {
        complete = false;
        break;
      }
      line = lines.Next();
    }
    if (!complete) {
      result.incomplete_section = true;
      break;
    }
    work.ReplaceAll(section[0], section[2]);
    ++result.sections;
    if (progress != nullptr) Advance(*progress, 1.0f);
  }
  result.work_text = work.Text();
  return result;
}

Result<ScriptPassResult> RunScriptPass(const std::filesystem::path& script_path,
                                       std::u16string work_text, ProgressBar* progress) {
  Result<std::u16string> script = ReadTextFile(script_path);
  if (!script.ok()) return CannotRead("replacement script", script.status());
  return RunScriptPassOnText(script.value(), std::move(work_text), progress);
}

}  // namespace glossa

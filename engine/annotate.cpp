#include "engine/annotate.h"

#include "base/file_io.h"
#include "engine/document_assembly.h"
#include "engine/script_pass.h"

namespace glossa {
namespace {

constexpr float kAfterFill = 80000.0f;
constexpr float kAfterSplice = 10000.0f;

void SetHeld(ProgressBar& bar, float value) {
  bar.SetValue(value > bar.Maximum() ? bar.Maximum() : value);
}

// Ends a failed run: the text image goes (the failure may have come after it
// was written) and the bar returns to rest, so the command can run again.
Status Fail(const AnnotateRequest& request, ProgressBar& bar, Status error) {
  RemoveFileIfExists(request.text_image_path);
  bar.SetValue(0.0f);
  return error;
}

}  // namespace

Result<AnnotateReport> Annotate(const AnnotateRequest& request, ProgressBar& bar,
                                DocumentStore& store) {
  if (request.text.empty()) return Status::InvalidData("there is no text to annotate");

  bar.SetMaximum(kProgressMaximum);
  bar.SetValue(0.0f);
  std::u16string work_text = request.text.substr(0, kTextLimit);

  Result<ScriptPassResult> pass = RunScriptPass(request.script_path, std::move(work_text), &bar);
  if (!pass.ok()) return Fail(request, bar, pass.status());

  Result<std::u16string> template_text = LoadTemplateText(request.template_path);
  if (!template_text.ok()) return Fail(request, bar, template_text.status());
  FillResult fill =
      FillTemplate(pass->work_text, std::move(template_text.value()), request.text.size(), &bar);
  SetHeld(bar, kAfterFill);

  if (Status s = WriteTextImage(fill.image_text, request.text_image_path); !s.ok()) {
    return Fail(request, bar, s);
  }
  Result<std::string> document = SpliceDocument(request.text_image_path, request.template_path);
  if (!document.ok()) return Fail(request, bar, document.status());
  Advance(bar, kAfterSplice);

  if (Status s = RemoveFileIfExists(request.text_image_path); !s.ok()) {
    return Fail(request, bar, s);
  }
  if (Status s = WriteDocument(document.value(), request.output_path); !s.ok()) {
    return Fail(request, bar, s);
  }
  store.DocumentBytes = std::move(document.value());
  SetHeld(bar, bar.Maximum());

  AnnotateReport report;
  report.output_path = request.output_path;
  report.sections = pass->sections;
  report.script_incomplete = pass->incomplete_section;
  report.counts = std::move(fill.counts);
  report.marked_up = std::move(pass->work_text);
  return report;
}

}  // namespace glossa

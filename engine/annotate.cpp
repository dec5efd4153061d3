#include "engine/annotate.h"

#include "base/gbk_codec.h"
#include "engine/document_assembly.h"
#include "engine/script_pass.h"

namespace glossa {

namespace {

// The report of the pass over the first kTextLimit units of `text`, with the
// marked-up text in it.
AnnotateReport PassReport(const Script& script, std::u16string_view text, Progress* progress) {
  AnnotateReport report;
  report.text_length = text.size();
  const std::u16string_view used = text.substr(0, kTextLimit);
  report.text_used = used.size();
  ScriptPassResult pass = RunScriptPass(script, std::u16string(used), progress);
  report.sections = pass.sections;
  report.script_incomplete = pass.incomplete_section;
  report.marked_up = std::move(pass.work_text);
  return report;
}

}  // namespace

AnnotateReport MarkUp(const Script& script, std::u16string_view text) {
  return PassReport(script, text, nullptr);
}

Result<AnnotatedDocument> AnnotateBytes(const Script& script, std::string_view template_bytes,
                                        const TemplateLayout& layout, std::u16string_view text,
                                        Progress* progress) {
  if (text.empty()) return Status::NoText();
  if (template_bytes.size() < layout.MinimumTemplateSize()) {
    return Status::TooShort(template_bytes.size(), layout.MinimumTemplateSize())
        .As(FileRole::kTemplate);
  }

  AnnotatedDocument out;
  AnnotateReport& report = out.report;
  report = PassReport(script, text, progress);
  FillResult fill = FillTemplate(report.marked_up, gbk::Decode(template_bytes), layout, progress);
  report.counts = std::move(fill.counts);

  // The fill places only characters of two GBK bytes and pinyin of one byte a
  // letter over the template's own decoded bytes, so the image always encodes.
  Result<std::string> image = gbk::Encode(fill.image_text);
  if (!image.ok()) return image.status();
  Result<std::string> document = SpliceDocument(layout, image.value(), template_bytes);
  if (!document.ok()) return document.status();
  if (progress != nullptr) progress->Report(Phase::kAssemble, 1.0);
  out.bytes = std::move(document).value();
  return out;
}

}  // namespace glossa

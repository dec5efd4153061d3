#include "engine/annotate.h"

#include "base/gbk_codec.h"
#include "engine/document_assembly.h"
#include "engine/script_pass.h"

namespace glossa {

namespace {

// The report of the pass over the first kTextLimit units of `text`, with the
// marked-up text in it; the error of a pass that stopped at a section that
// would have made the working text too long.
Result<AnnotateReport> PassReport(const Script& script, std::u16string_view text,
                                  Progress* progress) {
  AnnotateReport report;
  report.text_length = text.size();
  const std::u16string_view used = text.substr(0, kTextLimit);
  report.text_used = used.size();
  ScriptPassResult pass = RunScriptPass(script, std::u16string(used), progress);
  if (pass.overflow_section != 0) {
    return Status::WorkingTextTooLong(pass.overflow_section,
                                      script.MarkerLine(pass.overflow_section - 1),
                                      kWorkingTextLimit)
        .As(FileRole::kScript);
  }
  report.sections = pass.sections;
  report.script_incomplete = pass.incomplete_section;
  report.marked_up = std::move(pass.work_text);
  return report;
}

// The error of a run that placed nothing: how many characters the text has
// (line ends aside, a surrogate pair as one) and which is the first.
Status NothingPlacedOf(std::u16string_view text) {
  std::size_t count = 0;
  char32_t first = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') continue;
    char32_t character = c;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      character = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (count++ == 0) first = character;
  }
  return Status::NothingPlaced(count, first);
}

}  // namespace

Result<AnnotateReport> MarkUp(const Script& script, std::u16string_view text) {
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
  Result<AnnotateReport> pass = PassReport(script, text, progress);
  if (!pass.ok()) return pass.status();
  AnnotateReport& report = out.report;
  report = std::move(pass).value();
  FillResult fill = FillTemplate(report.marked_up, gbk::Decode(template_bytes), layout, progress);
  report.counts = std::move(fill.counts);
  if (report.counts.characters_placed == 0) {
    return NothingPlacedOf(text.substr(0, report.text_used));
  }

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

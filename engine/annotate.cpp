#include "engine/annotate.h"

#include <algorithm>

#include "base/utf16.h"
#include "engine/row_breaks.h"
#include "engine/row_edges.h"
#include "engine/script_pass.h"

namespace glossa {

namespace {

// Where a piece may end: after a row break (IsRowBreak), else after
// punctuation or a space (ASCII, full width or ideographic).
bool EndsAPhrase(char16_t c) {
  static constexpr std::u16string_view kPunctuation =
      u" \u3000,.;:!?\u3001\u3002\uFF0C\uFF0E\uFF1B\uFF1A\uFF01\uFF1F\u2026\u201D\u300B\u300D";
  return kPunctuation.find(c) != std::u16string_view::npos;
}

// The progress of one part of a phase (a piece of the text, a document),
// forwarded as its share of the whole phase. A part's own end is not
// forwarded where the part may stop early (a document that fills up): the
// caller reports how far the whole has come instead.
class PartProgress final : public Progress {
 public:
  PartProgress(Progress* whole, double from, double share, bool forward_end)
      : whole_(whole), from_(from), share_(share), forward_end_(forward_end) {}
  void Report(Phase phase, double done) override {
    if (whole_ == nullptr || (done >= 1.0 && !forward_end_)) return;
    whole_->Report(phase, std::min(1.0, from_ + share_ * done));
  }

 private:
  Progress* whole_;
  double from_, share_;
  bool forward_end_;
};

double Share(std::size_t part, std::size_t whole) {
  return whole == 0 ? 1.0 : static_cast<double>(part) / static_cast<double>(whole);
}

void AddCounts(const FillCounts& part, FillCounts& whole) {
  whole.triples += part.triples;
  whole.characters_placed += part.characters_placed;
  whole.characters_dropped += part.characters_dropped;
  whole.triples_skipped += part.triples_skipped;
  whole.pinyin_blanked += part.pinyin_blanked;
  whole.malformed_end = whole.malformed_end || part.malformed_end;
  whole.characters_unmarked += part.characters_unmarked;
  whole.dropped += part.dropped;
  whole.skipped += part.skipped;
  whole.unmarked += part.unmarked;
}

// The report of the pass over the text the options take, with the
// marked-up text in it; the error of a pass that stopped at a section that
// would have made the working text too long.
Result<AnnotateReport> PassReport(const Script& script, std::u16string_view text,
                                  const AnnotateOptions& options, Progress* progress) {
  AnnotateReport report;
  report.text_length = text.size();
  const std::u16string_view used = options.single_document ? text.substr(0, kTextLimit) : text;
  report.text_used = used.size();
  if (options.marked_up) {
    report.marked_up = std::u16string(used);
    return report;
  }
  const std::u16string marked = ApplyRowMarks(used, options.row_mark, options.row_end_mark);
  std::size_t done = 0;
  for (std::u16string_view piece : PassPieces(marked)) {
    PartProgress part(progress, Share(done, marked.size()), Share(piece.size(), marked.size()),
                      true);
    ScriptPassResult pass = RunScriptPass(script, std::u16string(piece), &part);
    if (pass.overflow_section != 0) {
      return Status::WorkingTextTooLong(pass.overflow_section,
                                        script.MarkerLine(pass.overflow_section - 1),
                                        kWorkingTextLimit)
          .As(FileRole::kScript);
    }
    report.sections = std::max(report.sections, pass.sections);
    report.script_incomplete = report.script_incomplete || pass.incomplete_section;
    report.marked_up += pass.work_text;
    done += piece.size();
  }
  if (marked.empty()) {
    ScriptPassResult pass = RunScriptPass(script, std::u16string(), progress);
    report.sections = pass.sections;
    report.script_incomplete = pass.incomplete_section;
  }
  return report;
}

// The error of a run that placed nothing: how many characters the text has
// (line ends aside, a surrogate pair as one) and which is the first.
Status NothingPlacedOf(std::u16string_view text) {
  std::size_t count = 0;
  char32_t first = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsLineBreak(c)) continue;
    char32_t character = c;
    if (IsPairAt(text, i)) {
      character = PairCodePoint(c, text[i + 1]);
      ++i;
    }
    if (count++ == 0) first = character;
  }
  return Status::NothingPlaced(count, first);
}

}  // namespace

std::vector<std::u16string_view> PassPieces(std::u16string_view text, std::size_t limit) {
  std::vector<std::u16string_view> pieces;
  limit = std::max<std::size_t>(limit, 2);
  while (text.size() > limit) {
    std::size_t end = 0;
    for (std::size_t i = limit; i > limit / 2 && end == 0; --i) {
      // A CR whose LF lies beyond the room ends no line here.
      if (IsRowBreak(text[i - 1]) && !(text[i - 1] == u'\r' && text[i] == u'\n')) end = i;
    }
    for (std::size_t i = limit; i > limit / 2 && end == 0; --i) {
      if (EndsAPhrase(text[i - 1])) end = i;
    }
    if (end == 0) {
      end = limit;
      const char16_t last = text[end - 1];
      if ((last >= 0xD800 && last <= 0xDBFF) || (last == u'\r' && text[end] == u'\n')) --end;
    }
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  if (!text.empty()) pieces.push_back(text);
  return pieces;
}

Result<AnnotateReport> MarkUp(const Script& script, std::u16string_view text,
                              const AnnotateOptions& options) {
  return PassReport(script, text, options, nullptr);
}

namespace {

Result<AnnotatedDocuments> Annotate(const Script& script, std::string_view template_bytes,
                                    const PlaceholderOffsets& placeholders,
                                    const TemplateLayout& layout, std::u16string_view text,
                                    const AnnotateOptions& options, Progress* progress) {
  Result<AnnotateReport> pass = PassReport(script, text, options, progress);
  if (!pass.ok()) return pass.status();
  AnnotatedDocuments out{DocumentSeries(template_bytes, layout), std::move(pass).value()};
  AnnotateReport& report = out.report;
  const std::u16string& marked_up = report.marked_up;
  if (!layout.rows_known())
    report.row_breaks_ignored = CountRowBreaks(marked_up, options.line_breaks);

  FillRules rules;
  rules.line_breaks = options.line_breaks;
  rules.filled_ranges_only = true;  // the series keeps only the filled ranges
  // Without a single cell, a template could never take the next triple.
  rules.stop_when_full =
      !options.single_document && !placeholders.characters.empty() && options.most_documents > 1;
  // The text as the documents take it: with the row breaks that keep
  // punctuation off the rows' edges, put in document by document.
  std::u16string filled_text = marked_up;
  std::size_t from = 0;  // where the triples of the next document begin
  for (;;) {
    KeepPunctuationOffRowEdges(filled_text, from, layout, placeholders.characters.size(), rules);
    const std::u16string_view rest = std::u16string_view(filled_text).substr(from);
    PartProgress part(progress, Share(from, filled_text.size()),
                      Share(rest.size(), filled_text.size()), !rules.stop_when_full);
    FillResult fill = FillTemplate(rest, template_bytes, layout, placeholders, rules, &part);
    AddCounts(fill.counts, report.counts);
    out.documents.Add(fill.document, fill.counts.characters_placed);
    if (fill.rest == std::u16string_view::npos) break;
    // Each document takes a triple, skips one, or moves on by the rows the
    // breaks asked for beyond it, so the series ends.
    if (fill.rest == 0 && fill.counts.characters_placed == 0 &&
        fill.next_first_row >= rules.first_row) {
      return Status::InvalidData("the template takes no further character");
    }
    from += fill.rest;
    rules.first_row = fill.next_first_row;
    // The last document a run writes takes what it can; the rest is left
    // out and reported, as with one document.
    if (out.documents.size() + 1 >= options.most_documents) rules.stop_when_full = false;
    if (progress != nullptr) progress->Report(Phase::kFill, Share(from, filled_text.size()));
  }
  if (report.counts.characters_placed == 0) {
    return NothingPlacedOf(text.substr(0, report.text_used));
  }
  report.documents = out.documents.size();
  report.doubts = FindReadingDoubts(script, marked_up, report.counts.characters_placed);
  report.document_limit_reached = !options.single_document &&
                                  out.documents.size() >= options.most_documents &&
                                  report.counts.characters_dropped > 0;
  if (progress != nullptr) {
    progress->Report(Phase::kFill, 1.0);
    progress->Report(Phase::kAssemble, 1.0);
  }
  return out;
}

// AnnotateBytes' options: one document, the text running on.
AnnotateOptions OneDocument() {
  AnnotateOptions options;
  options.line_breaks = false;
  options.single_document = true;
  return options;
}

Result<AnnotatedDocument> OnlyDocument(Result<AnnotatedDocuments> run) {
  if (!run.ok()) return run.status();
  return AnnotatedDocument{run->documents.Document(0), std::move(run->report)};
}

}  // namespace

Result<AnnotatedDocuments> AnnotateDocuments(const Script& script, std::string_view template_bytes,
                                             const TemplateLayout& layout, std::u16string_view text,
                                             const AnnotateOptions& options, Progress* progress) {
  if (text.empty()) return Status::NoText();
  if (template_bytes.size() < layout.MinimumTemplateSize()) {
    return Status::TooShort(template_bytes.size(), layout.MinimumTemplateSize())
        .As(FileRole::kTemplate);
  }
  if (Status forms = CheckPlaceholderForms(layout); !forms.ok()) return forms;
  return Annotate(script, template_bytes, FindPlaceholders(template_bytes, layout), layout, text,
                  options, progress);
}

Result<AnnotatedDocuments> AnnotateDocuments(const Script& script, const IndexedTemplate& indexed,
                                             const TemplateLayout& layout, std::u16string_view text,
                                             const AnnotateOptions& options, Progress* progress) {
  if (text.empty()) return Status::NoText();
  return Annotate(script, indexed.bytes, indexed.placeholders, layout, text, options, progress);
}

Result<AnnotatedDocument> AnnotateBytes(const Script& script, std::string_view template_bytes,
                                        const TemplateLayout& layout, std::u16string_view text,
                                        Progress* progress) {
  return OnlyDocument(
      AnnotateDocuments(script, template_bytes, layout, text, OneDocument(), progress));
}

Result<AnnotatedDocument> AnnotateBytes(const Script& script, const IndexedTemplate& indexed,
                                        const TemplateLayout& layout, std::u16string_view text,
                                        Progress* progress) {
  return OnlyDocument(AnnotateDocuments(script, indexed, layout, text, OneDocument(), progress));
}

}  // namespace glossa

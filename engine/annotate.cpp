#include "engine/annotate.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "base/utf16.h"
#include "engine/row_breaks.h"
#include "engine/row_edges.h"
#include "engine/script_pass.h"
#include "engine/title_line.h"

namespace glossa {

const ErrorKind kWorkingTextTooLong = {
    "working text too long",
    [](const Status& status) {
      const std::string path = PathForMessage(status.path());
      return "section " + std::to_string(status.count()) + " of the replacement script" +
             (path.empty() ? std::string() : " " + path) + " (line " +
             std::to_string(status.line()) + ") would make the text longer than " +
             std::to_string(status.limit()) + " characters; the run was stopped";
    },
    /*names_role=*/false};

const ErrorKind kNothingPlaced = {
    "nothing placed",
    [](const Status& status) {
      if (status.count() == 0) {
        return std::string("nothing was placed: the text holds nothing but line breaks");
      }
      return "nothing was placed: none of the text's " + std::to_string(status.count()) +
             " characters reached the document (the first is " + CodePointName(status.character()) +
             ")";
    },
    /*names_role=*/false};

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
  whole.characters_with_pinyin += part.characters_with_pinyin;
  whole.known_without_pinyin += part.known_without_pinyin;
  whole.characters_dropped += part.characters_dropped;
  whole.triples_skipped += part.triples_skipped;
  whole.pinyin_blanked += part.pinyin_blanked;
  whole.malformed_end = whole.malformed_end || part.malformed_end;
  whole.characters_unmarked += part.characters_unmarked;
  whole.dropped += part.dropped;
  whole.skipped += part.skipped;
  whole.unmarked += part.unmarked;
}

// Where the first piece of `text` that PassPieces cuts ends.
std::size_t FirstPieceEnd(std::u16string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  for (std::size_t i = limit; i > limit / 2; --i) {
    // A CR whose LF lies beyond the room ends no line here.
    if (IsRowBreak(text[i - 1]) && !(text[i - 1] == u'\r' && text[i] == u'\n')) return i;
  }
  for (std::size_t i = limit; i > limit / 2; --i) {
    if (EndsAPhrase(text[i - 1])) return i;
  }
  const char16_t last = text[limit - 1];
  if ((last >= 0xD800 && last <= 0xDBFF) || (last == u'\r' && text[limit] == u'\n')) {
    return limit - 1;
  }
  return limit;
}

// The text the options take, passed through the script piece by piece as the
// documents ask for it: PassPieces of the text with the marks applied
// (ApplyRowMarks), each piece's result appended to the report's marked_up.
// The marked text is made only a piece ahead, each unit with the offset in
// the text it comes from, so that where the passing stopped is known in the
// text's own units, and a text that the documents cannot hold is not passed
// whole only to be left out.
class PassStream {
 public:
  PassStream(const Script& script, std::u16string_view text, const AnnotateOptions& options,
             AnnotateReport* report, Progress* progress)
      : script_(script),
        text_(text),
        row_mark_(options.row_mark),
        row_end_mark_(options.row_end_mark),
        known_(options.known),
        marked_up_(options.marked_up),
        report_(report),
        progress_(progress) {
    if (known_) polyphones_ = PolyphonesAmong(script, *known_);
  }

  // Every piece passed.
  bool done() const { return pending_.empty() && in_ == text_.size(); }
  // The units of the text before the first that was not passed.
  std::size_t text_passed() const { return pending_.empty() ? in_ : origins_.front(); }

  // Passes the next piece (not done()); fails as RunScriptPass overflows.
  Status PassNext() {
    while (pending_.size() <= kTextLimit && in_ < text_.size()) MarkNext();
    const std::size_t end = FirstPieceEnd(pending_, kTextLimit);
    const std::size_t first = origins_.front();
    const std::size_t next = end < pending_.size() ? origins_[end] : in_;
    if (marked_up_) {
      AppendMarkedUp(std::u16string_view(pending_).substr(0, end), next);
      pending_.erase(0, end);
      origins_.erase(origins_.begin(), origins_.begin() + static_cast<std::ptrdiff_t>(end));
      return Status::Ok();
    }
    PartProgress part(progress_, Share(first, text_.size()), Share(next - first, text_.size()),
                      true);
    ScriptPassResult pass = RunScriptPass(script_, pending_.substr(0, end), &part);
    pending_.erase(0, end);
    origins_.erase(origins_.begin(), origins_.begin() + static_cast<std::ptrdiff_t>(end));
    if (pass.overflow_section != 0) {
      ErrorFields fields;
      fields.count = pass.overflow_section;
      fields.line = script_.MarkerLine(pass.overflow_section - 1);
      fields.limit = kWorkingTextLimit;
      return Status::Of(kWorkingTextTooLong, std::move(fields)).As(FileRole::kScript);
    }
    report_->sections = std::max(report_->sections, pass.sections);
    report_->script_incomplete = report_->script_incomplete || pass.incomplete_section;
    // The characters the pupils know lose their pinyin piece by piece: a
    // piece's result holds whole triples.
    if (known_) BlankKnownPinyin(pass.work_text, *known_, polyphones_);
    AppendMarkedUp(pass.work_text, next);
    return Status::Ok();
  }

 private:
  // Appends a piece's marked-up text, which ends where the text's unit
  // `passed` begins. When the report's text has no room for it, it is
  // moved to a string of the size the whole text is likely to need at the
  // rate it has grown so far (at least a quarter more, at most twice what
  // it holds then; after the last piece, what it holds), not doubled: a long text's marked-up text
  // is several times its length, and doubling would leave up to half of it unused, and hold both
  // strings at once while it copies.
  void AppendMarkedUp(std::u16string_view piece, std::size_t passed) {
    std::u16string& out = report_->marked_up;
    const std::size_t needed = out.size() + piece.size();
    if (needed > out.capacity()) {
      const std::size_t rate_based = passed == 0 ? needed : needed * text_.size() / passed;
      const std::size_t room = passed >= text_.size() ? needed  // the last piece
                                                      : std::clamp(rate_based + rate_based / 32,
                                                                   needed + needed / 4, 2 * needed);
      // reserve() on a string that holds a buffer at least doubles it; a new
      // string's is as large as asked.
      std::u16string grown;
      grown.reserve(room);
      grown.append(out);
      out.swap(grown);
    }
    out.append(piece);
  }

  // Adds what the text's next unit or mark becomes, as ApplyRowMarks makes
  // it: the control mark a kRowBreak, the auxiliary mark itself and a
  // kRowBreak after it (from where the mark ends), any other unit itself.
  void MarkNext() {
    const std::u16string_view at = text_.substr(in_);
    if (marked_up_) {
      Add(text_[in_], in_);
      ++in_;
      return;
    }
    if (!row_mark_.empty() && at.starts_with(row_mark_)) {
      Add(kRowBreak, in_);
      in_ += row_mark_.size();
    } else if (!row_end_mark_.empty() && at.starts_with(row_end_mark_)) {
      for (char16_t c : row_end_mark_) Add(c, in_++);
      Add(kRowBreak, in_);
    } else {
      Add(text_[in_], in_);
      ++in_;
    }
  }
  void Add(char16_t c, std::size_t origin) {
    pending_.push_back(c);
    origins_.push_back(origin);
  }

  const Script& script_;
  std::u16string_view text_;
  std::u16string_view row_mark_, row_end_mark_;
  std::shared_ptr<const KnownCharacters> known_;
  bool marked_up_;                 // the text is marked up already: no marks, no pass
  std::set<char32_t> polyphones_;  // of known_, which keep their pinyin
  AnnotateReport* report_;
  Progress* progress_;
  std::size_t in_ = 0;                // the text before this unit is marked
  std::u16string pending_;            // marked, not yet passed
  std::vector<std::size_t> origins_;  // where each unit of pending_ comes from in the text
};

// The report of the pass so far: the text the options take, its length.
AnnotateReport ReportOf(const Script& script, std::u16string_view text,
                        const AnnotateOptions& options) {
  AnnotateReport report;
  report.text_length = text.size();
  report.script_damaged_line = script.damaged_line();
  report.text_used = options.single_document ? std::min(text.size(), kTextLimit) : text.size();
  return report;
}

// Passes an empty text, for the sections a run of an empty text reports.
void PassNothing(const Script& script, AnnotateReport* report, Progress* progress) {
  ScriptPassResult pass = RunScriptPass(script, std::u16string(), progress);
  report->sections = pass.sections;
  report->script_incomplete = pass.incomplete_section;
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
  ErrorFields fields;
  fields.count = count;
  fields.character = first;
  return Status::Of(kNothingPlaced, std::move(fields));
}

}  // namespace

std::vector<std::u16string_view> PassPieces(std::u16string_view text, std::size_t limit) {
  std::vector<std::u16string_view> pieces;
  limit = std::max<std::size_t>(limit, 2);
  while (!text.empty()) {
    const std::size_t end = FirstPieceEnd(text, limit);
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return pieces;
}

Result<AnnotateReport> MarkUp(const Script& script, std::u16string_view text,
                              const AnnotateOptions& options) {
  AnnotateReport report = ReportOf(script, text, options);
  PassStream stream(script, text.substr(0, report.text_used), options, &report, nullptr);
  if (stream.done()) PassNothing(script, &report, nullptr);
  while (!stream.done()) {
    if (Status passed = stream.PassNext(); !passed.ok()) return passed;
  }
  return report;
}

namespace {

// The marked-up text a document's fill is first tried on, beyond where it
// begins, when the document before took `share` units: a little more than
// that, so that most documents are filled once.
std::size_t FirstTry(std::size_t share) { return std::max(share + share / 4, kTextLimit); }

// The fewest units a triple takes: "[F]", the character, "[C]", "[HK]".
constexpr std::size_t kShortestTriple =
    kTripleOpen.size() + 1 + kTripleSeparator.size() + kTripleClose.size();

// How one document is filled: by `layout` and the run's rules with the row
// breaks that keep punctuation off the rows' edges; or, for the first
// document where the layout centres the text's first line, by its titled
// layout, with a break after the title where the text does not make one
// (engine/title_line.h).
struct DocumentFill {
  std::optional<TemplateLayout> titled;
  FillRules rules;
  std::vector<std::size_t> breaks;  // the rules' breaks_before
  const TemplateLayout& LayoutOr(const TemplateLayout& plain) const {
    return titled ? *titled : plain;
  }
};

DocumentFill PlanFill(std::u16string_view rest, const TemplateLayout& layout, std::size_t cells,
                      const FillRules& rules, bool first_document) {
  DocumentFill plan{std::nullopt, rules, {}};
  const std::optional<TitleLine> title =
      first_document ? FindTitleLine(rest, layout, cells) : std::nullopt;
  if (!title) {
    plan.breaks = RowEdgeBreaks(rest, 0, layout, cells, rules);
    return plan;
  }
  std::size_t title_row = 0;
  if (title->lead_cells > 0) {
    plan.titled = TitledLayout(layout, title->lead_cells);
    plan.rules.first_row = title_row = 1;
  }
  if (title->next_triple == std::u16string_view::npos) return plan;
  // The title fits its row, so no mark of it stands on a row's edge; the
  // walk for the rest starts after it, on the row its break leads to.
  FillRules walk = plan.rules;
  const std::u16string_view gap = rest.substr(title->end, title->next_triple - title->end);
  if (CountRowBreaks(gap, rules.line_breaks) == 0) {
    plan.breaks.push_back(title->next_triple);
    walk.first_row = title_row + 1;
  }
  const std::vector<std::size_t> edges =
      RowEdgeBreaks(rest, title->end, plan.LayoutOr(layout), cells, walk);
  plan.breaks.insert(plan.breaks.end(), edges.begin(), edges.end());
  return plan;
}

Result<AnnotatedDocuments> Annotate(const Script& script, DocumentSeries series,
                                    const PlaceholderOffsets& placeholders,
                                    const TemplateLayout& layout, std::u16string_view text,
                                    const AnnotateOptions& options, Progress* progress) {
  AnnotatedDocuments out{std::move(series), ReportOf(script, text, options)};
  AnnotateReport& report = out.report;
  const std::string_view template_bytes = out.documents.template_bytes();
  PassStream stream(script, text.substr(0, report.text_used), options, &report, progress);
  const std::u16string& marked_up = report.marked_up;
  const std::size_t cells = placeholders.characters.size();

  FillRules rules;
  rules.line_breaks = options.line_breaks;
  rules.filled_ranges_only = true;  // the series keeps only the filled ranges
  if (options.known) rules.known = &options.known->characters;
  // Without a single cell, a template could never take the next triple.
  rules.stop_when_full = !options.single_document && cells > 0 && options.most_documents > 1;
  // One document takes its whole text (at most kTextLimit units), and so
  // does a template without a cell, which never fills up.
  const bool passes_all = options.single_document || cells == 0;
  bool left_out = false;  // the last document filled up before the text was all passed
  std::size_t from = 0;   // where the triples of the next document begin
  // The marked-up units the document before took; for the first, what its
  // cells take of the shortest triples.
  std::size_t share = cells * kShortestTriple;
  bool script_reported = false;
  const auto script_done = [&] {
    if (progress != nullptr && !script_reported) progress->Report(Phase::kScript, 1.0);
    script_reported = true;
  };
  for (;;) {
    // The document is known once its template fills up before the end of
    // what is passed, or once the whole text is passed: the text is passed
    // only so far, and a try that falls short is made again on twice as
    // much. The row breaks that keep punctuation off the rows' edges are
    // found for the document's own part and given to the fill.
    std::size_t wanted = from + FirstTry(share);
    const bool first_document = out.documents.size() == 0;
    DocumentFill plan;
    FillResult fill;
    for (;;) {
      while (!stream.done() && (passes_all || marked_up.size() < wanted)) {
        if (Status passed = stream.PassNext(); !passed.ok()) return passed;
      }
      const std::u16string_view rest = std::u16string_view(marked_up).substr(from);
      plan = PlanFill(rest, layout, cells, rules, first_document);
      FillRules trial = plan.rules;
      trial.breaks_before = plan.breaks;
      if (!stream.done()) trial.stop_when_full = true;
      // The fill's progress is its share of the marked-up text once the
      // whole text is passed (after the last of the script's progress).
      const bool passed = stream.done();
      if (passed) script_done();
      PartProgress part(passed ? progress : nullptr, Share(from, marked_up.size()),
                        Share(rest.size(), marked_up.size()), !trial.stop_when_full);
      fill = FillTemplate(rest, template_bytes, plan.LayoutOr(layout), placeholders, trial, &part);
      if (passed || fill.rest != std::u16string_view::npos) break;
      wanted = marked_up.size() + (marked_up.size() - from) + kTextLimit;
    }
    if (!rules.stop_when_full && fill.rest != std::u16string_view::npos) {
      // The last document a run writes is full and the text goes on: it
      // takes the rest of what is passed, which is counted as left out, and
      // the text after that is not passed at all.
      left_out = true;
      FillRules last = plan.rules;
      last.breaks_before = plan.breaks;
      fill = FillTemplate(std::u16string_view(marked_up).substr(from), template_bytes,
                          plan.LayoutOr(layout), placeholders, last, nullptr);
    }
    AddCounts(fill.counts, report.counts);
    out.documents.Add(fill.document,
                      {fill.counts.characters_placed, fill.counts.characters_with_pinyin,
                       fill.counts.known_without_pinyin});
    if (fill.rest == std::u16string_view::npos) break;
    // Each document takes a triple, skips one, or moves on by the rows the
    // breaks asked for beyond it, so the series ends.
    if (fill.rest == 0 && fill.counts.characters_placed == 0 &&
        fill.next_first_row >= rules.first_row) {
      return Status::InvalidData("the template takes no further character");
    }
    from += fill.rest;
    share = fill.rest;
    rules.first_row = fill.next_first_row;
    // The last document a run writes takes what it can; the rest is left
    // out and reported, as with one document.
    if (out.documents.size() + 1 >= options.most_documents) rules.stop_when_full = false;
    if (progress != nullptr && stream.done()) {
      progress->Report(Phase::kFill, Share(from, marked_up.size()));
    }
  }
  script_done();
  if (left_out) report.text_used = stream.text_passed();
  if (report.counts.characters_placed == 0) {
    return NothingPlacedOf(text.substr(0, report.text_used));
  }
  if (!layout.rows_known()) {
    report.row_breaks_ignored = CountRowBreaks(marked_up, options.line_breaks);
  }
  report.documents = out.documents.size();
  report.doubts = FindReadingDoubts(script, marked_up, report.counts.characters_placed);
  report.document_limit_reached = !options.single_document &&
                                  out.documents.size() >= options.most_documents &&
                                  (report.counts.characters_dropped > 0 || left_out);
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
  return Annotate(script, DocumentSeries(template_bytes, layout),
                  FindPlaceholders(template_bytes, layout), layout, text, options, progress);
}

Result<AnnotatedDocuments> AnnotateDocuments(const Script& script, const IndexedTemplate& indexed,
                                             const TemplateLayout& layout, std::u16string_view text,
                                             const AnnotateOptions& options, Progress* progress) {
  if (text.empty()) return Status::NoText();
  return Annotate(script, DocumentSeries(indexed.bytes, layout), indexed.placeholders, layout, text,
                  options, progress);
}

Result<AnnotatedDocuments> AnnotateDocuments(const Script& script,
                                             std::shared_ptr<const IndexedTemplate> indexed,
                                             const TemplateLayout& layout, std::u16string_view text,
                                             const AnnotateOptions& options, Progress* progress) {
  if (text.empty()) return Status::NoText();
  const PlaceholderOffsets& placeholders = indexed->placeholders;
  std::shared_ptr<const std::string> bytes(indexed, &indexed->bytes);
  return Annotate(script, DocumentSeries(std::move(bytes), layout), placeholders, layout, text,
                  options, progress);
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

// The annotate operation: one user's text, a script and a template in, the
// documents' bytes and a report of what happened out, all in memory. The
// callers read the files and write the documents themselves (one atomic
// write each), so a run leaves nothing behind but the documents it was asked
// for.
//
//   text -> the line-break marks applied (ApplyRowMarks) -> RunScriptPass on
//   pieces of at most kTextLimit units -> FillTemplate (the template's bytes
//   with the filled cells written over them), one template after another
//   until every triple has a cell -> the documents
//
// The pieces are passed as the documents need them, so the work and the
// memory of a run follow the text its documents hold: a text longer than
// the most documents a run writes is passed only a little beyond the last
// document's end, and the rest is reported as not taken (text_used).
//
// Progress: Phase::kScript, then Phase::kFill, then Phase::kAssemble.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "engine/document_assembly.h"
#include "engine/indexed_template.h"
#include "engine/known_characters.h"
#include "engine/progress.h"
#include "engine/reading_doubts.h"
#include "engine/script.h"
#include "engine/template_fill.h"
#include "engine/template_layout.h"

namespace glossa {

inline constexpr std::size_t kTextLimit = 4700;  // UTF-16 units one script pass takes
// The most documents one run writes (poem.pm6 to poem-999.pm6): 1.5 million
// characters in the shipped template, and a bound on what a tiny template
// makes of a long text.
inline constexpr std::size_t kMostDocuments = 999;

// A section of the script would make the working text of a piece longer
// than kWorkingTextLimit: section count() of the script, whose marker is on
// line(), against limit() units; the run was stopped there.
extern const ErrorKind kWorkingTextTooLong;
// None of the text's count() characters reached a cell; character() is the
// first of them.
extern const ErrorKind kNothingPlaced;

struct AnnotateOptions {
  // A line break of the text starts a new row (where the template's rows are
  // known); false: the text runs on, and only the marks start rows.
  bool line_breaks = true;
  std::u16string row_mark;      // 换行控制标志: starts a new row and is not placed
  std::u16string row_end_mark;  // 辅助换行标志: is placed, then a new row starts
  // One document only: the text cut to kTextLimit units, and what has no
  // cell left out. Otherwise the whole text, in as many documents as it
  // takes, up to `most_documents`: what the last has no cell for is left out.
  bool single_document = false;
  std::size_t most_documents = kMostDocuments;
  // Characters the pupils know (engine/known_characters.h): their cells
  // keep the character and leave the pinyin blank, but a polyphone's keep
  // it. None: every cell has its pinyin.
  std::shared_ptr<const KnownCharacters> known;
  // The text is marked-up text already (a run's, with a reading corrected):
  // the marks and the pass are skipped, and it is filled as it is.
  bool marked_up = false;
};

struct AnnotateReport {
  std::size_t text_length = 0;  // units of the text given
  // Units the run took: all, at most kTextLimit for one document, or, when
  // the most documents a run writes are full, those passed up to there.
  std::size_t text_used = 0;
  std::size_t sections = 0;             // script sections applied
  bool script_incomplete = false;       // the script ended inside a section (not applied)
  std::size_t script_damaged_line = 0;  // the script's line of its first damaged byte, or 0
  FillCounts counts;         // what the fill placed, dropped and skipped, over all documents
  std::u16string marked_up;  // the text after the pass
  // Row breaks of the text that the template could not keep: its rows are
  // not known, so the text ran on.
  std::size_t row_breaks_ignored = 0;
  // The text filled the most documents a run writes; what had no cell in the
  // last is counted as dropped.
  bool document_limit_reached = false;
  std::size_t documents = 0;  // the documents the run made
  // The placed characters read by their doubtful one-character default, in
  // text order (engine/reading_doubts.h).
  std::vector<ReadingDoubt> doubts;
};

struct AnnotatedDocuments {
  DocumentSeries documents;  // at least one
  AnnotateReport report;
};

// Annotates `text` with `script` into the template `template_bytes` laid out
// as `layout`, in as many documents as it takes (or one, see
// AnnotateOptions). Fails with kNoText for an empty text, as IndexTemplate
// does (kTooShort, role kTemplate, for a template shorter than the layout
// needs),
// kWorkingTextTooLong (role kScript) when a section would make the working
// text of a piece longer than kWorkingTextLimit, and kNothingPlaced when not
// one character reached a cell (the script gave none a triple, none can be
// set, or the template has no free cell): a document of empty cells is no
// result.
Result<AnnotatedDocuments> AnnotateDocuments(const Script& script, std::string_view template_bytes,
                                             const TemplateLayout& layout, std::u16string_view text,
                                             const AnnotateOptions& options, Progress* progress);

// The same with the template's placeholders already found (IndexTemplate), as
// the runs of a batch or a session share them; the documents hold a copy of
// its bytes.
Result<AnnotatedDocuments> AnnotateDocuments(const Script& script, const IndexedTemplate& indexed,
                                             const TemplateLayout& layout, std::u16string_view text,
                                             const AnnotateOptions& options, Progress* progress);

// The same with the template held by the caller and the run's documents
// alike, so that the runs of a batch or a session share its bytes: the series
// holds `indexed` (not null) instead of a copy of its bytes.
Result<AnnotatedDocuments> AnnotateDocuments(const Script& script,
                                             std::shared_ptr<const IndexedTemplate> indexed,
                                             const TemplateLayout& layout, std::u16string_view text,
                                             const AnnotateOptions& options, Progress* progress);

struct AnnotatedDocument {
  std::string bytes;  // the document, as long as the template
  AnnotateReport report;
};

// One document of the first kTextLimit units of `text`, which runs on from
// cell to cell whatever its line breaks: AnnotateDocuments with
// single_document and no line breaks or marks.
Result<AnnotatedDocument> AnnotateBytes(const Script& script, std::string_view template_bytes,
                                        const TemplateLayout& layout, std::u16string_view text,
                                        Progress* progress);
Result<AnnotatedDocument> AnnotateBytes(const Script& script, const IndexedTemplate& indexed,
                                        const TemplateLayout& layout, std::u16string_view text,
                                        Progress* progress);

// The text `text` after the marks and the pass alone, as --markup shows it:
// the report's text fields, sections and marked_up; no fill. Fails with
// kWorkingTextTooLong as AnnotateDocuments does.
Result<AnnotateReport> MarkUp(const Script& script, std::u16string_view text,
                              const AnnotateOptions& options = {});

// The pieces `text` is passed through the script in, each at most `limit`
// units, together exactly `text`. A piece ends after the last row break (a
// line break or kRowBreak) in the second half of its room, or else after
// the last punctuation or space there, so that words stay whole, or else at
// the limit, but never between the halves of a surrogate pair or of CR LF.
std::vector<std::u16string_view> PassPieces(std::u16string_view text,
                                            std::size_t limit = kTextLimit);

}  // namespace glossa

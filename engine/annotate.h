// The annotate operation: one user's text, a script and a template in, the
// document's bytes and a report of what happened out, all in memory. The
// callers read the files and write the document themselves (one atomic
// write), so a run leaves nothing behind but the document it was asked for.
//
//   text cut to kTextLimit -> RunScriptPass -> FillTemplate -> encode as GBK
//   -> SpliceDocument
//
// Progress: Phase::kScript, then Phase::kFill, then Phase::kAssemble.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/progress.h"
#include "engine/script.h"
#include "engine/template_fill.h"
#include "engine/template_layout.h"

namespace glossa {

inline constexpr std::size_t kTextLimit = 4700;  // UTF-16 units of the text a run takes

struct AnnotateReport {
  std::size_t text_length = 0;     // units of the text given
  std::size_t text_used = 0;       // units the run took: at most kTextLimit
  std::size_t sections = 0;        // script sections applied
  bool script_incomplete = false;  // the script ended inside a section (not applied)
  FillCounts counts;               // what the fill placed, dropped and skipped
  std::u16string marked_up;        // the text after the pass
};

struct AnnotatedDocument {
  std::string bytes;  // the document, as long as the template
  AnnotateReport report;
};

// Annotates `text` with `script` into the template `template_bytes` laid out
// as `layout`. Fails with kNoText for an empty text, kTooShort (role
// kTemplate) for a template shorter than the layout needs,
// kWorkingTextTooLong (role kScript) when a section would make the working
// text longer than kWorkingTextLimit, and kNothingPlaced when not one
// character reached a cell (the script gave none a triple, none can be set,
// or the template has no free cell): a document of empty cells is no result.
Result<AnnotatedDocument> AnnotateBytes(const Script& script, std::string_view template_bytes,
                                        const TemplateLayout& layout, std::u16string_view text,
                                        Progress* progress);

// The text `text` after the pass alone, as --markup shows it: the report's
// text fields, sections and marked_up; no fill. Fails with
// kWorkingTextTooLong as AnnotateBytes does.
Result<AnnotateReport> MarkUp(const Script& script, std::u16string_view text);

}  // namespace glossa

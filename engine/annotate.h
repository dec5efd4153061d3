// The annotate operation: one request from the user's text to the written
// document, as the window and the command line run it.
//
//   text cut to kTextLimit -> RunScriptPass -> FillTemplate -> WriteTextImage
//   -> SpliceDocument -> text image removed -> WriteDocument
//
// Progress on a bar of maximum 100000: +1 per script section, the fill's step
// per triple, 80000 after the fill, +10000 after the splice, the maximum once
// the document is written. Values are held within the bar's range.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "base/status.h"
#include "engine/progress.h"
#include "engine/template_fill.h"

namespace glossa {

inline constexpr std::size_t kTextLimit = 4700;  // UTF-16 units of the box text
inline constexpr float kProgressMaximum = 100000.0f;

struct AnnotateRequest {
  std::u16string text;                    // the whole text of the box; must not be empty
  std::filesystem::path script_path;      // replacement script
  std::filesystem::path template_path;    // template document
  std::filesystem::path text_image_path;  // temporary text image, removed by the run
  std::filesystem::path output_path;      // the document to write
};

struct AnnotateReport {
  std::filesystem::path output_path;
  std::size_t sections = 0;        // script sections applied
  bool script_incomplete = false;  // the script ended inside a section (not applied)
  FillCounts counts;               // what the fill placed, dropped and skipped
  std::u16string marked_up;        // the text after the pass
};

// The last assembled document, kept for Save As. Empty until a run succeeds;
// a failed run leaves it as it was.
struct DocumentStore {
  std::string DocumentBytes;
  bool empty() const { return DocumentBytes.empty(); }
};

// Runs one request. On success the document is written to
// request.output_path and kept in `store`; on failure nothing is written, the
// text image is gone, `store` keeps the previous document and the error names
// the file or the cause.
Result<AnnotateReport> Annotate(const AnnotateRequest& request, ProgressBar& bar,
                                DocumentStore& store);

}  // namespace glossa

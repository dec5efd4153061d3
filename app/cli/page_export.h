// The command line's exports of pages: --pdf and --html of the documents a
// run made, or of existing documents with --render.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/status.h"
#include "render/pdf_module.h"

namespace glossa::cli {

// Where the exports of one run go; an empty path is not written.
struct ExportTargets {
  std::filesystem::path pdf;
  std::filesystem::path html;
  bool empty() const { return pdf.empty() && html.empty(); }
};

// The exports in memory: the bytes of each target.
struct RenderedExports {
  std::string pdf;
  std::string html;
  std::size_t pages = 0;
};

// The PDF export module of the program in `program_dir`, loaded when a run
// first paints a PDF and kept for the rest of the run; a failure to load it
// stays and fails every PDF of the run alike.
class PdfModuleOnDemand {
 public:
  explicit PdfModuleOnDemand(std::filesystem::path program_dir)
      : program_dir_(std::move(program_dir)) {}
  Result<const render::PdfModule*> Get();

 private:
  std::filesystem::path program_dir_;
  std::optional<Result<render::PdfModule>> module_;
};

// Renders the pages of `documents` (whole .pm6 files, in order) for each
// target, titled `title`, the PDF with `pdf`'s module; nothing is written.
// Fails when a document cannot be read or laid out, naming it by `names`
// (one for each document), or when the PDF cannot be painted or its module
// not loaded.
Result<RenderedExports> RenderExports(const std::vector<std::string_view>& documents,
                                      const std::vector<std::string>& names,
                                      const ExportTargets& targets, std::string_view title,
                                      PdfModuleOnDemand& pdf);

// Writes the rendered exports to their targets, each atomically.
Status WriteExports(const RenderedExports& exports, const ExportTargets& targets);

}  // namespace glossa::cli

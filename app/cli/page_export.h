// The command line's exports of pages: --pdf and --html of the documents a
// run made, or of existing documents with --render.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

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

// Renders the pages of `documents` (whole .pm6 files, in order) for each
// target, titled `title`; nothing is written. Fails when a document cannot be
// read or laid out, naming it by `names` (one for each document), or when no
// PDF can be painted. A PDF needs a QGuiApplication: when the process has
// none, one is made on the offscreen platform.
Result<RenderedExports> RenderExports(const std::vector<std::string_view>& documents,
                                      const std::vector<std::string>& names,
                                      const ExportTargets& targets, std::string_view title);

// Writes the rendered exports to their targets, each atomically.
Status WriteExports(const RenderedExports& exports, const ExportTargets& targets);

}  // namespace glossa::cli

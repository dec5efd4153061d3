// The command line's exports of pages: --pdf and --html of the documents a
// run made, or of existing documents with --render.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

class QGuiApplication;

namespace glossa::cli {

// A QGuiApplication on the offscreen platform while it lives, when the
// process has no application yet: painting a PDF needs one for its fonts.
// Qt's own notes (the offscreen platform's on a missing runtime folder and
// the like) are not the command line's messages; only its critical ones
// reach stderr meanwhile.
class OffscreenGui {
 public:
  OffscreenGui();
  ~OffscreenGui();
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  int argc_ = 3;
  char* argv_[4];
  std::unique_ptr<QGuiApplication> application_;
};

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
// PDF can be painted, which needs a QGuiApplication (see OffscreenGui).
Result<RenderedExports> RenderExports(const std::vector<std::string_view>& documents,
                                      const std::vector<std::string>& names,
                                      const ExportTargets& targets, std::string_view title);

// Writes the rendered exports to their targets, each atomically.
Status WriteExports(const RenderedExports& exports, const ExportTargets& targets);

}  // namespace glossa::cli

// The PDF painter of a program without a window: the PDF export module
// (render/pdf_module.h), loaded when a run first paints a PDF and kept for
// the rest of the process, so that runs that paint none load no Qt library.
// A failure to load it stays and fails every PDF of the process alike.
#pragma once

#include <filesystem>

#include "job/exporters.h"

namespace glossa::job {

// A painter that loads the module of the program in `program_dir` on its
// first use.
PdfPainter PdfPainterFromModule(const std::filesystem::path& program_dir);

}  // namespace glossa::job

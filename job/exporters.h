// The exports of a run's pages: one table, one row a format. A row names the
// format, its file extension, the command line's option, the preview's
// caption and file filter, and the function that turns the documents' cells
// into the export's bytes. The command line's options and --help, the
// preview's menu and the checks of the targets all come from this table, so
// that a new format is one source file of its own (render/) and one row here.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "render/cell_pages.h"

namespace glossa::job {

// Paints the pages of `documents` as a PDF file titled `title`. The window
// paints in its own process (render/page_painter.h); the command line loads
// the PDF module for it (job/pdf_painter.h). Empty: no PDF can be made.
using PdfPainter = std::function<Result<std::string>(
    const std::vector<render::CellPages>& documents, std::string_view title)>;

// What an exporter needs besides the cells.
struct ExportContext {
  std::string_view title;  // the text's name: the export's title
  const PdfPainter* pdf = nullptr;
};

struct Exporter {
  std::string_view name;       // "pdf": the row's key
  std::string_view extension;  // ".pdf"
  std::string_view option;     // "--pdf": the command line's option
  std::string_view help;       // the option's line in --help (English)
  const char* caption;         // "导出 PDF...": the preview's command (a source text for tr())
  const char* file_filter;     // "PDF 文件(*.pdf)": the file dialog's filter (for tr())
  // The export's bytes for the pages of `documents`, each read from a whole
  // document (render::ReadCellPages), in order. Fails when the format cannot
  // be written (the PDF without a painter, say).
  Result<std::string> (*render)(const std::vector<render::CellPages>& documents,
                                const ExportContext& context);
};

// Every exporter, in the order the command line's help and the preview's menu
// list them.
std::span<const Exporter> Exporters();

// The exporter named `name` ("pdf", "html"), or null.
const Exporter* FindExporter(std::string_view name);

}  // namespace glossa::job

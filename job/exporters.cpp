/*
 * Holds the table of export formats and the functions its rows point to. A caller picks a row
 * through Exporters or FindExporter and calls its render function with the pages and an
 * ExportContext. HTML, Word and ODT go straight to the render library, while PDF depends on a
 * painter that the context brings along.
 */
#include "job/exporters.h"

#include <array>

#include "render/document_exports.h"
#include "render/html_pages.h"

// The captions and filters are the source texts of the window's
// translations, in the preview's context; lupdate finds them by this name.
// The table itself stays plain C++.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace glossa::job {
namespace {

Result<std::string> ExportPdf(const std::vector<render::CellPages>& documents,
                              const ExportContext& context) {
  // Both a null pointer and an empty function mean that there is no painter; calling an empty
  // std::function would throw.
  if (context.pdf == nullptr || !*context.pdf) {
    return Status::InvalidData("this program cannot paint a PDF");
  }
  Result<std::string> painted = (*context.pdf)(documents, context.title);
  if (!painted.ok()) {
    return Status::InvalidData("cannot write the PDF: " + painted.status().message());
  }
  return painted;
}

Result<std::string> ExportHtml(const std::vector<render::CellPages>& documents,
                               const ExportContext& context) {
  return render::PagesAsHtml(documents, context.title);
}

Result<std::string> ExportDocx(const std::vector<render::CellPages>& documents,
                               const ExportContext& context) {
  return render::PagesAsDocx(documents, context.title);
}

Result<std::string> ExportOdt(const std::vector<render::CellPages>& documents,
                              const ExportContext& context) {
  return render::PagesAsOdt(documents, context.title);
}

// The order of the rows is the order in which Exporters hands them out. The macro leaves the
// captions and filters as they are, so whoever shows them has to translate them.
constexpr std::array kExporters = {
    Exporter{"pdf", ".pdf", "--pdf", "write the pages as PDF (vector, fonts embedded)",
             QT_TRANSLATE_NOOP("glossa::PreviewWindow", "导出 PDF..."),
             QT_TRANSLATE_NOOP("glossa::PreviewWindow", "PDF 文件(*.pdf)"), &ExportPdf},
    Exporter{"html", ".html", "--html",
             "write the pages as one HTML file (ruby over each character)",
             QT_TRANSLATE_NOOP("glossa::PreviewWindow", "导出 HTML..."),
             QT_TRANSLATE_NOOP("glossa::PreviewWindow", "HTML 文件(*.html)"), &ExportHtml},
    Exporter{"docx", ".docx", "--docx",
             "write the pages as a Word document (ruby over each character)",
             QT_TRANSLATE_NOOP("glossa::PreviewWindow", "导出 Word..."),
             QT_TRANSLATE_NOOP("glossa::PreviewWindow", "Word 文档(*.docx)"), &ExportDocx},
    Exporter{"odt", ".odt", "--odt",
             "write the pages as an OpenDocument text (ruby over each character)",
             QT_TRANSLATE_NOOP("glossa::PreviewWindow", "导出 ODT..."),
             QT_TRANSLATE_NOOP("glossa::PreviewWindow", "OpenDocument 文本(*.odt)"), &ExportOdt},
};

}  // namespace

// The span views a constant table that lives as long as the program, so pointers to its rows may
// be kept, as export targets do.
std::span<const Exporter> Exporters() { return kExporters; }

const Exporter* FindExporter(std::string_view name) {
  for (const Exporter& exporter : kExporters) {
    // The match is exact: "pdf" finds a row, while "PDF" or ".pdf" gives null.
    if (exporter.name == name) return &exporter;
  }
  return nullptr;
}

}  // namespace glossa::job

#include "job/exporters.h"

#include <array>

#include "render/html_pages.h"

namespace glossa::job {
namespace {

Result<std::string> ExportPdf(const std::vector<render::CellPages>& documents,
                              const ExportContext& context) {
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

constexpr std::array kExporters = {
    Exporter{"pdf", ".pdf", "--pdf", "write the pages as PDF (vector, fonts embedded)",
             "导出 PDF...", "PDF 文件(*.pdf)", &ExportPdf},
    Exporter{"html", ".html", "--html",
             "write the pages as one HTML file (ruby over each character)", "导出 HTML...",
             "HTML 文件(*.html)", &ExportHtml},
};

}  // namespace

std::span<const Exporter> Exporters() { return kExporters; }

const Exporter* FindExporter(std::string_view name) {
  for (const Exporter& exporter : kExporters) {
    if (exporter.name == name) return &exporter;
  }
  return nullptr;
}

}  // namespace glossa::job

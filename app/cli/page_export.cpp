/*
 * Turns finished documents into PDF and HTML bytes, and puts them on disk in a separate step.
 * RenderExports reads all documents into pages before it paints, and both formats are made from
 * those same pages. WriteExports needs the targets the rendering had, since an empty target means
 * its bytes were never made.
 */
#include "app/cli/page_export.h"

#include "base/file_io.h"
#include "render/cell_pages.h"
#include "render/html_pages.h"

namespace glossa::cli {

Result<const render::PdfModule*> PdfModuleOnDemand::Get() {
  // The Result is kept even when loading failed, so Load runs at most once; the pointer handed out
  // points into module_ and lasts no longer than this object.
  if (!module_) module_.emplace(render::PdfModule::Load(program_dir_));
  if (!module_->ok()) return module_->status();
  return &module_->value();
}

Result<RenderedExports> RenderExports(const std::vector<std::string_view>& documents,
                                      const std::vector<std::string>& names,
                                      const ExportTargets& targets, std::string_view title,
                                      PdfModuleOnDemand& pdf) {
  std::vector<render::CellPages> pages;
  RenderedExports out;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    Result<render::CellPages> read = render::ReadCellPages(documents[i]);
    if (!read.ok()) {
      return Status::InvalidData("cannot render " + names.at(i) + ": " + read.status().message());
    }
    out.pages += render::PagesWithText(read.value());
    pages.push_back(std::move(read).value());
  }
  if (!targets.html.empty()) out.html = render::PagesAsHtml(pages, title);
  // The module is asked for only here, so a run that exports HTML alone does not need it.
  if (!targets.pdf.empty()) {
    Result<const render::PdfModule*> module = pdf.Get();
    if (!module.ok()) return module.status();
    Result<std::string> painted = module.value()->PagesAsPdf(pages, title);
    if (!painted.ok()) {
      return Status::InvalidData("cannot write the PDF: " + painted.status().message());
    }
    out.pdf = std::move(painted).value();
  }
  return out;
}

Status WriteExports(const RenderedExports& exports, const ExportTargets& targets) {
  if (!targets.pdf.empty()) {
    if (Status written = WriteFileAtomically(targets.pdf, exports.pdf); !written.ok()) {
      return written;
    }
  }
  if (!targets.html.empty()) return WriteFileAtomically(targets.html, exports.html);
  return Status::Ok();
}

}  // namespace glossa::cli

/*
 * Defers loading the PDF module to the painter's first call and keeps the outcome, module or
 * error, in a slot that copies of the closure share.
 */
#include "job/pdf_painter.h"

#include <memory>
#include <optional>

#include "render/pdf_module.h"

namespace glossa::job {

PdfPainter PdfPainterFromModule(const std::filesystem::path& program_dir) {
  auto module = std::make_shared<std::optional<Result<render::PdfModule>>>();
  return [module, program_dir](const std::vector<render::CellPages>& documents,
                               std::string_view title) -> Result<std::string> {
    // A failed load fills the slot too, so it is not tried again.
    if (!*module) module->emplace(render::PdfModule::Load(program_dir));
    if (!(*module)->ok()) return (*module)->status();
    return (*module)->value().PagesAsPdf(documents, title);
  };
}

}  // namespace glossa::job

/*
 * Turns a shared library on disk into an object that paints PDFs. Load walks the candidate paths,
 * resolves the entry symbol, checks the table it returns and opens the application; PagesAsPdf
 * then calls through that table, and the destructor closes what Load opened. A moved-from object
 * has no table left, so it may only be destroyed.
 */
#include "render/pdf_module.h"

#include <dlfcn.h>

#include <system_error>

namespace glossa::render {
namespace fs = std::filesystem;

std::vector<fs::path> PdfModuleCandidates(const fs::path& program_dir) {
  return {program_dir / kPdfModuleFile,
          program_dir.parent_path() / GLOSSA_MODULE_DIR / kPdfModuleFile};
}

Result<PdfModule> PdfModule::Load(const fs::path& program_dir) {
  const std::vector<fs::path> candidates = PdfModuleCandidates(program_dir);
  for (const fs::path& path : candidates) {
    std::error_code ec;
    // With the error_code overload a path that cannot be examined counts as absent instead of
    // throwing.
    if (!fs::is_regular_file(path, ec)) continue;
    // Kept loaded to the end of the process: Qt's libraries are not made to
    // be unloaded.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The first file that exists decides: if it fails to load, the next candidate is not tried.
    if (handle == nullptr) {
      const char* why = ::dlerror();
      return Status::InvalidData("cannot load the PDF export " + path.string() + ": " +
                                 (why != nullptr ? why : "unknown error"));
    }
    using Entry = const PdfModuleTable* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, kPdfModuleEntry));
    const PdfModuleTable* table = entry != nullptr ? entry() : nullptr;
    // The version is compared before any function pointer of the table is used.
    if (table == nullptr || table->version != kPdfModuleVersion) {
      return Status::InvalidData(path.string() + " is not the PDF export of this version");
    }
    return PdfModule(table, table->open_gui());
  }
  return Status::InvalidData("the PDF export is not installed: no " + candidates.front().string() +
                             " nor " + candidates.back().lexically_normal().string());
}

PdfModule::PdfModule(PdfModule&& other) noexcept : table_(other.table_), gui_(other.gui_) {
  // Cleared so that the source's destructor does not close the application this object now holds.
  other.gui_ = nullptr;
  other.table_ = nullptr;
}

PdfModule::~PdfModule() {
  if (table_ != nullptr && gui_ != nullptr) table_->close_gui(gui_);
}

Result<std::string> PdfModule::PagesAsPdf(const std::vector<CellPages>& documents,
                                          std::string_view title) const {
  return table_->pages_as_pdf(documents, title);
}

}  // namespace glossa::render

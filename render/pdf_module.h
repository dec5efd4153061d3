// The PDF export as a module of its own (glossa-pdf.so), which a program
// without a window loads only when it writes a PDF. Painting a PDF needs Qt
// Gui (page_painter.h); linked into the command line, Qt's libraries were
// loaded by every run, where most runs paint nothing: their loading took
// about a third of a run's time and half its memory.
//
// The module is looked for beside the program (a build tree), then in
// lib/glossa of the program's prefix (installed): nowhere else, and never
// where a user's environment points.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "render/cell_pages.h"

namespace glossa::render {

inline constexpr char kPdfModuleFile[] = "glossa-pdf.so";

// What the module gives: its version (kPdfModuleVersionSymbol, an extern
// "C" const int), read before any of its code is called, and its entry point
// (kPdfModuleEntry, extern "C"), which returns a pointer to a PdfModuleTable
// of its version.
inline constexpr char kPdfModuleVersionSymbol[] = "GlossaPdfModuleVersion";
inline constexpr char kPdfModuleEntry[] = "GlossaPdfModuleTable";
inline constexpr int kPdfModuleVersion = 1;
struct PdfModuleTable {
  int version;
  // A QGuiApplication on the offscreen platform for the caller's run, when
  // the process has none; null when it has one. Qt's own notes stay off
  // stderr meanwhile, but for its critical ones.
  void* (*open_gui)();
  void (*close_gui)(void* gui);
  // PagesAsPdf (page_painter.h).
  Result<std::string> (*pages_as_pdf)(const std::vector<CellPages>& documents,
                                      std::string_view title);
};

// The places the module is looked for, in order, for a program in
// `program_dir`.
std::vector<std::filesystem::path> PdfModuleCandidates(const std::filesystem::path& program_dir);

// The module loaded, with its application open while this lives.
class PdfModule {
 public:
  // Loads the first candidate that exists. Fails with kInvalidData, saying
  // where it looked, when there is none; saying why when it is damaged (no
  // ELF shared object of this machine, or cut short: a part it maps lies
  // past its end, which, mapped, would end the process with SIGBUS when
  // touched), when it cannot be loaded, or when it is not a module of this
  // version. The file is checked before it is loaded.
  static Result<PdfModule> Load(const std::filesystem::path& program_dir);
  PdfModule(PdfModule&& other) noexcept;
  PdfModule& operator=(PdfModule&&) = delete;
  PdfModule(const PdfModule&) = delete;
  ~PdfModule();

  Result<std::string> PagesAsPdf(const std::vector<CellPages>& documents,
                                 std::string_view title) const;

 private:
  PdfModule(const PdfModuleTable* table, void* gui) : table_(table), gui_(gui) {}
  const PdfModuleTable* table_;
  void* gui_;
};

}  // namespace glossa::render

// Loading the PDF export module: the built module loads; a module cut short,
// a file that is no module, a library of another kind and a missing module
// are each a one-line error, and never a crash (a module cut short and
// mapped used to end the run with SIGBUS).
#include "render/pdf_module.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_dir.h"

namespace glossa::render {
namespace {

namespace fs = std::filesystem;

std::string BuiltModule() { return glossa::testing::ReadBytes(GLOSSA_PDF_MODULE); }

// A library that is no PDF export: the libzip the renderer is linked with.
std::string OtherLibrary() { return glossa::testing::ReadBytes(GLOSSA_OTHER_LIBRARY); }

TEST(PdfModule, TheBuiltModuleLoads) {
  glossa::testing::ScratchDir dir;
  glossa::testing::WriteBytes(dir / kPdfModuleFile, BuiltModule());
  Result<PdfModule> module = PdfModule::Load(dir.path());
  EXPECT_TRUE(module.ok()) << module.status().message();
}

TEST(PdfModule, AMissingOrDamagedModuleIsAOneLineError) {
  const std::string module = BuiltModule();
  ASSERT_GT(module.size(), 128u * 1024);
  const struct {
    const char* what;
    std::string bytes;  // none: no module at all
    const char* says;
    bool present = true;
  } cases[] = {
      {"cut in its code", module.substr(0, 64 * 1024), "damaged"},
      {"cut in its debugging data", module.substr(0, module.size() / 2), "damaged"},
      {"cut in its program headers", module.substr(0, 100), "damaged"},
      {"its header alone", module.substr(0, 64), "damaged"},
      {"empty", "", "damaged"},
      {"no ELF file", "#!/bin/sh\necho not a library\n" + std::string(4096, '#'), "damaged"},
      {"another library", OtherLibrary(), "not the PDF export of this version"},
      {"missing", "", "not installed", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    glossa::testing::ScratchDir dir;
    if (c.present) glossa::testing::WriteBytes(dir / kPdfModuleFile, c.bytes);
    Result<PdfModule> loaded = PdfModule::Load(dir.path());
    ASSERT_FALSE(loaded.ok());
    const std::string message = loaded.status().message();
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace glossa::render

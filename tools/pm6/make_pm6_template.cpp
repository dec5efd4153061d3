// Writes the template document data/RUBETA.PRO.
//
// Usage: make_pm6_template OUTPUT
//
// The bytes go to OUTPUT.tmp first, which is then renamed over OUTPUT, so a
// failed run leaves the previous template in place.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "pm6/template_design.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pm6_template OUTPUT\n");
    return 2;
  }
  glossa::Result<std::string> bytes = glossa::pm6::BuildTemplate();
  if (!bytes.ok()) {
    std::fprintf(stderr, "make_pm6_template: %s\n", bytes.status().message().c_str());
    return 1;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::path tmp = out;
  tmp += ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    file.close();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(tmp, ignored);
      std::fprintf(stderr, "make_pm6_template: cannot write %s\n", tmp.string().c_str());
      return 1;
    }
  }
  std::error_code err;
  std::filesystem::rename(tmp, out, err);
  if (err) {
    std::filesystem::remove(tmp, err);
    std::fprintf(stderr, "make_pm6_template: cannot replace %s\n", out.string().c_str());
    return 1;
  }
  return 0;
}

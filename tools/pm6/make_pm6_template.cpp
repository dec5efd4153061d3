// Writes the template document data/RUBETA.PRO.
//
// Usage: make_pm6_template OUTPUT
//
// OUTPUT is replaced whole and atomically, so a failed run leaves the previous
// template in place.
#include <cstdio>

#include "base/file_io.h"
#include "engine/template_layout.h"
#include "pm6/template_design.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pm6_template OUTPUT\n");
    return 2;
  }
  glossa::Result<std::string> bytes = glossa::pm6::BuildTemplate(glossa::ShippedLayout());
  if (!bytes.ok()) {
    std::fprintf(stderr, "make_pm6_template: %s\n", bytes.status().message().c_str());
    return 1;
  }
  glossa::Status written = glossa::WriteFileAtomically(argv[1], bytes.value());
  if (!written.ok()) {
    std::fprintf(stderr, "make_pm6_template: %s\n", written.message().c_str());
    return 1;
  }
  return 0;
}

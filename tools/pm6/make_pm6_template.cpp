// Writes a template document from a page design: the shipped ones, or one
// of a user's own.
//
// Usage: make_pm6_template [--large-print | --design FILE] [--columns N] [--rows N]
//                          [--pages N] [--page WIDTHxHEIGHT] [--font FACE]
//                          [--size POINTS] [--pinyin-size POINTS] OUTPUT
//
// Without options it writes data/RUBETA.PRO; --large-print starts from the
// design of data/RUBETA-LARGE.PRO, --design the design of a design file
// (pm6/design_file.h; data/designs/ holds the shipped ones). The other options change the design
// they start from: cells a row, rows a page, the most pages (0: as many as the filled ranges hold),
// the page in twips, the character face (with the GB2312 character set) and its size, and the
// pinyin's size. OUTPUT is replaced whole and atomically, so a failed run leaves the previous
// template in place.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "pm6/design_file.h"
#include "pm6/template_design.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: make_pm6_template [--large-print | --design FILE] [--columns N] [--rows N]\n"
               "                         [--pages N]\n"
               "                         [--page WIDTHxHEIGHT] [--font FACE] [--size POINTS]\n"
               "                         [--pinyin-size POINTS] OUTPUT\n");
  return 2;
}

// A whole number from 0 to `most`, or -1.
long Number(const std::string& text, long most) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  return text.empty() || *end != '\0' || n < 0 || n > most ? -1 : n;
}

// Tenths of a point from "16" or "5.5", or -1.
long Tenths(const std::string& text) {
  char* end = nullptr;
  const double points = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(points > 0 && points <= 999)) return -1;
  return static_cast<long>(points * 10 + 0.5);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  glossa::pm6::PageDesign design = glossa::pm6::StandardDesign();
  // The design to start from comes first, whatever the order of the options.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--large-print") design = glossa::pm6::LargePrintDesign();
    if (args[i] == "--design" && i + 1 < args.size()) {
      glossa::Result<glossa::pm6::NamedDesign> named = glossa::pm6::LoadDesignFile(args[i + 1]);
      if (!named.ok()) {
        std::fprintf(stderr, "make_pm6_template: %s\n", named.status().message().c_str());
        return 1;
      }
      design = named->design;
    }
  }
  std::string output;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--large-print") continue;
    if (a.rfind("--", 0) != 0) {
      if (!output.empty()) return Usage();
      output = a;
      continue;
    }
    if (i + 1 >= args.size()) return Usage();
    const std::string& value = args[++i];
    long n = 0;
    if (a == "--design") {
      continue;  // read above
    } else if (a == "--columns" && (n = Number(value, 999)) > 0) {
      design.columns = static_cast<std::size_t>(n);
    } else if (a == "--rows" && (n = Number(value, 999)) > 0) {
      design.rows = static_cast<std::size_t>(n);
    } else if (a == "--pages" && (n = Number(value, 999)) >= 0) {
      design.pages = static_cast<std::size_t>(n);
    } else if (a == "--font" && !value.empty()) {
      design.character_font = value;
    } else if (a == "--size" && (n = Tenths(value)) > 0) {
      design.character_size = static_cast<std::uint16_t>(n);
    } else if (a == "--pinyin-size" && (n = Tenths(value)) > 0) {
      design.pinyin_size = static_cast<std::uint16_t>(n);
    } else if (a == "--page" && value.find('x') != std::string::npos) {
      const long width = Number(value.substr(0, value.find('x')), 32767);
      const long height = Number(value.substr(value.find('x') + 1), 32767);
      if (width <= 0 || height <= 0) return Usage();
      design.page_width = static_cast<std::int16_t>(width);
      design.page_height = static_cast<std::int16_t>(height);
    } else {
      return Usage();
    }
  }
  if (output.empty()) return Usage();
  glossa::Result<std::string> bytes = glossa::pm6::BuildTemplate(design);
  if (!bytes.ok()) {
    std::fprintf(stderr, "make_pm6_template: %s\n", bytes.status().message().c_str());
    return 1;
  }
  glossa::Status written = glossa::WriteFileAtomically(output, bytes.value());
  if (!written.ok()) {
    std::fprintf(stderr, "make_pm6_template: %s\n", written.message().c_str());
    return 1;
  }
  return 0;
}

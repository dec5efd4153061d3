/*
 * Builds the standard template in memory once, makes filled documents from it through the engine,
 * and reads cells back with the pm6 reader. If the build fails, the first call reports it and
 * later calls get the same empty string without a report.
 */
#include "tests/pm6/pm6_fixtures.h"

#include <gtest/gtest.h>

#include "engine/template_fill.h"
#include "engine/template_layout.h"
#include "pm6/template_design.h"

namespace glossa::pm6_test {

const std::string& TemplateBytes() {
  static const std::string bytes = [] {
    Result<std::string> built = pm6::BuildTemplate(pm6::StandardDesign());
    EXPECT_TRUE(built.ok()) << built.status().message();
    return built.ok() ? built.value() : std::string();
  }();
  return bytes;
}

std::string FilledDocument(std::u16string_view marked_up) {
  const std::string& tmpl = TemplateBytes();
  return FillTemplate(marked_up, tmpl, ShippedLayout(), FindPlaceholders(tmpl, ShippedLayout()),
                      nullptr)
      .document;
}

// Characters past the end of `pinyin` get an empty [C] part: u"中文" with {"zhong"} gives
// [F]中[C]zhong[HK][F]文[C][HK].
std::u16string MarkUp(std::u16string_view characters, const std::vector<std::string>& pinyin) {
  std::u16string out;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    out += u"[F]";
    out += characters[i];
    out += u"[C]";
    if (i < pinyin.size())
      for (char c : pinyin[i]) out += static_cast<char16_t>(c);
    out += u"[HK]";
  }
  return out;
}

std::vector<pm6::Cell> CellsOf(const std::string& file) {
  Result<pm6::Document> doc = pm6::ReadDocument(file);
  EXPECT_TRUE(doc.ok()) << doc.status().message();
  if (!doc.ok()) return {};
  Result<pm6::DocumentCells> cells = pm6::LayOutCells(doc.value());
  EXPECT_TRUE(cells.ok()) << cells.status().message();
  return cells.ok() ? cells->cells : std::vector<pm6::Cell>();
}

}  // namespace glossa::pm6_test

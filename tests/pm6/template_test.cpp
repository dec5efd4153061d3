// The shipped template: the generator reproduces it, and its placeholders
// sit where the layout says and the fill and the splice need them, and
// nowhere else.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/gbk_codec.h"
#include "engine/template_layout.h"
#include "pm6/document.h"
#include "pm6/template_design.h"
#include "tests/pm6/pm6_fixtures.h"

namespace glossa {
namespace {

using pm6_test::TemplateBytes;

TEST(Template, GeneratorReproducesTheShippedFile) {
  Result<std::string> shipped = ReadFileBytes(std::string(GLOSSA_SOURCE_DATA_DIR) + "/RUBETA.PRO");
  ASSERT_TRUE(shipped.ok()) << shipped.status().message();
  ASSERT_EQ(shipped->size(), TemplateBytes().size());
  EXPECT_TRUE(shipped.value() == TemplateBytes()) << "run make_pm6_template data/RUBETA.PRO";
}

TEST(Template, PlaceholdersFillExactlyTheFilledRanges) {
  const TemplateLayout& layout = ShippedLayout();
  const std::string& t = TemplateBytes();
  ASSERT_GE(t.size(), layout.MinimumTemplateSize());
  ASSERT_EQ(layout.filled_ranges.size(), 2u);
  const PlaceholderOffsets found = FindPlaceholders(t, layout);
  ASSERT_EQ(found.characters.size(), layout.character_cells.size());
  ASSERT_EQ(found.pinyin.size(), layout.pinyin_cells.size());
  for (std::size_t k = 0; k < found.characters.size(); ++k) {
    ASSERT_EQ(found.characters[k], layout.character_cells[k]) << "character cell " << k;
    ASSERT_EQ(found.pinyin[k], layout.pinyin_cells[k]) << "pinyin " << k;
  }
  // The character cells are the whole of the first range.
  const ByteRange& chars = layout.filled_ranges[0];
  EXPECT_EQ(layout.character_cells[0], chars.first);
  EXPECT_EQ(layout.character_cells.back() + layout.character_placeholder.size(), chars.end);
  // The second holds the pinyin placeholders and zero bytes only; the last
  // placeholder ends inside it.
  const ByteRange& pinyin = layout.filled_ranges[1];
  const std::size_t size = layout.pinyin_placeholder.size();
  std::string rest = t.substr(pinyin.first, pinyin.size());
  for (std::size_t at : found.pinyin) {
    ASSERT_LE(at + size, pinyin.end);
    rest.replace(at - pinyin.first, size, size, '\0');
  }
  EXPECT_EQ(rest.find_first_not_of('\0'), std::string::npos);
  // Nothing just before the first range can pair with its first byte.
  EXPECT_EQ(t[chars.first - 1], '\0');
}

TEST(Template, FontsAndPagesAsDesigned) {
  Result<pm6::Document> doc = pm6::ReadDocument(TemplateBytes());
  ASSERT_TRUE(doc.ok()) << doc.status().message();
  ASSERT_EQ(doc->fonts.size(), 2u);
  EXPECT_EQ(doc->fonts[0].name, pm6::kCharacterFontName);
  EXPECT_EQ(doc->fonts[0].charset, pm6::kCharsetGb2312);
  EXPECT_EQ(doc->fonts[1].name, pm6::kPinyinFontName);
  EXPECT_EQ(doc->page_count, 4u);
  EXPECT_EQ(doc->page_width, 11906);
  EXPECT_EQ(doc->page_height, 16838);
  EXPECT_EQ(doc->version, pm6::kVersion60);
  EXPECT_TRUE(doc->warnings.empty());
  for (const pm6::Frame& f : doc->frames) {
    EXPECT_GE(f.box.left, -doc->page_width / 2);
    EXPECT_LE(f.box.right, doc->page_width / 2);
    EXPECT_GE(f.box.top, -doc->page_height / 2);
    EXPECT_LE(f.box.bottom, doc->page_height / 2);
  }
}

// Layouts the design cannot set are refused, not written as broken files.
TEST(Template, RefusesLayoutsItCannotSet) {
  struct Case {
    const char* name;
    void (*change)(TemplateLayout&);
    const char* says;
  };
  const Case cases[] = {
      {"no rows", [](TemplateLayout& l) { l.row_starts.clear(); }, "no cells, rows or pages"},
      {"cells apart", [](TemplateLayout& l) { l.character_cells[1] += 2; }, "follow each other"},
      {"fewer pinyin", [](TemplateLayout& l) { l.pinyin_cells.pop_back(); }, "pinyin cells"},
      {"rows too wide", [](TemplateLayout& l) { l.row_starts.erase(l.row_starts.begin() + 1); },
       "fit the page"},
      {"cells in the header",
       [](TemplateLayout& l) { l.character_cells[0] = l.pinyin_cells[0] = 100; }, "header"},
  };
  for (const Case& c : cases) {
    TemplateLayout layout = ShippedLayout();
    c.change(layout);
    Result<std::string> built = pm6::BuildTemplate(layout);
    ASSERT_FALSE(built.ok()) << c.name;
    EXPECT_NE(built.status().message().find(c.says), std::string::npos)
        << c.name << ": " << built.status().message();
  }
}

}  // namespace
}  // namespace glossa

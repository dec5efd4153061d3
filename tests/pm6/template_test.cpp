// The shipped template: the generator reproduces it, and its placeholders
// sit where the fill and the splice need them and nowhere else.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/gbk_codec.h"
#include "engine/document_assembly.h"
#include "engine/template_fill.h"
#include "pm6/pm6_reader.h"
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

// Byte offsets of the placeholders as the fill sees them: in the template
// decoded as GBK, "囗" only where its two bytes form one character.
struct Placeholders {
  std::vector<std::size_t> characters, pinyin;
};

Placeholders FindPlaceholders(const std::string& bytes) {
  const std::u16string text = gbk::Decode(bytes);
  const PlaceholderText placeholder = PlaceholdersOf(ShippedLayout());
  Placeholders found;
  std::size_t at = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == placeholder.character) found.characters.push_back(at);
    if (text.compare(i, placeholder.pinyin.size(), placeholder.pinyin) == 0)
      found.pinyin.push_back(at);
    at += gbk::IsEscapedByte(text[i]) ? 1 : static_cast<std::size_t>(gbk::ByteLength(text[i]));
  }
  EXPECT_EQ(at, bytes.size());
  return found;
}

TEST(Template, PlaceholdersFillExactlyTheTwoSplicedRanges) {
  const std::string& t = TemplateBytes();
  const TemplateLayout& layout = ShippedLayout();
  ASSERT_GE(t.size(), layout.MinimumTemplateSize());
  const Placeholders found = FindPlaceholders(t);
  ASSERT_EQ(found.characters.size(), pm6::kCellCount);
  ASSERT_EQ(found.pinyin.size(), pm6::kCellCount);
  for (std::size_t k = 0; k < pm6::kCellCount; ++k) {
    ASSERT_EQ(found.characters[k], pm6::kCharacterRowsAt + 2 * k) << "character cell " << k;
    ASSERT_EQ(found.pinyin[k], pm6::kPinyinCellsAt + pm6::kPinyinCellPitch * k) << "pinyin " << k;
  }
  // The character cells are the whole of the first filled range.
  const ByteRange& chars = layout.filled_ranges[0];
  EXPECT_EQ(pm6::kCharacterRowsAt, chars.first);
  EXPECT_EQ(pm6::kCharacterRowsAt + 2 * pm6::kCellCount, chars.end);
  // The second holds the pinyin placeholders and zero bytes only; the last
  // placeholder ends inside it.
  const ByteRange& pinyin = layout.filled_ranges[1];
  std::string rest = t.substr(pinyin.first, pinyin.end - pinyin.first);
  for (std::size_t at : found.pinyin) {
    const std::size_t record = layout.pinyin_placeholder.size();
    ASSERT_LE(at + record, pinyin.end);
    rest.replace(at - pinyin.first, record, record, '\0');
  }
  EXPECT_EQ(rest.find_first_not_of('\0'), std::string::npos);
  // Nothing just before the first range can pair with its first byte.
  EXPECT_EQ(t[chars.first - 1], '\0');
}

TEST(Template, FontsAndPagesAsDesigned) {
  Result<Pm6Document> doc = ReadPm6Document(TemplateBytes());
  ASSERT_TRUE(doc.ok()) << doc.status().message();
  ASSERT_EQ(doc->fonts.size(), 2u);
  EXPECT_EQ(doc->fonts[0].name, pm6::kCharacterFontName);
  EXPECT_EQ(doc->fonts[0].charset, 0x86);
  EXPECT_EQ(doc->fonts[1].name, pm6::kPinyinFontName);
  EXPECT_EQ(doc->page_count, 4u);
  EXPECT_EQ(doc->page_width, 11906);
  EXPECT_EQ(doc->page_height, 16838);
  EXPECT_EQ(doc->version, 0x32);
  EXPECT_TRUE(doc->warnings.empty());
  for (const Pm6Frame& f : doc->frames) {
    EXPECT_GE(f.box.left, -doc->page_width / 2);
    EXPECT_LE(f.box.right, doc->page_width / 2);
    EXPECT_GE(f.box.top, -doc->page_height / 2);
    EXPECT_LE(f.box.bottom, doc->page_height / 2);
  }
}

}  // namespace
}  // namespace glossa

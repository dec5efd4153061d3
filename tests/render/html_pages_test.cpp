// The HTML export: one section a page, one div a row, one ruby a character
// with its toned pinyin, in the document's order; nothing from elsewhere.
#include "render/html_pages.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/render/render_fixtures.h"

namespace glossa::render {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The base and the annotation of every ruby, in document order.
std::vector<std::pair<std::string, std::string>> Rubies(const std::string& html) {
  static const std::regex ruby("<ruby[^>]*>([^<]*)<rt[^>]*>([^<]*)</rt></ruby>");
  std::vector<std::pair<std::string, std::string>> out;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), ruby); it != std::sregex_iterator();
       ++it) {
    out.emplace_back((*it)[1], (*it)[2]);
  }
  return out;
}

CellPages Read(const std::string& document) {
  Result<CellPages> read = ReadCellPages(document);
  EXPECT_TRUE(read.ok()) << read.status().message();
  return read.ok() ? read.value() : CellPages();
}

TEST(HtmlPages, OneRubyForEachCharacterInTheDocumentsRows) {
  const CellPages poem = Read(render_test::PoemDocument());
  const std::string html = PagesAsHtml({poem}, "静夜思");
  const render_test::Poem& want = render_test::ThePoem();
  const auto rubies = Rubies(html);
  ASSERT_EQ(rubies.size(), want.glyphs.size());
  for (std::size_t i = 0; i < rubies.size(); ++i) {
    EXPECT_EQ(rubies[i].first, want.glyphs[i]) << i;
    EXPECT_EQ(rubies[i].second, want.toned[i]) << i;
  }
  EXPECT_EQ(Count(html, "<section class=\"page"), 1u);  // the empty pages after it left out
  EXPECT_EQ(Count(html, "<div class=\"row\">"), 1u);    // 12 cells: one row of the template
  EXPECT_NE(html.find("<title>静夜思</title>"), std::string::npos);
  EXPECT_NE(html.find("size: 595.3pt 841.9pt"), std::string::npos);  // A4, from the document
  EXPECT_NE(html.find(std::string("\"") + kDebianSong + "\""), std::string::npos);
  EXPECT_NE(html.find("font-size: 16pt"), std::string::npos);
  EXPECT_NE(html.find("font-size: 5.5pt"), std::string::npos);
  // Self-contained: nothing is fetched.
  EXPECT_EQ(html.find("src="), std::string::npos);
  EXPECT_EQ(html.find("href="), std::string::npos);
  EXPECT_EQ(html.find("url("), std::string::npos);
}

TEST(HtmlPages, DocumentsOneAfterAnotherWithTheirOwnPageSizes) {
  const CellPages small = Read(render_test::SmallDocument());
  const CellPages poem = Read(render_test::PoemDocument());
  const std::string html = PagesAsHtml({small, poem}, "a <b> & \"c\"");
  EXPECT_EQ(Count(html, "<section class=\"page"), 3u);  // the small one's two, the poem's one
  EXPECT_NE(html.find("@page s0 { size: 600pt 400pt"), std::string::npos);
  EXPECT_NE(html.find("@page s1 { size: 595.3pt 841.9pt"), std::string::npos);
  EXPECT_NE(html.find("<title>a &lt;b&gt; &amp; &quot;c&quot;</title>"), std::string::npos);
  const auto rubies = Rubies(html);
  ASSERT_EQ(rubies.size(), 3u + render_test::ThePoem().glyphs.size());
  EXPECT_EQ(rubies[0], std::make_pair(std::string("中"), std::string("zhōng")));
  EXPECT_EQ(rubies[1], std::make_pair(std::string("国"), std::string("guó")));
  EXPECT_EQ(rubies[2], std::make_pair(std::string("文"), std::string()));
  // The pinyin over no character stands alone, and the blank cell shows nothing.
  EXPECT_NE(html.find("class=\"cell lone\" data-cell=\"4\""), std::string::npos);
  const std::string small_only = PagesAsHtml({small}, "small");
  EXPECT_EQ(small_only.find("data-cell=\"2\""), std::string::npos);
  // 中 stands at 5400 twips from the left, 3000 from the top.
  EXPECT_NE(html.find("data-cell=\"1\" style=\"left:270pt;"), std::string::npos);
}

}  // namespace
}  // namespace glossa::render

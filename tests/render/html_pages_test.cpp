// The HTML export: one section a page, one div a row, one ruby a character
// with its toned pinyin, in the document's order; nothing from elsewhere.
#include "render/html_pages.h"

#include <gtest/gtest.h>

#include "pm6/template_design.h"
#include "render/export_title.h"
#include "render/pinyin_widths.h"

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
  static const std::regex ruby(
      "<ruby[^>]*>([^<]*)<rt[^>]*>(?:<span class=\"fit\"[^>]*>)?([^<]*)(?:</span>)?</rt></ruby>");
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

namespace glossa::render {
namespace {

// Read with tone numbers, the rubies carry them; the document is the same.
TEST(HtmlPages, ToneNumbersWhenTheCellsAreReadSo) {
  Result<CellPages> read = ReadCellPages(render_test::PoemDocument(), ShippedLayout(),
                                         CellPagesOptions{ToneStyle::kNumbers});
  ASSERT_TRUE(read.ok());
  const auto rubies = Rubies(PagesAsHtml({read.value()}, "静夜思"));
  ASSERT_EQ(rubies.size(), 12u);
  EXPECT_EQ(rubies[0], (std::pair<std::string, std::string>{"床", "chuang2"}));
  EXPECT_EQ(rubies[10], (std::pair<std::string, std::string>{"霜", "shuang1"}));
  EXPECT_EQ(read->cells[0].pinyin_keys, "chu1ng");
}

TEST(ExportTitle, TheFirstLineCutAtAClauseOrTheFileName) {
  const struct {
    std::u16string_view text;
    const char* file_name;
    const char* title;
  } cases[] = {
      {u"静夜思\n床前明月光，疑是地上霜。", "poem.txt", "静夜思"},
      {u"\r\n\u3000 静夜思  \r\n", "poem.txt", "静夜思"},
      // Longer than 30 characters: after the last mark within them (a
      // clause without its comma), else cut with an ellipsis.
      {u"春天来了，小草从地下探出头来，柳树发芽了，桃花也开了，小燕子从南方飞回来了。", "",
       "春天来了，小草从地下探出头来，柳树发芽了，桃花也开了"},
      {u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三", "",
       "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十…"},
      {u"", "poems/静夜思.txt", "静夜思"},
      {u" \n\t\n", "-", "PMOUTPUT"},
      {u"\f\x01静夜\v思\n", "poem.txt", "静夜 思"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExportTitle(c.text, c.file_name), c.title) << c.title;
  }
}

}  // namespace
}  // namespace glossa::render

namespace glossa::render {
namespace {

// A design's grids reach the pages as rules, from the page's top-left corner,
// and the HTML draws those of each page it shows.
TEST(HtmlPages, DrawsTheGridsOfTheDocument) {
  pm6::PageDesign design = pm6::LargePrintDesign();
  design.cell_style = pm6::CellStyle::kTian;
  design.pinyin_lines = true;
  const std::string templ = pm6::BuildTemplate(design).value();
  Result<pm6::Document> doc = pm6::ReadDocument(templ);
  ASSERT_TRUE(doc.ok());
  Result<CellPages> pages = ReadCellPages(templ, pm6::DesignLayout(design));
  ASSERT_TRUE(pages.ok()) << pages.status().message();
  ASSERT_EQ(pages->rules.size(), doc->rules.size());
  const pm6::Box& first = doc->rules.front().ends;
  EXPECT_EQ(pages->rules.front().ends.left, first.left + pages->page_width / 2);
  EXPECT_EQ(pages->rules.front().ends.top, first.top + pages->page_height / 2);
  // Of a template, every page shows (its placeholders are text).
  const std::string html = PagesAsHtml({pages.value()}, "grid");
  EXPECT_EQ(Count(html, "<svg class=\"rules\""), PagesWithText(pages.value()));
  EXPECT_EQ(Count(html, "<line ") + Count(html, "<rect "), pages->rules.size());
  EXPECT_NE(html.find("stroke-dasharray"), std::string::npos);
}

// A pinyin wider than its room by the face's widths (shuāng, chuāng, zhuāng
// at 9 pt over 20 pt characters) is flagged and condensed to the room, to
// within a thousandth; one that fits (yī) is not, and the markup of a row
// whose pinyin all fits is the very markup of pinyin without rooms.
TEST(HtmlPages, CondensesEachPinyinWiderThanItsRoomToIt) {
  const auto read = [](const render_test::DesignedDocument& filled) {
    Result<CellPages> pages = ReadCellPages(filled.document, filled.layout);
    EXPECT_TRUE(pages.ok()) << pages.status().message();
    return pages.ok() ? pages.value() : CellPages();
  };
  const CellPages pages = read(render_test::LongSyllables());
  const std::string html = PagesAsHtml({pages}, "long");
  static const std::regex fit(
      "<rt[^>]*><span class=\"fit\" "
      "style=\"transform:scaleX\\((0\\.[0-9]+)\\)\">([^<]*)</span></rt>");
  std::vector<std::pair<std::string, double>> flagged;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), fit); it != std::sregex_iterator();
       ++it) {
    flagged.emplace_back((*it)[2], std::stod((*it)[1]));
  }
  ASSERT_EQ(flagged.size(), 3u) << html;
  for (std::size_t i = 0, cell = 0; i < flagged.size(); ++i, ++cell) {
    if (pages.cells[cell].pinyin == "yī") ++cell;
    const PageText& pinyin = *pages.cells[cell].pinyin_text;
    EXPECT_EQ(flagged[i].first, pinyin.text);
    const double width = PinyinWidthEms(pinyin.text) * pinyin.size * 20;
    const double room = pinyin.room_right - pinyin.room_left;
    EXPECT_LT(flagged[i].second, 0.95) << pinyin.text;
    EXPECT_LE(flagged[i].second * width, room) << pinyin.text;
    EXPECT_GT(flagged[i].second * width, room - width / 1000) << pinyin.text;
  }

  CellPages fitting = read(render_test::FilledDesign(u"一二人", {"y%", "e7r", "r5n"},
                                                     render_test::LongSyllableDesign()));
  const std::string with_rooms = PagesAsHtml({fitting}, "short");
  for (PageCell& c : fitting.cells) {
    if (c.pinyin_text) c.pinyin_text->room_left = c.pinyin_text->room_right = 0;
  }
  EXPECT_EQ(with_rooms, PagesAsHtml({fitting}, "short"));
  EXPECT_EQ(with_rooms.find("class=\"fit\""), std::string::npos);
}

}  // namespace
}  // namespace glossa::render

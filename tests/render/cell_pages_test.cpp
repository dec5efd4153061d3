// The pages as the renderer reads them from a document's bytes: cells,
// texts with tone marks, places moved to the page's corner, rows, faces, and
// finding a cell under a point.
#include "render/cell_pages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pm6/stream_format.h"
#include "pm6/template_design.h"
#include "render/page_fonts.h"
#include "tests/render/render_fixtures.h"

namespace glossa::render {
namespace {

using pm6::CellState;

bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(CellPages, AHandMadeDocumentAsItsFramesSetIt) {
  Result<CellPages> read = ReadCellPages(render_test::SmallDocument());
  ASSERT_TRUE(read.ok()) << read.status().message();
  const CellPages& pages = read.value();
  EXPECT_EQ(pages.page_width, 12000);
  EXPECT_EQ(pages.page_height, 8000);
  EXPECT_EQ(pages.page_count, 2u);

  struct Want {
    std::size_t page;
    CellState state;
    const char* character;
    const char* pinyin;
  };
  // The row stands above the lone pinyin, and the second page comes last.
  const Want want[] = {
      {0, CellState::kFilled, "中", "zhōng"}, {0, CellState::kEmpty, "", ""},
      {0, CellState::kFilled, "国", "guó"},   {0, CellState::kNoCharacter, "", "lone"},
      {1, CellState::kFilled, "文", ""},
  };
  ASSERT_EQ(pages.cells.size(), std::size(want));
  for (std::size_t i = 0; i < pages.cells.size(); ++i) {
    SCOPED_TRACE(i);
    const PageCell& c = pages.cells[i];
    EXPECT_EQ(c.number, i + 1);
    EXPECT_EQ(c.page, want[i].page);
    EXPECT_EQ(c.state, want[i].state);
    EXPECT_EQ(c.character, want[i].character);
    EXPECT_EQ(c.pinyin, want[i].pinyin);
    EXPECT_EQ(c.character_text.has_value(), *want[i].character != '\0');
    EXPECT_EQ(c.pinyin_text.has_value(), *want[i].pinyin != '\0');
  }

  // Twips from the top-left corner: the page's centre is (6000, 4000). The
  // row of three 20-point cells is centred in its frame (-1000 .. 1000).
  const PageText& zhong = *pages.cells[0].character_text;
  EXPECT_EQ(zhong.box.left, 6000 - 600);
  EXPECT_EQ(zhong.box.right, 6000 - 200);
  EXPECT_EQ(zhong.box.top, 4000 - 1000);
  EXPECT_EQ(zhong.baseline, zhong.box.top + 480 * 2 / 3);
  EXPECT_DOUBLE_EQ(zhong.size, 20.0);
  EXPECT_EQ(zhong.align, TextAlign::kCentre);
  const PageText& pinyin = *pages.cells[0].pinyin_text;
  EXPECT_EQ(pinyin.text, "zhōng");
  EXPECT_DOUBLE_EQ(pinyin.size, 6.0);
  EXPECT_EQ((pinyin.box.left + pinyin.box.right) / 2, 6000 - 400);
  EXPECT_LT(pinyin.box.bottom, zhong.box.top + 1);
  EXPECT_EQ(pages.cells[0].pinyin_keys, "zh8ng");
  // A pinyin's room: its cell, as far either side of the character's centre
  // as half the pitch to the nearer neighbour (400 twips: the blank cell),
  // less the gap. A character and the lone pinyin, alone in its row, have none.
  const int room = 400 - static_cast<int>(6.0 * 20 * kPinyinGapEms);
  EXPECT_EQ(pinyin.room_left, 6000 - 400 - room / 2);
  EXPECT_EQ(pinyin.room_right - pinyin.room_left, room);
  EXPECT_EQ(pages.cells[2].pinyin_text->room_left, 6000 + 400 - room / 2);
  EXPECT_GE(zhong.room_left, zhong.room_right);
  EXPECT_GE(pages.cells[3].pinyin_text->room_left, pages.cells[3].pinyin_text->room_right);
  EXPECT_EQ(pages.cells[4].character_text->align, TextAlign::kCentre);

  // The faces: 楷体 by its own name first, then Kai faces; the pinyin key
  // font's own source in place of it.
  const FaceChoice& kai = pages.faces.at(zhong.face);
  EXPECT_TRUE(kai.chinese);
  EXPECT_EQ(kai.families.front(), "楷体_GB2312");
  EXPECT_TRUE(Has(kai.families, kDebianKai));
  const FaceChoice& latin = pages.faces.at(pinyin.face);
  EXPECT_EQ(latin.name, "Glossa Pinyin");
  EXPECT_EQ(latin.families.front(), "DejaVu Sans");

  // Rows: the three cells, the lone pinyin, the second page's cell.
  ASSERT_EQ(pages.rows.size(), 3u);
  EXPECT_EQ(pages.rows[0].first, 0u);
  EXPECT_EQ(pages.rows[0].end, 3u);
  EXPECT_EQ(pages.rows[2].page, 1u);

  // A click on a character or on its pinyin finds the cell; on the blank
  // cell the blank cell; elsewhere, and on the other page, nothing.
  EXPECT_EQ(CellAt(pages, 0, 6000 - 400, 4000 - 800), 0u);
  EXPECT_EQ(CellAt(pages, 0, pinyin.box.left + 10, pinyin.box.top + 10), 0u);
  EXPECT_EQ(CellAt(pages, 0, 6000, 4000 - 800), 1u);
  EXPECT_EQ(CellAt(pages, 0, 6000 + 400, 4000 - 800), 2u);
  EXPECT_FALSE(CellAt(pages, 0, 100, 100).has_value());
  EXPECT_FALSE(CellAt(pages, 1, 6000 - 400, 4000 - 800).has_value());
}

TEST(CellPages, TheFilledTemplateInReadingOrder) {
  Result<CellPages> read = ReadCellPages(render_test::PoemDocument());
  ASSERT_TRUE(read.ok()) << read.status().message();
  const render_test::Poem& poem = render_test::ThePoem();
  const TemplateLayout& layout = ShippedLayout();
  ASSERT_EQ(read->cells.size(), layout.character_cells.size());
  EXPECT_EQ(read->page_count, 4u);
  for (std::size_t i = 0; i < poem.glyphs.size(); ++i) {
    EXPECT_EQ(read->cells[i].character, poem.glyphs[i]) << i;
    EXPECT_EQ(read->cells[i].pinyin, poem.toned[i]) << i;
  }
  EXPECT_EQ(read->cells[poem.glyphs.size()].state, CellState::kEmpty);
  EXPECT_FALSE(read->cells[poem.glyphs.size()].character_text.has_value());
  // The rows the layout knows, each from its first cell.
  ASSERT_EQ(read->rows.size(), layout.row_starts.size());
  for (std::size_t r = 0; r < read->rows.size(); ++r) {
    EXPECT_EQ(read->rows[r].first, layout.row_starts[r]) << r;
  }
  EXPECT_TRUE(Has(read->faces.at(read->cells[0].character_text->face).families, kDebianSong));
}

// An export takes the pages up to the last one with a text: an empty page
// between two with text stays, the empty pages at the end do not, and a
// document without any text still gives its first page.
TEST(CellPages, PagesWithTextEndAtTheLastPageThatHasOne) {
  const auto pages_with_text_on = [](std::vector<std::size_t> filled, bool pinyin_only) {
    CellPages pages;
    pages.page_count = 4;
    for (std::size_t p : filled) {
      PageCell cell;
      cell.page = p;
      (pinyin_only ? cell.pinyin_text : cell.character_text) = PageText{};
      pages.cells.push_back(cell);
    }
    pages.cells.push_back(PageCell{});  // a blank cell on the first page
    return PagesWithText(pages);
  };
  EXPECT_EQ(pages_with_text_on({0}, false), 1u);
  EXPECT_EQ(pages_with_text_on({0, 2}, false), 3u);
  EXPECT_EQ(pages_with_text_on({3}, true), 4u);
  EXPECT_EQ(pages_with_text_on({}, false), 1u);
  Result<CellPages> small = ReadCellPages(render_test::SmallDocument());
  ASSERT_TRUE(small.ok());
  EXPECT_EQ(PagesWithText(small.value()), 2u);  // 文 stands alone on its second page
}

TEST(CellPages, RefusesWhatIsNoDocument) {
  EXPECT_FALSE(ReadCellPages("").ok());
  EXPECT_FALSE(ReadCellPages(std::string(4096, 'x')).ok());
  std::string cut = render_test::PoemDocument();
  cut.resize(cut.size() / 3);
  EXPECT_FALSE(ReadCellPages(cut).ok());
}

TEST(PageFonts, ChineseFacesByTheirLookAndLatinFacesWithTonedVowels) {
  const struct {
    const char* name;
    std::uint8_t charset;
    const char* debian_family;
    GenericFamily generic;
  } cases[] = {
      {"SimSun", pm6::kCharsetGb2312, kDebianSong, GenericFamily::kSerif},
      {"\xCB\xCE\xCC\xE5", pm6::kCharsetGb2312, kDebianSong, GenericFamily::kSerif},  // 宋体
      {"Unknown CJK Face", pm6::kCharsetGb2312, kDebianSong, GenericFamily::kSerif},
      {"KaiTi", pm6::kCharsetGb2312, kDebianKai, GenericFamily::kSerif},
      {"KaiTi", pm6::kCharsetGb2312, kDebianKaiGb2312, GenericFamily::kSerif},
      {"SimHei", pm6::kCharsetGb2312, kDebianHei, GenericFamily::kSansSerif},
      {"Arial", pm6::kCharsetAnsi, "DejaVu Sans", GenericFamily::kSansSerif},
      {"Glossa Pinyin", pm6::kCharsetAnsi, "DejaVu Sans", GenericFamily::kSansSerif},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FaceChoice face = ChooseFace({c.name, c.charset});
    ASSERT_FALSE(face.families.empty());
    if (face.name != "Glossa Pinyin") {
      EXPECT_EQ(face.families.front(), face.name);
    }
    EXPECT_TRUE(Has(face.families, c.debian_family));
    EXPECT_EQ(face.generic, c.generic);
  }
  EXPECT_EQ(ChooseFace({"\xCB\xCE\xCC\xE5", pm6::kCharsetGb2312}).name, "宋体");
}

TEST(PageFonts, AFaceNameCannotLeaveItsCssString) {
  const FaceChoice face = ChooseFace({"x\"</style><script>", pm6::kCharsetAnsi});
  const std::string css = CssFontFamily(face);
  EXPECT_EQ(css.find('<'), std::string::npos) << css;
  EXPECT_EQ(css.rfind("sans-serif"), css.size() - 10);
  EXPECT_EQ(css.substr(0, 30), "\"x\\22 \\3c /style\\3e \\3c script");
}

}  // namespace
}  // namespace glossa::render

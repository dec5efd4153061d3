// The cells of a document: reading order, where each cell stands, and which
// pinyin stands over which character, on the template, on documents laid out
// in other ways, and on a file crafted to make the work quadratic.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/gbk_codec.h"
#include "engine/template_layout.h"
#include "pm6/cell_geometry.h"
#include "pm6/cell_listing.h"
#include "pm6/compound_file.h"
#include "pm6/document.h"
#include "pm6/template_design.h"
#include "tests/pm6/pm6_fixtures.h"
#include "tests/pm6/raw_stream.h"

namespace glossa {
namespace {

using pm6::Cell;
using pm6::CellState;
using pm6_test::CellsOf;
using pm6_test::FilledDocument;
using pm6_test::MarkUp;
using pm6_test::PinyinRecord;

// n different characters (GB2312 level 1, in code order).
std::u16string DistinctCharacters(std::size_t n) {
  std::string bytes;
  for (int lead = 0xB0; lead <= 0xD7 && bytes.size() < 2 * n; ++lead)
    for (int trail = 0xA1; trail <= 0xFE && bytes.size() < 2 * n; ++trail) {
      if (lead == 0xD7 && trail > 0xF9) break;  // the end of level 1
      bytes += static_cast<char>(lead);
      bytes += static_cast<char>(trail);
    }
  return gbk::Decode(bytes);
}

// Different pinyin of 3 to 6 letters.
std::string DistinctPinyin(std::size_t k) {
  std::string s;
  for (std::size_t v = k, i = 0; i < 3; ++i, v /= 26) s += static_cast<char>('a' + v % 26);
  return s + std::string(k % 4, 'z');
}

TEST(CellGeometry, EveryCellOfAFullDocumentInReadingOrder) {
  const TemplateLayout& layout = ShippedLayout();
  const std::size_t count = layout.character_cells.size();
  const std::u16string characters = DistinctCharacters(count);
  ASSERT_EQ(characters.size(), count);
  std::vector<std::string> pinyin;
  for (std::size_t k = 0; k < count; ++k) pinyin.push_back(DistinctPinyin(k));

  const std::vector<Cell> cells = CellsOf(FilledDocument(MarkUp(characters, pinyin)));
  ASSERT_EQ(cells.size(), count);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const Cell& c = cells[k];
    ASSERT_EQ(c.state, CellState::kFilled) << k;
    ASSERT_EQ(c.character, characters.substr(k, 1)) << k;
    ASSERT_TRUE(c.has_pinyin_cell) << k;
    ASSERT_EQ(c.pinyin, pinyin[k]) << k;
    const std::size_t row = static_cast<std::size_t>(
        std::upper_bound(layout.row_starts.begin(), layout.row_starts.end(), k) -
        layout.row_starts.begin() - 1);
    ASSERT_EQ(c.page, row / pm6::StandardDesign().rows) << k;
    if (k > 0 && c.page == cells[k - 1].page) {  // left to right, then top to bottom
      ASSERT_TRUE(c.y > cells[k - 1].y || (c.y == cells[k - 1].y && c.x > cells[k - 1].x)) << k;
    }
  }
}

// What a renderer and a reader of rows need, on the template: the page, the
// fonts by name, each cell's box, baseline, font and size, and its pinyin's;
// character cells that share a baseline form the layout's rows.
TEST(CellGeometry, TheTemplateAsDesigned) {
  const TemplateLayout& layout = ShippedLayout();
  Result<pm6::Document> doc = pm6::ReadDocument(pm6_test::TemplateBytes());
  ASSERT_TRUE(doc.ok()) << doc.status().message();
  Result<pm6::DocumentCells> laid = pm6::LayOutCells(doc.value());
  ASSERT_TRUE(laid.ok()) << laid.status().message();
  EXPECT_EQ(laid->page_width, 11906);
  EXPECT_EQ(laid->page_height, 16838);
  EXPECT_EQ(laid->page_count, 4u);
  ASSERT_EQ(laid->fonts.size(), 2u);

  const pm6::PageDesign design = pm6::StandardDesign();
  const int em = design.character_size * 2, line = em * 6 / 5;
  const int pinyin_em = design.pinyin_size * 2;
  const int placeholder_letters = static_cast<int>(layout.pinyin_placeholder.size()) - 2;
  std::map<std::pair<std::size_t, int>, std::vector<const Cell*>> rows;  // by page and baseline
  for (const Cell& c : laid->cells) {
    const pm6::TextPlace& ch = c.character_place;
    ASSERT_EQ(laid->fonts.at(ch.font).name, design.character_font);
    ASSERT_EQ(ch.size, design.character_size);
    ASSERT_EQ(ch.box.width(), em);
    ASSERT_EQ(ch.box.height(), line);
    ASSERT_EQ(ch.baseline, ch.box.top + line * 2 / 3);
    ASSERT_EQ(c.x, ch.box.left + em / 2);
    ASSERT_TRUE(c.has_pinyin_cell);
    const pm6::TextPlace& py = c.pinyin_place;
    ASSERT_EQ(laid->fonts.at(py.font).name, pm6::kPinyinFontName);
    ASSERT_EQ(py.size, design.pinyin_size);
    ASSERT_EQ(py.box.width(), placeholder_letters * pinyin_em / 2);
    ASSERT_EQ(py.box.left + py.box.width() / 2, c.x);  // centred over the character
    ASSERT_LT(py.box.bottom, ch.box.top + ch.box.height() / 2);
    rows[{c.page, ch.baseline}].push_back(&c);
  }
  ASSERT_EQ(rows.size(), layout.row_starts.size());
  std::map<std::size_t, std::size_t> rows_on_page;
  std::size_t r = 0;
  for (const auto& [key, row] : rows) {
    ++rows_on_page[key.first];
    const std::size_t end =
        r + 1 < layout.row_starts.size() ? layout.row_starts[r + 1] : layout.character_cells.size();
    EXPECT_EQ(row.size(), end - layout.row_starts[r])
        << "page " << key.first << " baseline " << key.second;
    for (std::size_t k = 0; k < row.size(); ++k) {
      EXPECT_EQ(row[k]->character_place.frame, row[0]->character_place.frame);
      // Neighbours stand a pitch apart that takes the widest pinyin.
      if (k > 0) {
        EXPECT_EQ(row[k]->x - row[k - 1]->x, pm6::CellPitch(design));
      }
    }
    ++r;
  }
  EXPECT_EQ(rows_on_page[0], design.rows);
}

// A document laid out unlike the template: frames in no particular order,
// texts wherever the writer puts them, a centred row that wraps, pinyin over
// some cells only, and one pinyin over no character.
TEST(CellGeometry, PairsByGeometryNotByLayout) {
  pm6::DocumentSpec spec;
  spec.pages = 2;
  spec.fonts = {{"Pinyin Face", pm6::kCharsetAnsi, 0, 2048},
                {"SimSun", pm6::kCharsetGb2312, 0, 256}};
  auto gbk = [](std::u16string_view s) { return gbk::Encode(s).value(); };
  // 12 pt characters: 240 twips a cell. A frame 3 cells wide, centred, with
  // four characters: "一二三" on the first line, "四" centred on the second.
  pm6::FrameSpec row{0, -360, 1000, 360, 2000, gbk(u"一二三四"), 1, 120, pm6::kAlignCentre, {}};
  auto pinyin_over = [](int page, int centre_x, int line_top, const char* letters) {
    return pm6::FrameSpec{page,
                          static_cast<std::int16_t>(centre_x - 200),
                          static_cast<std::int16_t>(line_top - 150),
                          static_cast<std::int16_t>(centre_x + 200),
                          static_cast<std::int16_t>(line_top),
                          PinyinRecord(letters),
                          0,
                          50,
                          pm6::kAlignCentre,
                          {}};
  };
  const int line = 288;  // automatic leading of 12 pt
  spec.frames = {
      pinyin_over(0, 0, 1000 + line, "si"),  // over 四, centred below 二
      pinyin_over(0, 240, 1000, "san"),      // over 三
      pinyin_over(0, -240, 1000, "yi"),      // over 一
      pinyin_over(0, 2000, 1000, "lone"),    // over nothing
      row,
      {1,
       -2000,
       -3000,
       2000,
       -2500,
       gbk(u"甲") + std::string(2, '\0'),
       1,
       120,
       pm6::kAlignLeft,
       {}},
      pinyin_over(1, -2000 + 120, -3000, "jia"),
  };
  Result<std::string> file = pm6::BuildDocument(spec);
  ASSERT_TRUE(file.ok()) << file.status().message();
  const std::vector<Cell> cells = CellsOf(file.value());

  struct Want {
    std::size_t page;
    CellState state;
    std::u16string character;
    bool has_pinyin;
    std::string pinyin;
  };
  const std::vector<Want> want = {
      {0, CellState::kNoCharacter, u"", true, "lone"},  // its line stands above the row
      {0, CellState::kFilled, u"一", true, "yi"},      {0, CellState::kFilled, u"二", false, ""},
      {0, CellState::kFilled, u"三", true, "san"},     {0, CellState::kFilled, u"四", true, "si"},
      {1, CellState::kFilled, u"甲", true, "jia"},     {1, CellState::kEmpty, u"", false, ""},
  };
  ASSERT_EQ(cells.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(cells[i].page, want[i].page) << i;
    EXPECT_EQ(cells[i].state, want[i].state) << i;
    EXPECT_EQ(cells[i].character, want[i].character) << i;
    EXPECT_EQ(cells[i].has_pinyin_cell, want[i].has_pinyin) << i;
    EXPECT_EQ(cells[i].pinyin, want[i].pinyin) << i;
  }
  EXPECT_EQ(cells[4].line, 1u);  // 四 wrapped
  EXPECT_EQ(cells[4].story_byte, 6u);
}

// The pairing rule applied by brute force to the geometry the cells report:
// each pinyin, in frame order, picks the highest (then leftmost) character
// cell on its page whose width takes in the pinyin's centre and whose top
// lies from half a line above the pinyin line's middle to two lines below
// it; a cell keeps the nearest of the pinyin that pick it, the first of
// equals. Returns, for each cell of `cells`, the frame of its pinyin.
std::vector<std::optional<std::size_t>> PairByBruteForce(const std::vector<Cell>& cells) {
  struct Pinyin {
    std::size_t page;
    pm6::TextPlace place;
  };
  std::vector<Pinyin> pinyin;
  for (const Cell& c : cells)
    if (c.has_pinyin_cell) pinyin.push_back({c.page, c.pinyin_place});
  std::sort(pinyin.begin(), pinyin.end(),
            [](const Pinyin& a, const Pinyin& b) { return a.place.frame < b.place.frame; });
  std::vector<std::optional<std::pair<long long, std::size_t>>> best(cells.size());
  for (std::size_t p = 0; p < pinyin.size(); ++p) {
    const pm6::Box& box = pinyin[p].place.box;
    const long long centre = box.left + box.width() / 2, middle = box.top + box.height() / 2;
    std::optional<std::size_t> pick;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Cell& c = cells[i];
      if (c.state == CellState::kNoCharacter || c.page != pinyin[p].page) continue;
      const long long h = c.character_place.box.height(), gap = c.y - middle;
      if (2 * std::abs(c.x - centre) > c.character_place.box.width() || gap < -(h / 2) ||
          gap > 2 * h)
        continue;
      if (!pick || c.y < cells[*pick].y || (c.y == cells[*pick].y && c.x < cells[*pick].x))
        pick = i;
    }
    if (!pick) continue;
    const long long gap = cells[*pick].y - middle;
    if (!best[*pick] || gap < best[*pick]->first) best[*pick] = std::make_pair(gap, p);
  }
  std::vector<std::optional<std::size_t>> frames(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (best[i]) frames[i] = pinyin[best[i]->second].place.frame;
  return frames;
}

// Random documents: rows of several sizes and alignments with lines that
// wrap, and pinyin set around their cells, many of them just on or just past
// the edges of a cell's reach, some on the same spot as another.
TEST(CellGeometry, PairsEachPinyinByTheNearestCellRule) {
  std::mt19937 rng(9);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Characters, blank cells, a placeholder, a single byte, a paragraph end.
  const std::vector<std::string> units = {"\xB0\xA1",
                                          "\xD6\xD0",
                                          "\xA3\xAC",
                                          std::string(ShippedLayout().character_placeholder),
                                          std::string(2, '\0'),
                                          "a",
                                          "\r"};
  std::size_t paired = 0, lone = 0;
  for (int round = 0; round < 300; ++round) {
    pm6::DocumentSpec spec;
    spec.pages = pick(1, 2);
    spec.fonts = {{"Pinyin Face", pm6::kCharsetAnsi, 0, 2048},
                  {"SimSun", pm6::kCharsetGb2312, 0, 256}};
    for (int f = pick(1, 4); f > 0; --f) {
      pm6::FrameSpec row;
      row.page = pick(0, spec.pages - 1);
      row.size = static_cast<std::uint16_t>(10 * pick(6, 20));
      row.align = static_cast<std::uint8_t>(pick(0, 4));
      row.left = static_cast<std::int16_t>(40 * pick(-75, 25));
      row.right = static_cast<std::int16_t>(row.left + 40 * pick(1, 75));
      row.top = static_cast<std::int16_t>(40 * pick(-75, 75));
      row.bottom = static_cast<std::int16_t>(row.top + 400);
      row.font = 1;
      for (int u = pick(1, 20); u > 0; --u) row.text += units[pick(0, 6)];
      spec.frames.push_back(row);
    }
    const std::vector<Cell> rows_only = CellsOf(pm6::BuildDocument(spec).value());
    if (rows_only.empty()) continue;
    int x = 0, middle = 0;
    for (int p = pick(0, 12); p > 0; --p) {
      const Cell& c =
          rows_only[static_cast<std::size_t>(pick(0, static_cast<int>(rows_only.size()) - 1))];
      const int half_em = c.character_place.box.width() / 2, h = c.character_place.box.height();
      if (p == 1 || pick(0, 5) > 0) {  // else the spot of the pinyin before
        const int dx[] = {0, half_em, -half_em, half_em + 1, -half_em - 1, pick(-400, 400)};
        const int dy[] = {-2 * h,    -2 * h - 1,           h / 2,
                          h / 2 + 1, -pick(-h / 2, 2 * h), pick(-900, 300)};
        x = c.x + dx[pick(0, 5)];
        middle = c.y + dy[pick(0, 5)];
      }
      const std::string letters = DistinctPinyin(static_cast<std::size_t>(pick(0, 999)));
      const auto size = static_cast<std::uint16_t>(pick(0, 2) == 0 ? 40 : 50);
      const int half_width = static_cast<int>(letters.size()) * size / 2;
      const int top = middle - size * 2 * 6 / 5 / 2;
      const auto align = static_cast<std::uint8_t>(pick(0, 2));
      const int left = align == pm6::kAlignLeft    ? x - half_width
                       : align == pm6::kAlignRight ? x - 3 * half_width
                                                   : x - 2 * half_width;
      pm6::FrameSpec py{static_cast<int>(c.page),
                        static_cast<std::int16_t>(left),
                        static_cast<std::int16_t>(top),
                        static_cast<std::int16_t>(left + 4 * half_width),
                        static_cast<std::int16_t>(top + 150),
                        PinyinRecord(letters),
                        0,
                        size,
                        align,
                        {}};
      if (align == pm6::kAlignRight) py.right = static_cast<std::int16_t>(x + half_width);
      spec.frames.insert(spec.frames.begin() + pick(0, static_cast<int>(spec.frames.size())), py);
    }
    Result<std::string> file = pm6::BuildDocument(spec);
    ASSERT_TRUE(file.ok()) << file.status().message();
    const std::vector<Cell> cells = CellsOf(file.value());
    const std::vector<std::optional<std::size_t>> want = PairByBruteForce(cells);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i].state == CellState::kNoCharacter) {
        ++lone;
        continue;
      }
      ASSERT_EQ(cells[i].has_pinyin_cell, want[i].has_value())
          << "round " << round << " cell " << i;
      if (want[i]) {
        ASSERT_EQ(cells[i].pinyin_place.frame, *want[i]) << "round " << round << " cell " << i;
        ++paired;
      }
    }
  }
  // The documents must exercise both outcomes.
  EXPECT_GT(paired, 300u);
  EXPECT_GT(lone, 100u);
}

// A file of about 1 MB whose one character story has 480,000 cells in a
// column one cell wide and a million character runs (the text and the runs
// each a group whose members share their bytes), with 1000 pinyin over that
// column. Looking up each unit's run from the first run takes about 155 s in
// a release build (pairing every pinyin with every cell of its column adds a
// few seconds more); n log n work takes half a second. The bound is generous
// so that a loaded machine or a sanitizer build does not trip it.
TEST(CellGeometry, ACraftedFileIsListedWithoutQuadraticWork) {
  using namespace pm6;
  // 480,000 cells under 1,000,000 runs, and 1000 pinyin: each unit walked the
  // whole run list before.
  const std::string file = pm6_test::CrowdedColumnDocument(16, 50, 1000);
  ASSERT_FALSE(file.empty());
  ASSERT_LT(file.size(), std::size_t{1} << 20);

  const auto start = std::chrono::steady_clock::now();
  Result<std::string> listing = InspectDocument(file);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(listing.ok()) << listing.status().message();
  EXPECT_NE(listing->find("\n480000 cells: 480000 filled, 0 empty; 900 pinyin cells stand over "
                          "no character\n"),
            std::string::npos)
      << listing->substr(listing->size() - 200);
  EXPECT_LT(seconds, 60.0);
}

}  // namespace
}  // namespace glossa

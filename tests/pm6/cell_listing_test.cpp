// The --inspect listing: lines of cells, folded runs and the summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pm6/cell_listing.h"
#include "tests/pm6/pm6_fixtures.h"

namespace glossa {
namespace {

using pm6_test::FilledDocument;
using pm6_test::MarkUp;

// Marks up four characters, the third with no pinyin, and follows them from the filled document
// into its cells and then into the printed listing. The counts must add up: 4 filled and 1529
// empty make 1533.
TEST(CellListing, ListsAShortTextAndSummarises) {
  const std::string doc = FilledDocument(MarkUp(u"中文，好", {"zhong", "wen", "", "hao"}));
  const std::vector<pm6::Cell> cells = pm6_test::CellsOf(doc);
  ASSERT_EQ(cells.size(), ShippedLayout().character_cells.size());
  EXPECT_EQ(cells[0].character, u"中");
  EXPECT_EQ(cells[0].pinyin, "zhong");
  // A character without pinyin still keeps its pinyin cell, only with no text in it, so its
  // listing line ends right after the character.
  EXPECT_EQ(cells[2].character, u"，");
  EXPECT_TRUE(cells[2].has_pinyin_cell);
  EXPECT_EQ(cells[2].pinyin, "");
  EXPECT_EQ(cells[3].pinyin, "hao");
  EXPECT_EQ(cells[4].state, pm6::CellState::kEmpty);
  EXPECT_FALSE(cells[4].pinyin_placeholder);

  Result<std::string> listing = pm6::InspectDocument(doc);
  ASSERT_TRUE(listing.ok()) << listing.status().message();
  EXPECT_NE(listing->find("      1  p1  中  zhong\n"), std::string::npos) << listing.value();
  EXPECT_NE(listing->find("      3  p1  ，\n"), std::string::npos) << listing.value();
  // Cells 5 to 1533 are all empty, yet this run ends at 462, so the empty cells are not folded
  // into a single line.
  EXPECT_NE(listing->find("5-462  p1  (empty)\n"), std::string::npos) << listing.value();
  EXPECT_NE(listing->find("\n1533 cells: 4 filled, 1529 empty\n"), std::string::npos)
      << listing.value();
}

// An unfilled template counts as placeholders, not as empty cells.
TEST(CellListing, TheTemplateIsAllPlaceholders) {
  Result<std::string> listing = pm6::InspectDocument(pm6_test::TemplateBytes());
  ASSERT_TRUE(listing.ok()) << listing.status().message();
  EXPECT_NE(listing->find("1533 cells: 0 filled, 0 empty, 1533 placeholders\n"), std::string::npos)
      << listing.value();
}

}  // namespace
}  // namespace glossa

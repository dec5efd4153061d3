// The layout read from a template: the shipped one gives exactly the layout
// it was made from, a template of other rows gives its own rows, and a
// template whose rows cannot be read says why and keeps its cells.
#include "pm6/derived_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pm6/compound_file.h"
#include "pm6/document.h"
#include "pm6/template_design.h"
#include "tests/pm6/pm6_fixtures.h"
#include "tests/support/test_template.h"

namespace glossa {
namespace {

using pm6::RowsUnknown;

void ExpectSameCells(const TemplateLayout& got, const TemplateLayout& want) {
  EXPECT_EQ(got.character_cells, want.character_cells);
  EXPECT_EQ(got.pinyin_cells, want.pinyin_cells);
  EXPECT_EQ(got.row_starts, want.row_starts);
  EXPECT_EQ(got.filled_ranges.size(), want.filled_ranges.size());
}

TEST(DerivedLayout, TheShippedTemplatesGiveTheirOwnLayouts) {
  const pm6::DerivedLayout derived = pm6::DeriveLayout(pm6_test::TemplateBytes());
  EXPECT_EQ(derived.rows_unknown, RowsUnknown::kKnown) << derived.detail;
  ExpectSameCells(derived.layout, ShippedLayout());

  Result<std::string> large = pm6::BuildTemplate(pm6::LargePrintDesign());
  ASSERT_TRUE(large.ok()) << large.status().message();
  const pm6::DerivedLayout large_derived = pm6::DeriveLayout(large.value());
  EXPECT_EQ(large_derived.rows_unknown, RowsUnknown::kKnown) << large_derived.detail;
  ExpectSameCells(large_derived.layout, pm6::DesignLayout(pm6::LargePrintDesign()));
  EXPECT_EQ(large_derived.layout.row_starts.size(), 72u);
}

// Four rows of three cells on two pages: a design of a user's own.
pm6::PageDesign SmallDesign() {
  pm6::PageDesign design = pm6::StandardDesign();
  design.columns = 3;
  design.rows = 2;
  design.pages = 2;
  return design;
}

pm6::DocumentSpec SmallTemplate() {
  Result<pm6::DocumentSpec> spec = pm6::TemplateDesign(SmallDesign());
  EXPECT_TRUE(spec.ok()) << spec.status().message();
  return spec.ok() ? spec.value() : pm6::DocumentSpec();
}

std::string Built(const pm6::DocumentSpec& spec) {
  Result<std::string> bytes = pm6::BuildDocument(spec);
  EXPECT_TRUE(bytes.ok()) << bytes.status().message();
  return bytes.ok() ? bytes.value() : std::string();
}

TEST(DerivedLayout, ATemplateOfItsOwnGivesItsOwnRows) {
  const pm6::DerivedLayout derived = pm6::DeriveLayout(Built(SmallTemplate()));
  EXPECT_EQ(derived.rows_unknown, RowsUnknown::kKnown) << derived.detail;
  ExpectSameCells(derived.layout, pm6::DesignLayout(SmallDesign()));
}

// Each case changes the small template so that its rows cannot be read; the
// cells are still found, so the text can run on.
TEST(DerivedLayout, SaysWhyRowsCannotBeRead) {
  const pm6::DocumentSpec small = SmallTemplate();
  // The frames as the design makes them: a row's frame, then the pinyin
  // frames over its cells.
  auto frame = [](pm6::DocumentSpec& s, std::size_t row,
                  std::size_t pinyin = 0) -> pm6::FrameSpec& {
    const std::size_t firsts[] = {0, 4, 8, 12};
    return s.frames[firsts[row] + pinyin];
  };
  struct Case {
    const char* name;
    std::function<void(pm6::DocumentSpec&)> change;
    RowsUnknown why;
    std::size_t cells;
  };
  const Case cases[] = {
      {"rows filled bottom up",
       [&](pm6::DocumentSpec& s) { std::swap(frame(s, 0).text_offset, frame(s, 1).text_offset); },
       RowsUnknown::kOutOfOrder, 12},
      {"pinyin over the wrong cells",
       [&](pm6::DocumentSpec& s) {
         std::swap(frame(s, 0, 1).text_offset, frame(s, 0, 2).text_offset);
       },
       RowsUnknown::kPinyinNotOver, 12},
      {"a row set in a font without Chinese",
       [&](pm6::DocumentSpec& s) {
         frame(s, 3).runs.clear();
         frame(s, 3).font = 1;
       },
       RowsUnknown::kNotInFrames, 12},
      {"a placeholder after the filled ranges",
       [&](pm6::DocumentSpec& s) { frame(s, 2).text_offset.reset(); }, RowsUnknown::kOutsideRanges,
       12},
      {"no placeholders", [](pm6::DocumentSpec& s) { s.frames.clear(); }, RowsUnknown::kNoCells, 0},
  };
  for (const Case& c : cases) {
    pm6::DocumentSpec spec = small;
    c.change(spec);
    const pm6::DerivedLayout derived = pm6::DeriveLayout(Built(spec));
    EXPECT_EQ(derived.rows_unknown, c.why) << c.name << ": " << derived.detail;
    EXPECT_FALSE(derived.layout.rows_known()) << c.name;
    EXPECT_FALSE(c.why != RowsUnknown::kKnown && derived.detail.empty()) << c.name;
    EXPECT_EQ(derived.layout.character_cells.size(), c.cells) << c.name;
  }
}

TEST(DerivedLayout, BytesThatAreNoDocumentKeepTheirCells) {
  const std::string bytes =
      testing::MakeLaidOutTemplateBytes(ShippedLayout().MinimumTemplateSize() + 10, 5);
  const pm6::DerivedLayout derived = pm6::DeriveLayout(bytes);
  EXPECT_EQ(derived.rows_unknown, RowsUnknown::kNotADocument);
  EXPECT_NE(derived.detail.find("not a PageMaker document"), std::string::npos) << derived.detail;
  EXPECT_EQ(derived.layout.character_cells.size(), 5u);
  EXPECT_EQ(derived.layout.pinyin_cells.size(), 5u);
}

}  // namespace
}  // namespace glossa

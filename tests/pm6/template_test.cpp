// The shipped templates: the generator reproduces each, their placeholders
// sit where their design's layout says and the fill and the splice need them,
// and nowhere else, and their cells stand far enough apart for the widest
// pinyin.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "engine/template_layout.h"
#include "pm6/document.h"
#include "pm6/template_design.h"

namespace glossa {
namespace {

// The page and cell counts are written out by hand, so a change in the generator's arithmetic
// shows up even when the design and its layout still agree with each other.
struct Shipped {
  const char* file;
  pm6::PageDesign design;
  std::size_t pages;
  std::size_t cells;
};

const std::vector<Shipped>& ShippedTemplates() {
  static const std::vector<Shipped> shipped = {
      {"RUBETA.PRO", pm6::StandardDesign(), 4, 1533},
      {"RUBETA-LARGE.PRO", pm6::LargePrintDesign(), 6, 864},
  };
  return shipped;
}

// A failed build is recorded without ending the test and gives an empty string, which the callers'
// own size, equality or read checks then turn down.
std::string Built(const pm6::PageDesign& design) {
  Result<std::string> bytes = pm6::BuildTemplate(design);
  EXPECT_TRUE(bytes.ok()) << bytes.status().message();
  return bytes.ok() ? bytes.value() : std::string();
}

TEST(Template, GeneratorReproducesTheShippedFiles) {
  for (const Shipped& s : ShippedTemplates()) {
    Result<std::string> file = ReadFileBytes(std::string(GLOSSA_SOURCE_DATA_DIR) + "/" + s.file);
    ASSERT_TRUE(file.ok()) << file.status().message();
    // Compared inside EXPECT_TRUE so that a mismatch prints the command to run and not two binary
    // files.
    EXPECT_TRUE(file.value() == Built(s.design))
        << "regenerate it: build/bin/make_pm6_template"
        << (s.file == std::string("RUBETA.PRO") ? "" : " --large-print") << " data/" << s.file;
  }
  // The engine's built-in layout must match the standard design, since code using either one has
  // to find the same cells and rows.
  EXPECT_EQ(pm6::DesignLayout(pm6::StandardDesign()).character_cells,
            ShippedLayout().character_cells);
  EXPECT_EQ(pm6::DesignLayout(pm6::StandardDesign()).row_starts, ShippedLayout().row_starts);
}

TEST(Template, PlaceholdersFillExactlyTheFilledRanges) {
  for (const Shipped& s : ShippedTemplates()) {
    SCOPED_TRACE(s.file);
    const TemplateLayout layout = pm6::DesignLayout(s.design);
    const std::string t = Built(s.design);
    // Must hold before the ranges are cut out below, because substr throws when its start lies
    // past the end of the string.
    ASSERT_GE(t.size(), layout.MinimumTemplateSize());
    ASSERT_EQ(layout.filled_ranges.size(), 2u);
    const PlaceholderOffsets found = FindPlaceholders(t, layout);
    EXPECT_EQ(found.characters.size(), s.cells);
    // Equality of the whole lists, not only of their counts, means that the search found no stray
    // placeholder and missed none.
    EXPECT_EQ(found.characters, layout.character_cells);
    EXPECT_EQ(found.pinyin, layout.pinyin_cells);
    // The ranges hold the placeholders, the spaces between the cells of a
    // row, and zero bytes only.
    for (std::size_t r = 0; r < 2; ++r) {
      const ByteRange& range = layout.filled_ranges[r];
      const std::vector<std::size_t>& at = r == 0 ? found.characters : found.pinyin;
      const std::size_t size =
          r == 0 ? layout.character_placeholder.size() : layout.pinyin_placeholder.size();
      std::string rest = t.substr(range.first, range.size());
      for (std::size_t offset : at) {
        // A placeholder reaching over the range's end would make the replacement below lengthen
        // the copy, since replace clips what it removes but not what it inserts.
        ASSERT_LE(offset + size, range.end);
        // Offsets count from the start of the document and the copy starts at the range: with a
        // range from 1000, a cell at 1010 is cleared from position 10. Equal lengths keep the
        // later positions valid.
        rest.replace(offset - range.first, size, size, '\0');
      }
      // Spaces are forgiven in the character range only; one in the pinyin range fails the check
      // that follows.
      for (char& c : rest) c = c == ' ' && r == 0 ? '\0' : c;
      EXPECT_EQ(rest.find_first_not_of('\0'), std::string::npos) << "range " << r;
      // Nothing just before a range can pair with its first byte.
      EXPECT_EQ(t[range.first - 1], '\0');
    }
  }
}

TEST(Template, FontsAndPagesAsDesigned) {
  for (const Shipped& s : ShippedTemplates()) {
    SCOPED_TRACE(s.file);
    Result<pm6::Document> doc = pm6::ReadDocument(Built(s.design));
    ASSERT_TRUE(doc.ok()) << doc.status().message();
    ASSERT_EQ(doc->fonts.size(), 2u);
    EXPECT_EQ(doc->fonts[0].name, s.design.character_font);
    EXPECT_EQ(doc->fonts[0].charset, pm6::kCharsetGb2312);
    EXPECT_EQ(doc->fonts[1].name, pm6::kPinyinFontName);
    EXPECT_EQ(doc->page_count, s.pages);
    EXPECT_EQ(doc->page_width, 11906);
    EXPECT_EQ(doc->page_height, 16838);
    EXPECT_EQ(doc->version, pm6::kVersion60);
    EXPECT_TRUE(doc->warnings.empty());
    // Frame coordinates have their origin at the centre of the page, so on a page of 11906 by
    // 16838 a frame must lie within 5953 to either side and 8419 above and below.
    for (const pm6::Frame& f : doc->frames) {
      EXPECT_GE(f.box.left, -doc->page_width / 2);
      EXPECT_LE(f.box.right, doc->page_width / 2);
      EXPECT_GE(f.box.top, -doc->page_height / 2);
      EXPECT_LE(f.box.bottom, doc->page_height / 2);
    }
  }
}

// Two neighbouring six-letter syllables never touch: the cells stand the
// widest pinyin and a space of the pinyin face apart, or more.
TEST(Template, CellsStandFarEnoughApartForTheWidestPinyin) {
  for (const Shipped& s : ShippedTemplates()) {
    // Twenty twips make a point, so the factor of 2 means that the size is held in tenths of a
    // point: 100 would be 10 points, or 200 twips.
    const long pinyin_em = s.design.pinyin_size * 2;  // twips
    // Both sides are multiplied out instead of dividing by the units per em, so no rounding can
    // hide a pitch that is slightly too small.
    EXPECT_GE(long{pm6::CellPitch(s.design)} * pm6::kPinyinUnitsPerEm,
              (pm6::kWidestPinyinUnits + pm6::kPinyinSpaceUnits) * pinyin_em)
        << s.file;
  }
}

// Designs the generator cannot set are refused, not written as broken files.
TEST(Template, RefusesDesignsItCannotSet) {
  struct Case {
    const char* name;
    void (*change)(pm6::PageDesign&);
    // Part of the expected message, so a design refused for some other reason does not pass.
    const char* says;
  };
  const Case cases[] = {
      {"no size", [](pm6::PageDesign& d) { d.pinyin_size = 0; }, "no sizes"},
      {"margins over the page",
       [](pm6::PageDesign& d) {
         // Two margins of 9000 make 18000, more than either side of the standard page, so nothing
         // is left to set.
         d.margins = pm6::Margins{9000, 9000, 0, 0};
       },
       "no room"},
      {"a gap over an inch", [](pm6::PageDesign& d) { d.pinyin_gap = 2000; }, "gap"},
      {"margins too wide for the columns",
       [](pm6::PageDesign& d) {
         // These margins do leave room on the page, so the refusal has to come from fitting the
         // columns and not from the check above.
         d.margins = pm6::Margins{720, 720, 3000, 3000};
       },
       "fit the page"},
      {"rows too wide", [](pm6::PageDesign& d) { d.columns = 30; }, "fit the page"},
      {"too many rows", [](pm6::PageDesign& d) { d.rows = 30; }, "fit the page"},
      {"a row longer than the range",
       [](pm6::PageDesign& d) {
         // The wide page and tiny sizes let 2400 columns pass the page checks, so that the limit
         // on a row's bytes is what refuses the design.
         d.page_width = 32000;
         d.columns = 2400;
         d.character_size = 6;
         d.pinyin_size = 1;
       },
       "not one row fits"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh standard design, so the changes do not add up from one case to
    // the next.
    pm6::PageDesign design = pm6::StandardDesign();
    c.change(design);
    Result<std::string> built = pm6::BuildTemplate(design);
    ASSERT_FALSE(built.ok()) << c.name;
    EXPECT_NE(built.status().message().find(c.says), std::string::npos)
        << c.name << ": " << built.status().message();
  }
}

}  // namespace
}  // namespace glossa

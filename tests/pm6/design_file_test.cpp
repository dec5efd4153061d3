// Page designs: the shipped design files and the templates they make, the
// file format's errors, the grids as the template's own lines and boxes, and
// a design's template kept in the cache folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "base/file_io.h"
#include "pm6/cell_geometry.h"
#include "pm6/derived_layout.h"
#include "pm6/design_file.h"
#include "pm6/design_template.h"
#include "pm6/document.h"
#include "pm6/document_file.h"
#include "tests/support/scratch_dir.h"

namespace glossa {
namespace {

namespace fs = std::filesystem;

const fs::path kData = GLOSSA_SOURCE_DATA_DIR;

pm6::NamedDesign Shipped(const char* file) {
  Result<pm6::NamedDesign> design = pm6::LoadDesignFile(kData / "designs" / file);
  EXPECT_TRUE(design.ok()) << design.status().message();
  return design.ok() ? design.value() : pm6::NamedDesign{};
}

// Each named design: its name, the sizes its readers need, and for the two
// that the shipped templates are, the template byte for byte.
TEST(DesignFile, TheNamedDesignsMakeTheirTemplates) {
  const struct {
    const char* file;
    const char* name;
    const char* template_file;  // the shipped template it makes, or null
    int least_character_tenths, least_pinyin_tenths;
  } cases[] = {
      {"compact.design", "紧凑", "RUBETA.PRO", 160, 55},
      {"grade1-large.design", "一年级 大字", "RUBETA-LARGE.PRO", 280, 100},
      {"standard.design", "标准", nullptr, 160, 90},
      {"grade2.design", "二年级", nullptr, 200, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const pm6::NamedDesign named = Shipped(c.file);
    EXPECT_EQ(named.name, c.name);
    EXPECT_GE(named.design.character_size, c.least_character_tenths);
    EXPECT_GE(named.design.pinyin_size, c.least_pinyin_tenths);
    Result<std::string> built = pm6::BuildTemplate(named.design);
    ASSERT_TRUE(built.ok()) << built.status().message();
    EXPECT_TRUE(pm6::CheckTemplate(built.value(), SpliceLayout()).ok());
    if (c.template_file) {
      EXPECT_TRUE(built.value() == testing::ReadBytes(kData / c.template_file));
    }
    // Written out and read back, the design is the same design.
    Result<pm6::NamedDesign> again = pm6::ParseDesign(pm6::DesignText(named));
    ASSERT_TRUE(again.ok()) << again.status().message();
    EXPECT_EQ(again->name, named.name);
    EXPECT_EQ(pm6::DesignHash(again->design), pm6::DesignHash(named.design));
  }
  // Found by name or by file name, and a path as a file.
  const DataLocations data{kData, false, {}, {}};
  for (const char* name : {"一年级 大字", "grade1-large", "data/designs/grade1-large.design"}) {
    SCOPED_TRACE(name);
    const std::string given = std::string(name).find('/') == std::string::npos
                                  ? name
                                  : (kData.parent_path() / name).string();
    Result<pm6::NamedDesign> found = pm6::FindDesign(data, given);
    ASSERT_TRUE(found.ok()) << found.status().message();
    EXPECT_EQ(found->design.character_size, 280);
  }
  EXPECT_FALSE(pm6::FindDesign(data, "三年级").ok());
}

TEST(DesignFile, ErrorsNameTheLine) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"paper = A4\ncolums = 12\n", "line 2 names the unknown key \"colums\""},
      {"# a comment\n\nrows\n", "line 3 is no \"key = value\" line"},
      {"paper = A3\n", "line 1 gives \"paper\" a value that is not A4, A5, B5, 16K or Letter"},
      {"pinyin_size = 9\npinyin_size = 10\n", "line 2 repeats the key \"pinyin_size\""},
      {"character_size = big\n", "line 1 gives \"character_size\""},
      {"columns = 2.5\n", "line 1 gives \"columns\""},
      {"margins = 10 10 10 10 10\n", "line 1 gives \"margins\""},
      {"cells = 方格\n", "line 1 gives \"cells\""},
      {"face = 行书\n", "line 1 gives \"face\""},
      {"rows = \n", "line 1 gives \"rows\" no value"},
      // A design that parses but cannot be set.
      {"character_size = 72\ncolumns = 20\n", "the design does not work"},
      {"margins = 150\n", "the design does not work"},
      {"columns = 99\n",
       "the design does not work: template: 99 characters a row do not fit the "
       "page; at most 15 do (columns)"},
      {"rows = 99\n",
       "the design does not work: template: 99 rows do not fit the page; at most "
       "20 do (rows)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Result<pm6::NamedDesign> parsed = pm6::ParseDesign(c.text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.status().message().find(c.says), std::string::npos)
        << parsed.status().message();
  }
  // The file's path comes first.
  testing::ScratchDir dir;
  testing::WriteBytes(dir / "mine.design", "\xEF\xBB\xBFpaper = A5\nfoo = 1\n");
  Result<pm6::NamedDesign> loaded = pm6::LoadDesignFile(dir / "mine.design");
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.status().message().find("mine.design"), std::string::npos);
  EXPECT_NE(loaded.status().message().find("line 2"), std::string::npos);

  // Bytes that are no design file's text (a picture, a file in GBK, a
  // control character) are named as such, without a line or a byte of them.
  const std::string not_designs[] = {
      std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n\xff\xd8=\x80\x81\n", 23),
      "name = \xb6\xfe\xc4\xea\xbc\xb6\n",  // 二年级 in GBK
      "name = a\x01b\n",
  };
  for (const std::string& bytes : not_designs) {
    testing::WriteBytes(dir / "picture.png", bytes);
    Result<pm6::NamedDesign> refused = pm6::LoadDesignFile(dir / "picture.png");
    ASSERT_FALSE(refused.ok());
    const std::string& message = refused.status().message();
    EXPECT_NE(message.find("picture.png"), std::string::npos) << message;
    EXPECT_TRUE(refused.status().Is(pm6::kNotADesignFile)) << message;
    EXPECT_NE(message.find("is no design file"), std::string::npos) << message;
    EXPECT_EQ(message.find("line "), std::string::npos) << message;
    EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x20;
    })) << message;
  }
  // Too many cells a row keeps its kind, what fits and the file.
  testing::WriteBytes(dir / "wide.design", "columns = 99\n");
  Result<pm6::NamedDesign> wide = pm6::LoadDesignFile(dir / "wide.design");
  ASSERT_FALSE(wide.ok());
  EXPECT_TRUE(wide.status().Is(pm6::kTooManyColumns));
  EXPECT_EQ(wide.status().count(), 99u);
  EXPECT_EQ(wide.status().limit(), 15u);
  EXPECT_EQ(wide.status().path(), dir / "wide.design");
  EXPECT_TRUE(wide.status().message().starts_with(PathForMessage(dir / "wide.design") + ": "));
}

TEST(DesignFile, PaperMarginsAndDerivedCounts) {
  Result<pm6::NamedDesign> parsed = pm6::ParseDesign(
      "paper = A5\norientation = landscape\nmargins = 10 20\ncharacter_size = 20\n"
      "pinyin_size = 8\n");
  ASSERT_TRUE(parsed.ok()) << parsed.status().message();
  const pm6::PageDesign& d = parsed->design;
  EXPECT_EQ(d.page_width, 11906);  // 210 mm across
  EXPECT_EQ(d.page_height, 8391);  // 148 mm down
  ASSERT_TRUE(d.margins.has_value());
  EXPECT_EQ(d.margins->top, 567);  // 10 mm
  EXPECT_EQ(d.margins->left, 1134);
  const pm6::PageDesign resolved = pm6::ResolvedDesign(d);
  // As many cells and rows as the room inside the margins takes, and no more.
  const int pitch = pm6::CellPitch(d);
  const int room = d.page_width - 2 * 1134;
  EXPECT_LE(static_cast<int>(resolved.columns - 1) * pitch + 400, room);
  EXPECT_GT(static_cast<int>(resolved.columns) * pitch + 400, room);
  EXPECT_GT(resolved.rows, 1u);
  pm6::PageDesign more_rows = resolved;
  ++more_rows.rows;
  EXPECT_FALSE(pm6::TemplateDesign(more_rows).ok());
}

// The grids are line and box records of the template's pages: one box and
// its two halving lines a cell for 田字格, two diagonals more for 米字格, and
// four lines a row under the pinyin; a plain design has none.
TEST(DesignFile, GridsAreTheTemplatesOwnLinesAndBoxes) {
  const struct {
    pm6::CellStyle style;
    bool pinyin_lines;
    std::size_t rules_a_cell, rules_a_row;
  } cases[] = {
      {pm6::CellStyle::kPlain, false, 0, 0},
      {pm6::CellStyle::kTian, false, 3, 0},
      {pm6::CellStyle::kMi, true, 5, 4},
  };
  for (const auto& c : cases) {
    pm6::PageDesign design = Shipped("grade2.design").design;
    design.cell_style = c.style;
    design.pinyin_lines = c.pinyin_lines;
    Result<std::string> built = pm6::BuildTemplate(design);
    ASSERT_TRUE(built.ok()) << built.status().message();
    Result<pm6::Document> doc = pm6::ReadDocument(built.value());
    ASSERT_TRUE(doc.ok()) << doc.status().message();
    const TemplateLayout layout = pm6::DesignLayout(design);
    EXPECT_EQ(doc->rules.size(), layout.character_cells.size() * c.rules_a_cell +
                                     layout.row_starts.size() * c.rules_a_row);
    if (doc->rules.empty()) continue;
    EXPECT_EQ(std::count_if(doc->rules.begin(), doc->rules.end(),
                            [](const pm6::Rule& r) { return r.box; }),
              static_cast<long>(layout.character_cells.size()));
    // The first cell's box stands around its character's line, under its pinyin.
    const auto box = std::find_if(doc->rules.begin(), doc->rules.end(),
                                  [](const pm6::Rule& r) { return r.box; });
    const pm6::Frame& row = doc->frames.front();
    EXPECT_EQ(box->page, 0u);
    EXPECT_LT(box->ends.left, row.box.left + 50);
    EXPECT_LT(std::abs((box->ends.top + box->ends.bottom) / 2 - (row.box.top + row.box.bottom) / 2),
              row.box.height() / 3);
    EXPECT_TRUE(std::any_of(doc->rules.begin(), doc->rules.end(),
                            [](const pm6::Rule& r) { return r.dashed; }));
    // The text is where it was: the fill's cells are those of the design.
    EXPECT_TRUE(pm6::CheckTemplate(built.value(), SpliceLayout()).ok());
  }
}

// A centred title is the template's first row set as a centred paragraph,
// its cells where a left-aligned row's stand; the design file states it only
// when it is on, so that the designs without it keep their text and hash.
TEST(DesignFile, ACentredTitleIsTheFirstRowCentredInPlace) {
  const pm6::NamedDesign plain = Shipped("standard.design");
  EXPECT_FALSE(plain.design.centred_title);
  EXPECT_EQ(pm6::DesignText(plain).find("centred_title"), std::string::npos);
  Result<pm6::NamedDesign> titled =
      pm6::ParseDesign(pm6::DesignText(plain) + "centred_title = yes\n");
  ASSERT_TRUE(titled.ok()) << titled.status().message();
  ASSERT_TRUE(titled->design.centred_title);
  Result<pm6::NamedDesign> again = pm6::ParseDesign(pm6::DesignText(titled.value()));
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->design.centred_title);
  EXPECT_NE(pm6::DesignHash(titled->design), pm6::DesignHash(plain.design));

  const std::string off = pm6::BuildTemplate(plain.design).value();
  const std::string on = pm6::BuildTemplate(titled->design).value();
  EXPECT_TRUE(pm6::CheckTemplate(on, SpliceLayout()).ok());
  const pm6::DerivedLayout off_layout = pm6::DeriveLayout(off);
  const pm6::DerivedLayout on_layout = pm6::DeriveLayout(on);
  EXPECT_FALSE(off_layout.layout.centres_first_line);
  EXPECT_TRUE(on_layout.layout.centres_first_line);
  EXPECT_EQ(on_layout.layout.row_starts, off_layout.layout.row_starts);
  Result<pm6::DocumentCells> off_cells = pm6::LayOutCells(pm6::ReadDocument(off).value());
  Result<pm6::DocumentCells> on_cells = pm6::LayOutCells(pm6::ReadDocument(on).value());
  ASSERT_TRUE(off_cells.ok() && on_cells.ok());
  ASSERT_EQ(on_cells->cells.size(), off_cells->cells.size());
  for (std::size_t k = 0; k < on_cells->cells.size(); ++k) {
    EXPECT_EQ(on_cells->cells[k].x, off_cells->cells[k].x) << k;
    EXPECT_EQ(on_cells->cells[k].y, off_cells->cells[k].y) << k;
  }
  EXPECT_FALSE(pm6::ParseDesign("centred_title = maybe\n").ok());
}

class DesignTemplateTest : public ::testing::Test {
 protected:
  pm6::PageDesign design_ = Shipped("standard.design").design;
  testing::ScratchDir dir_;
  fs::path cache_ = dir_ / "cache";
};

TEST_F(DesignTemplateTest, MadeOnceAndReadBackAfter) {
  Result<fs::path> made = pm6::DesignTemplateFile(design_, cache_);
  ASSERT_TRUE(made.ok()) << made.status().message();
  EXPECT_EQ(made->parent_path(), cache_);
  EXPECT_TRUE(testing::ReadBytes(made.value()) == pm6::BuildTemplate(design_).value());
  struct stat before {};
  ASSERT_EQ(::stat(made->c_str(), &before), 0);
  Result<fs::path> again = pm6::DesignTemplateFile(design_, cache_);
  ASSERT_TRUE(again.ok());
  struct stat after {};
  ASSERT_EQ(::stat(again->c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);  // read back, not written again
  // Another design has a template of its own.
  pm6::PageDesign other = design_;
  other.cell_style = pm6::CellStyle::kTian;
  Result<fs::path> tian = pm6::DesignTemplateFile(other, cache_);
  ASSERT_TRUE(tian.ok());
  EXPECT_NE(tian.value(), made.value());
}

// Designs that differ in any one thing are kept apart, a page size or face
// that no design file can state included.
TEST_F(DesignTemplateTest, EachChangeOfTheDesignHasAHashOfItsOwn) {
  void (*const changes[])(pm6::PageDesign&) = {
      [](pm6::PageDesign& d) { d.page_width = 11000; },
      [](pm6::PageDesign& d) { d.character_font = "FangSong"; },
      [](pm6::PageDesign& d) { d.character_size = 210; },
      [](pm6::PageDesign& d) { d.pinyin_size = 95; },
      [](pm6::PageDesign& d) { d.pinyin_gap = 40; },
      [](pm6::PageDesign& d) { d.columns = 10; },
      [](pm6::PageDesign& d) { d.rows = 10; },
      [](pm6::PageDesign& d) { d.pages = 2; },
      [](pm6::PageDesign& d) {
        d.margins = pm6::Margins{700, 700, 700, 700};
      },
      [](pm6::PageDesign& d) { d.cell_style = pm6::CellStyle::kMi; },
      [](pm6::PageDesign& d) { d.pinyin_lines = true; },
  };
  std::set<std::string> hashes = {pm6::DesignHash(design_).Hex()};
  for (const auto change : changes) {
    pm6::PageDesign changed = design_;
    change(changed);
    EXPECT_TRUE(hashes.insert(pm6::DesignHash(changed).Hex()).second) << hashes.size();
  }
}

TEST_F(DesignTemplateTest, AKeptTemplateThatDoesNotHoldIsMadeAgain) {
  const std::string want = pm6::BuildTemplate(design_).value();
  const struct {
    const char* name;
    void (*damage)(const fs::path& file);
  } cases[] = {
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"a byte changed",
       [](const fs::path& f) {
         std::string bytes = testing::ReadBytes(f);
         bytes[bytes.size() / 2] ^= 0x55;
         testing::WriteBytes(f, bytes);
       }},
      {"replaced by another file",
       [](const fs::path& f) { testing::WriteBytes(f, "not a template"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result<fs::path> made = pm6::DesignTemplateFile(design_, cache_);
    ASSERT_TRUE(made.ok());
    fs::permissions(made.value(), fs::perms::owner_write, fs::perm_options::add);
    c.damage(made.value());
    Result<fs::path> again = pm6::DesignTemplateFile(design_, cache_);
    ASSERT_TRUE(again.ok()) << again.status().message();
    EXPECT_TRUE(testing::ReadBytes(again.value()) == want);
  }
}

TEST_F(DesignTemplateTest, WithoutACacheFolderNothingIsKeptAndTheErrorSaysSo) {
  Result<fs::path> none = pm6::DesignTemplateFile(design_, {});
  ASSERT_FALSE(none.ok());
  EXPECT_NE(none.status().message().find("cache folder"), std::string::npos);
  // A folder open to others is not used.
  fs::create_directories(cache_);
  fs::permissions(cache_, fs::perms::others_write, fs::perm_options::add);
  EXPECT_FALSE(pm6::DesignTemplateFile(design_, cache_).ok());
  EXPECT_TRUE(fs::is_empty(cache_));
}

}  // namespace
}  // namespace glossa

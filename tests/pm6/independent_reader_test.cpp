// An independent reader of PageMaker files, pmd2odg (libpagemaker), must
// convert the template and a filled document. It drops every byte from 0x80
// on, so of a filled document only the ASCII pinyin shows in its text spans.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "engine/template_layout.h"
#include "pm6/design_file.h"
#include "pm6/document.h"
#include "pm6/template_design.h"
#include "tests/pm6/pm6_fixtures.h"

namespace glossa {
namespace {

namespace fs = std::filesystem;

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

class Pmd2odg : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = FindOnPath("pmd2odg");
    if (tool_.empty()) GTEST_SKIP() << "pmd2odg is not installed (Debian package pmd2odg)";
    dir_ = fs::temp_directory_path() /
           ("glossa-pm6-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Converts `document` to an ODG file and to ODG XML; returns the text of
  // every <text:span> in the XML, in order.
  std::vector<std::string> Convert(const std::string& document) {
    const fs::path in = dir_ / "doc.pm6", odg = dir_ / "doc.odg", xml = dir_ / "doc.xml";
    EXPECT_TRUE(WriteFileAtomically(in, document).ok());
    const std::string quiet = " 2>'" + (dir_ / "stderr.txt").string() + "'";
    int rc = std::system(
        ("'" + tool_ + "' '" + in.string() + "' '" + odg.string() + "'" + quiet).c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "pmd2odg exit status " << rc;
    Result<std::string> zip = ReadFileBytes(odg);
    EXPECT_TRUE(zip.ok() && zip->rfind("PK", 0) == 0) << "no ODG written";
    rc = std::system(
        ("'" + tool_ + "' --stdout '" + in.string() + "' >'" + xml.string() + "'" + quiet).c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "pmd2odg --stdout exit status " << rc;
    Result<std::string> text = ReadFileBytes(xml);
    if (!text.ok()) return {};
    xml_ = text.value();
    std::vector<std::string> spans;
    static const std::regex span("<text:span[^>]*>([^<]*)</text:span>");
    for (auto it = std::sregex_iterator(text->begin(), text->end(), span);
         it != std::sregex_iterator(); ++it)
      spans.push_back((*it)[1]);
    return spans;
  }

  std::string tool_;
  fs::path dir_;
  std::string xml_;  // the last document's ODG XML
};

std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(Pmd2odg, ConvertsEachShippedTemplate) {
  for (const pm6::PageDesign& design : {pm6::StandardDesign(), pm6::LargePrintDesign()}) {
    SCOPED_TRACE(design.character_font);
    // The reader shows a pinyin placeholder as its letters, without the count.
    const TemplateLayout layout = pm6::DesignLayout(design);
    const std::string letters(layout.pinyin_placeholder.substr(2));
    Result<std::string> bytes = pm6::BuildTemplate(design);
    ASSERT_TRUE(bytes.ok()) << bytes.status().message();
    const std::vector<std::string> spans = Convert(bytes.value());
    EXPECT_EQ(static_cast<std::size_t>(std::count(spans.begin(), spans.end(), letters)),
              layout.pinyin_cells.size());
  }
}

// Every named design, and a 米字格 one: the reader draws the grids' boxes
// (as paths) and lines, in the grid colour.
TEST_F(Pmd2odg, ConvertsTheNamedDesignsWithTheirGrids) {
  std::vector<pm6::PageDesign> designs;
  for (const char* file : {"standard.design", "grade2.design", "compact.design"}) {
    Result<pm6::NamedDesign> named =
        pm6::LoadDesignFile(fs::path(GLOSSA_SOURCE_DATA_DIR) / "designs" / file);
    ASSERT_TRUE(named.ok()) << named.status().message();
    designs.push_back(named->design);
  }
  designs.push_back(designs[1]);
  designs.back().cell_style = pm6::CellStyle::kMi;
  for (const pm6::PageDesign& design : designs) {
    Result<std::string> bytes = pm6::BuildTemplate(design);
    ASSERT_TRUE(bytes.ok()) << bytes.status().message();
    Result<pm6::Document> doc = pm6::ReadDocument(bytes.value());
    ASSERT_TRUE(doc.ok());
    const std::vector<std::string> spans = Convert(bytes.value());
    const TemplateLayout layout = pm6::DesignLayout(design);
    const std::string letters(layout.pinyin_placeholder.substr(2));
    EXPECT_EQ(static_cast<std::size_t>(std::count(spans.begin(), spans.end(), letters)),
              layout.pinyin_cells.size());
    const std::size_t boxes = static_cast<std::size_t>(std::count_if(
        doc->rules.begin(), doc->rules.end(), [](const pm6::Rule& r) { return r.box; }));
    EXPECT_EQ(CountOf(xml_, "<draw:line "), doc->rules.size() - boxes);
    EXPECT_EQ(CountOf(xml_, "<draw:path "), boxes);
    if (!doc->rules.empty()) {
      EXPECT_NE(xml_.find("svg:stroke-color=\"#e65050\""), std::string::npos);
    }
  }
}

TEST_F(Pmd2odg, ConvertsAFilledDocumentAndShowsItsPinyin) {
  const std::string doc =
      pm6_test::FilledDocument(pm6_test::MarkUp(u"中华人民", {"zhong", "hua", "ren", "min"}));
  const std::vector<std::string> spans = Convert(doc);
  std::vector<std::string> shown;
  // The spaces between a row's cells show; the characters do not.
  for (const std::string& s : spans)
    if (s.find_first_not_of(' ') != std::string::npos) shown.push_back(s);
  EXPECT_EQ(shown, (std::vector<std::string>{"zhong", "hua", "ren", "min"}));
}

}  // namespace
}  // namespace glossa

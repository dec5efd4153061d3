// glossa-annotate --pdf, --html, --no-pm6 and --render: the exports beside or
// instead of the documents, existing documents rendered, and the plans that
// are refused before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/annotate_cli.h"
#include "app/cli/cli_options.h"
#include "base/gbk_codec.h"
#include "pm6/template_design.h"
#include "tests/support/scratch_dir.h"

namespace glossa::cli {
namespace {
namespace fs = std::filesystem;

using testing::ReadBytes;
using testing::WriteBytes;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A program folder with the shipped template's design, a script for 中 and
// 文 and the PDF export module, and a text 中文 in poem.txt.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("glossa-export-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "prog" / "data");
    Result<std::string> templ = pm6::BuildTemplate();
    ASSERT_TRUE(templ.ok()) << templ.status().message();
    WriteBytes(dir_ / "prog" / "data" / "RUBETA.PRO", templ.value());
    WriteBytes(dir_ / "prog" / "data" / "RUBETA.DAT",
               gbk::Encode(u"[Found]\r\n中\r\n-\r\n[F]中[C]zh8ng[HK]\r\n"
                           u"[Found]\r\n文\r\n-\r\n[F]文[C]w5n[HK]\r\n")
                   .value());
    WriteBytes(dir_ / "poem.txt", "\xE4\xB8\xAD\xE6\x96\x87");  // 中文 in UTF-8
    // The PDF export module beside the program, as in the build tree.
    fs::create_symlink(GLOSSA_PDF_MODULE, dir_ / "prog" / "glossa-pdf.so");
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    Environment env{dir_ / "prog", "", {}, &in_, &out_, &err_};
    return RunCli(args, env);
  }
  std::string At(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
  std::istringstream in_;
  std::ostringstream out_, err_;
};

// The text of the ruby text over `base` in the HTML `html`, or nothing.
std::string RubyText(const std::string& html, const std::string& base) {
  const std::size_t ruby = html.find(">" + base + "<rt");
  if (ruby == std::string::npos) return {};
  const std::size_t text = html.find('>', ruby + base.size() + 4) + 1;
  const std::string markup = html.substr(text, html.find("</rt>", text) - text);
  // The text without the span that condenses a long pinyin.
  std::string out;
  bool in_tag = false;
  for (const char c : markup) {
    if (c == '<' || c == '>') {
      in_tag = c == '<';
    } else if (!in_tag) {
      out += c;
    }
  }
  return out;
}

TEST_F(ExportTest, PdfAndHtmlBesideTheDocument) {
  ASSERT_EQ(Run({At("poem.txt"), "--pdf", At("poem.pdf"), "--html", At("poem.html")}), 0)
      << err_.str();
  EXPECT_TRUE(fs::exists(dir_ / "poem.pm6"));
  EXPECT_EQ(ReadBytes(dir_ / "poem.pdf").substr(0, 5), "%PDF-");
  const std::string html = ReadBytes(dir_ / "poem.html");
  EXPECT_EQ(RubyText(html, "中"), "zhōng");
  EXPECT_EQ(RubyText(html, "文"), "wén");
  // 中文 stands on the first of the template's four pages; the empty ones
  // after it are left out.
  EXPECT_NE(out_.str().find("poem.pdf: 1 page\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("poem.html: 1 page\n"), std::string::npos) << out_.str();
  EXPECT_EQ(err_.str(), "");  // Qt's own notes stay off stderr
}

// --tones changes how the exports show the pinyin, not the document's keys.
TEST_F(ExportTest, TonesAsNumbersOrNoneInTheExports) {
  const struct {
    const char* style;
    const char* shown;
  } cases[] = {{"numbers", "zhong1"}, {"none", "zhong"}, {"marks", "zhōng"}};
  ASSERT_EQ(Run({At("poem.txt"), "-o", At("marks.pm6")}), 0) << err_.str();
  for (const auto& c : cases) {
    ASSERT_EQ(Run({At("poem.txt"), "--tones", c.style, "--html", At("poem.html")}), 0)
        << err_.str();
    EXPECT_EQ(RubyText(ReadBytes(dir_ / "poem.html"), "中"), c.shown) << c.style;
    EXPECT_EQ(ReadBytes(dir_ / "poem.pm6"), ReadBytes(dir_ / "marks.pm6")) << c.style;
  }
  EXPECT_EQ(Run({At("poem.txt"), "--tones", "pitch", "--html", At("poem.html")}), 2);
}

TEST_F(ExportTest, NoPm6WritesTheExportsOnly) {
  fs::create_directory(dir_ / "out");
  ASSERT_EQ(Run({"--no-pm6", "--html", At("out"), At("poem.txt")}), 0) << err_.str();
  EXPECT_FALSE(fs::exists(dir_ / "poem.pm6"));
  EXPECT_TRUE(fs::exists(dir_ / "out" / "poem.html"));  // a folder takes INPUT.html
  EXPECT_EQ(out_.str().find("pm6"), std::string::npos) << out_.str();
}

TEST_F(ExportTest, RenderPutsTheDocumentsPagesOneAfterAnother) {
  ASSERT_EQ(Run({At("poem.txt")}), 0) << err_.str();
  fs::copy_file(dir_ / "poem.pm6", dir_ / "poem-2.pm6");
  ASSERT_EQ(Run({"--render", At("poem.pm6"), At("poem-2.pm6"), "--pdf", At("all.pdf"), "--html",
                 At("all.html")}),
            0)
      << err_.str();
  // Each document's page with text, its empty pages left out.
  EXPECT_EQ(Count(ReadBytes(dir_ / "all.html"), "<section class=\"page"), 2u);
  EXPECT_EQ(Count(ReadBytes(dir_ / "all.html"), "<ruby"), 4u);
  EXPECT_NE(ReadBytes(dir_ / "all.pdf").find("/Count 2"), std::string::npos);
  EXPECT_NE(out_.str().find("all.pdf: 2 pages"), std::string::npos) << out_.str();
}

TEST(ExportOptions, RefusesCommandLinesThatCannotExport) {
  const std::vector<std::vector<std::string>> bad = {
      {"--no-pm6", "a.txt"},
      {"--no-pm6", "--pdf", "a.pdf", "-o", "a.pm6", "a.txt"},
      {"--render", "a.pm6"},
      {"--render", "--pdf", "a.pdf"},
      {"--render", "--pdf", "a.pdf", "-"},
      {"--render", "--pdf", "a.pdf", "--script", "s.dat", "a.pm6"},
      {"--render", "--inspect", "--pdf", "a.pdf", "a.pm6"},
      {"--markup", "--html", "a.html", "a.txt"},
      {"--inspect", "--pdf", "a.pdf", "a.pm6"},
      {"--pdf", "a.pdf", "--pdf", "b.pdf", "a.txt"},
      {"--html"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.front() + " " + args.back());
    EXPECT_FALSE(ParseOptions(args).ok());
  }
}

TEST_F(ExportTest, RefusedPlansAndFailedRendersWriteNothing) {
  WriteBytes(dir_ / "b.txt", "\xE6\x96\x87");
  WriteBytes(dir_ / "bad.pm6", "no PageMaker document");
  WriteBytes(dir_ / "kept.pdf", "the previous export");
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      // An export may not replace an input, a document of the run or its
      // own document; several inputs need a folder.
      {{At("poem.txt"), "--html", At("poem.txt")}, 2},
      {{At("poem.txt"), "--pdf", At("poem.pm6")}, 2},
      {{"--render", At("bad.pm6"), "--pdf", At("bad.pm6")}, 2},
      {{At("poem.txt"), At("b.txt"), "--pdf", At("kept.pdf")}, 2},
      {{At("poem.txt"), "--pdf", At("no-such-folder/x.pdf")}, 2},
      // A document that cannot be read or rendered: nothing is written and
      // the previous export stays.
      {{"--render", At("missing.pm6"), "--pdf", At("kept.pdf")}, 1},
      {{"--render", At("bad.pm6"), "--pdf", At("kept.pdf"), "--html", At("kept.html")}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(Run(c.args), c.status) << err_.str();
    EXPECT_EQ(Count(err_.str(), "\n"), 1u) << err_.str();
    EXPECT_FALSE(fs::exists(dir_ / "poem.pm6"));
    EXPECT_FALSE(fs::exists(dir_ / "kept.html"));
    EXPECT_EQ(ReadBytes(dir_ / "kept.pdf"), "the previous export");
  }
  EXPECT_EQ(ReadBytes(dir_ / "poem.txt"), "\xE4\xB8\xAD\xE6\x96\x87");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 5u);  // prog, poem.txt, b.txt, bad.pm6, kept.pdf: no temporary file
}

// An export that cannot be written is found before the document is written:
// the previous document stays.
TEST_F(ExportTest, AnExportThatCannotBeWrittenLeavesTheDocumentAsItWas) {
  WriteBytes(dir_ / "poem.pm6", "the previous document");
  fs::create_directories(dir_ / "out" / "poem.html");  // a folder where the export would go
  // --html out puts poem.html into out/, where a folder stands; a folder of
  // the kernel's takes no new file even where its permission bits let root
  // write.
  std::vector<std::pair<fs::path, fs::path>> refused = {{dir_ / "out", dir_ / "out" / "poem.html"}};
  if (fs::is_directory("/proc")) refused.push_back({"/proc/poem.html", "/proc/poem.html"});
  for (const auto& [option, target] : refused) {
    EXPECT_EQ(Run({At("poem.txt"), "--html", option.string()}), 1) << target;
    EXPECT_EQ(Count(err_.str(), "\n"), 1u) << err_.str();
    EXPECT_NE(err_.str().find(target.string()), std::string::npos) << err_.str();
    EXPECT_EQ(ReadBytes(dir_ / "poem.pm6"), "the previous document") << target;
  }
}

// A program whose PDF export module is missing paints no PDF and writes
// nothing, with the place it looked named; the HTML needs no module.
TEST_F(ExportTest, WithoutItsModuleNoPdfIsPaintedAndNothingWritten) {
  ASSERT_EQ(Run({At("poem.txt"), "-o", At("kept.pm6")}), 0) << err_.str();
  fs::remove(dir_ / "prog" / "glossa-pdf.so");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{At("poem.txt"), "--pdf", At("poem.pdf"), "--html",
                                 At("poem.html")},
        std::vector<std::string>{"--render", At("kept.pm6"), "--pdf", At("poem.pdf")}}) {
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(Count(err_.str(), "\n"), 1u) << err_.str();
    EXPECT_NE(err_.str().find("the PDF export is not installed"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find((dir_ / "prog" / "glossa-pdf.so").string()), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "poem.pm6"));
    EXPECT_FALSE(fs::exists(dir_ / "poem.pdf"));
    EXPECT_FALSE(fs::exists(dir_ / "poem.html"));
  }
  EXPECT_EQ(Run({At("poem.txt"), "--html", At("poem.html")}), 0) << err_.str();
  EXPECT_TRUE(fs::exists(dir_ / "poem.html"));
}

}  // namespace
}  // namespace glossa::cli

/*
 * Runs the whole command line program in-process against a throwaway folder and compares its exit
 * status, its printed output and the bytes of the files it leaves. The fixture writes a small
 * script and an eight-cell template, Run passes arguments and in-memory streams to RunCli, and the
 * tests then read the documents back at the cell offsets of the shipped layout. Many expected
 * values follow from the fixture's data, so a change to its script or cell count changes them too.
 * The tests of refused runs also check that existing files stay as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/annotate_cli.h"
#include "app/cli/cli_options.h"
#include "base/gbk_codec.h"
#include "tests/support/test_template.h"

namespace glossa::cli {
namespace {
namespace fs = std::filesystem;

// Several tests count on this number: nine characters need a second document, and 100 characters
// in a single one leave 92 over.
constexpr std::size_t kCharCells = 8;
// Must stay above the two offsets below, which are initialized from it in order of definition.
const TemplateLayout& kLayout = ShippedLayout();
const std::size_t kCharStart = kLayout.character_cells[0];
const std::size_t kPinyinStart = kLayout.pinyin_cells[0];

// Binary mode keeps CR LF and NUL bytes as they are. A file that cannot be opened gives an empty
// string, so a missing document shows up as a failed comparison or as substr throwing.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before the next Run. The folder must exist already, and a failed
// write is not reported.
void WriteAll(const fs::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// For text that GBK can encode; value() is taken without a check.
std::string Gbk(std::u16string_view text) { return gbk::Encode(text).value(); }

// A folder with a data/ of a two-character script and a template of eight
// cells, and the streams of one run.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so different tests of this fixture do not share a
    // folder.
    dir_ = fs::temp_directory_path() /
           ("glossa-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, since some tests compare the complete listing
    // of this folder.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "prog" / "data");
    std::string templ =
        testing::MakeLaidOutTemplateBytes(kLayout.MinimumTemplateSize() + 100, kCharCells);
    // Marks the last four bytes of the template. Finding them at the end of a document shows that
    // filling the cells neither moved nor cut what lies behind them.
    templ.replace(templ.size() - 4, 4, "TAIL");
    WriteAll(data() / "RUBETA.PRO", templ);
    // Each section gives the text to find, a line with a dash, and the marked-up replacement. Only
    // 中 and 文 have one, so other characters stay without pinyin.
    WriteAll(data() / "RUBETA.DAT",
             Gbk(u"sample script\r\n[Found]\r\n中\r\n-\r\n[F]中[C]zho1ng[HK]\r\n"
                 u"[Found]\r\n文\r\n-\r\n[F]文[C]we2n[HK]\r\n"));
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path data() const { return dir_ / "prog" / "data"; }

  int Run(std::vector<std::string> args, const std::string& stdin_text = "") {
    // Each run gets fresh input text and emptied outputs, so afterwards out_ and err_ hold the
    // messages of the latest run alone. A test that needs an earlier run's output must copy it
    // first.
    in_.str(stdin_text);
    out_.str("");
    err_.str("");
    Environment env{dir_ / "prog", "", user_, &in_, &out_, &err_};
    return RunCli(args, env);
  }

  // Files in `folder` other than the ones named.
  std::vector<std::string> Listing(const fs::path& folder) const {
    // Folders are listed as well, which is why prog appears in the expected lists. Sorting is
    // needed because directory_iterator promises no order.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  UserFolders user_;  // none unless a test sets them
  std::istringstream in_;
  std::ostringstream out_, err_;
};

TEST(CliOptions, RejectsBadCommandLines) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"},
      {"-o"},
      {"--script"},
      {"--markup", "-o", "x.pm6", "a.txt"},
      {"--inspect"},
      {"--inspect", "--markup", "a.pm6"},
      {"-", "-"},
      {"--inspect", "-"},
      {"-o", "a.pm6", "-o", "b.pm6", "x.txt"},
      {"--inspect", "--script", "s", "a.pm6"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.front());
    EXPECT_FALSE(ParseOptions(args).ok());
  }
  // After -- a leading dash no longer marks an option, so -b.txt is taken as an input file.
  Result<Options> ok = ParseOptions({"--script", "s.dat", "a.txt", "--", "-b.txt"});
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->script, "s.dat");
  EXPECT_EQ(ok->inputs, (std::vector<fs::path>{"a.txt", "-b.txt"}));
}

TEST_F(CliTest, AnnotatesGbkAndUtf8FilesIntoDocuments) {
  WriteAll(dir_ / "gbk.txt", Gbk(u"中文"));
  WriteAll(dir_ / "utf8.txt", "\xE6\x96\x87\xE4\xB8\xAD");  // 文中
  ASSERT_EQ(Run({(dir_ / "gbk.txt").string(), (dir_ / "utf8.txt").string()}), 0) << err_.str();

  const std::string templ = ReadAll(data() / "RUBETA.PRO");
  const std::string doc = ReadAll(dir_ / "gbk.pm6");
  ASSERT_EQ(doc.size(), templ.size());
  // A character cell is two bytes of GBK. Two characters fill the first four bytes, and the zero
  // bytes after them show that the third cell is empty.
  EXPECT_EQ(doc.substr(kCharStart, 6), Gbk(u"中文") + std::string(2, '\0'));
  // A pinyin cell starts with the number of letters in two bytes, low byte first: zho1ng has six,
  // hence 06 00. The shorter we2n has 04 00 and zero bytes after its letters.
  EXPECT_EQ(doc.substr(kPinyinStart, 8), std::string("\x06\x00zho1ng", 8));
  EXPECT_EQ(doc.substr(kLayout.pinyin_cells[1], 8), std::string("\x04\x00we2n\0\0", 8));
  EXPECT_EQ(doc.substr(doc.size() - 4), "TAIL");
  EXPECT_EQ(ReadAll(dir_ / "utf8.pm6").substr(kCharStart, 4), Gbk(u"文中"));
  EXPECT_NE(out_.str().find("wrote"), std::string::npos);
  // Nothing but inputs and documents: the text images are gone.
  EXPECT_EQ(Listing(dir_),
            (std::vector<std::string>{"gbk.pm6", "gbk.txt", "prog", "utf8.pm6", "utf8.txt"}));
}

// The user's edited copy of the script is used before the shipped one; the
// template, of which the user has no copy, is still the shipped one.
TEST_F(CliTest, UsersOwnCopyOfTheScriptComesFirst) {
  user_.xdg_data_home = dir_ / "user-data";
  fs::create_directories(user_.xdg_data_home / "glossa");
  // The reading lacks the tone digit of the fixture's zho1ng, so the output tells which of the two
  // scripts was used.
  WriteAll(user_.xdg_data_home / "glossa" / "RUBETA.DAT",
           Gbk(u"edited\r\n[Found]\r\n中\r\n-\r\n[F]中[C]zhong[HK]\r\n"));
  ASSERT_EQ(Run({"--markup"}, Gbk(u"中")), 0) << err_.str();
  EXPECT_EQ(out_.str(), "[F]\xE4\xB8\xAD[C]zhong[HK]\n");
  ASSERT_EQ(Run({"-o", (dir_ / "x.pm6").string()}, Gbk(u"中")), 0) << err_.str();
  EXPECT_EQ(ReadAll(dir_ / "x.pm6").substr(kPinyinStart, 8), std::string("\x05\x00zhong\0", 8));
}

TEST_F(CliTest, ReadsStandardInputAndPrintsMarkup) {
  ASSERT_EQ(Run({"--markup"}, "\xE4\xB8\xAD!"), 0) << err_.str();
  // The exclamation mark has no section in the script and comes out plain. The line break at the
  // end is added, as the input has none.
  EXPECT_EQ(out_.str(), "[F]\xE4\xB8\xAD[C]zho1ng[HK]!\n");

  const fs::path out = dir_ / "from-stdin.pm6";
  ASSERT_EQ(Run({"-o", out.string()}, Gbk(u"文")), 0) << err_.str();
  EXPECT_EQ(ReadAll(out).substr(kCharStart, 2), Gbk(u"文"));
}

// A section cut short at the end of the script (one being written) is not
// applied; both the document and the markup say so.
TEST_F(CliTest, TellsOfAScriptThatEndsInsideASection) {
  // The added section stops after its dash line, before any replacement.
  WriteAll(data() / "RUBETA.DAT",
           ReadAll(data() / "RUBETA.DAT") + Gbk(u"[Found]\r\n[F]中[C]zho1ng[HK]\r\n-\r\n"));
  WriteAll(dir_ / "a.txt", Gbk(u"中"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{(dir_ / "a.txt").string()},
        std::vector<std::string>{"--markup", (dir_ / "a.txt").string()}}) {
    SCOPED_TRACE(args.front());
    // An unfinished section gives a note and not an error, so the status is still 0.
    ASSERT_EQ(Run(args), 0) << err_.str();
    EXPECT_NE(err_.str().find("note: the script ends inside a section"), std::string::npos)
        << err_.str();
  }
}

TEST_F(CliTest, ALongTextGoesOnIntoFurtherDocuments) {
  // Nine annotated characters for eight cells: the ninth begins long-2.pm6.
  WriteAll(dir_ / "long.txt", Gbk(u"中文中文中文中文文"));
  ASSERT_EQ(Run({(dir_ / "long.txt").string()}), 0) << err_.str();
  EXPECT_EQ(ReadAll(dir_ / "long.pm6").substr(kCharStart, 16), Gbk(u"中文中文中文中文"));
  // Only the ninth character went over, so the second cell here is empty.
  EXPECT_EQ(ReadAll(dir_ / "long-2.pm6").substr(kCharStart, 4), Gbk(u"文") + std::string(2, '\0'));
  EXPECT_NE(out_.str().find("long.pm6: 8 characters"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("long-2.pm6: 1 characters"), std::string::npos) << out_.str();
  EXPECT_EQ(err_.str(), "");

  // -o names the first; the others follow it.
  ASSERT_EQ(Run({"-o", (dir_ / "out.pm6").string(), (dir_ / "long.txt").string()}), 0);
  // The number goes before the extension: out.pm6 is followed by out-2.pm6.
  EXPECT_TRUE(fs::exists(dir_ / "out-2.pm6"));

  // One document, as before: what has no cell is named, the first 40 only.
  std::u16string many;
  for (int i = 0; i < 100; ++i) many += u"中";
  WriteAll(dir_ / "many.txt", Gbk(many));
  ASSERT_EQ(Run({"--single", (dir_ / "many.txt").string()}), 0) << err_.str();
  EXPECT_FALSE(fs::exists(dir_ / "many-2.pm6"));
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "\xE4\xB8\xAD";
  // 100 characters less 8 cells leaves 92. The message gives the full count but shows 40
  // characters, then an ellipsis (E2 80 A6).
  EXPECT_NE(err_.str().find("92 characters found no free cell in the template and were left "
                            "out: " +
                            forty + "\xE2\x80\xA6\n"),
            std::string::npos)
      << err_.str();
}

// The further documents are planned with the rest: long.txt would go on into
// long-2.pm6, which long-2.txt writes, so nothing at all is written.
TEST_F(CliTest, FurtherDocumentsThatWouldCollideWriteNothing) {
  WriteAll(dir_ / "long.txt", Gbk(u"中文中文中文中文中文"));
  WriteAll(dir_ / "long-2.txt", Gbk(u"中"));
  // Ten characters in eight cells need a second document, which is what makes the names clash.
  EXPECT_EQ(Run({(dir_ / "long.txt").string(), (dir_ / "long-2.txt").string()}), 2);
  EXPECT_NE(err_.str().find("long-2.pm6"), std::string::npos) << err_.str();
  // The hyphen sorts before the dot, so long-2.txt comes first.
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"long-2.txt", "long.txt", "prog"}));
}

// A template that is no PageMaker document has cells but no rows that can be
// read: the text runs on, and a note says why.
TEST_F(CliTest, LineBreaksRunOnWhereTheTemplatesRowsCannotBeRead) {
  WriteAll(dir_ / "lines.txt", Gbk(u"中\r\n文\r\n"));
  ASSERT_EQ(Run({(dir_ / "lines.txt").string()}), 0) << err_.str();
  EXPECT_EQ(ReadAll(dir_ / "lines.pm6").substr(kCharStart, 4), Gbk(u"中文"));
  EXPECT_NE(err_.str().find("rows cannot be read (not a PageMaker document"), std::string::npos)
      << err_.str();
  // The break at the very end of the input counts too, which makes two.
  EXPECT_NE(err_.str().find("2 line breaks did not start a new row"), std::string::npos);
  // With --flow running on is what was asked for, so neither note appears.
  ASSERT_EQ(Run({"--flow", (dir_ / "lines.txt").string()}), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");
}

TEST_F(CliTest, ErrorsAreOneLineAndWriteNothing) {
  WriteAll(dir_ / "a.txt", Gbk(u"中"));
  // Stands where a.txt would be written by default, so a run that fails late and has already
  // touched its output is noticed.
  const std::string before = "previous document";
  WriteAll(dir_ / "a.pm6", before);

  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  // Status 1 goes with a script, template or input that is missing, empty or a folder; status 2
  // with an output that cannot be used as named. The rows that read - get empty standard input,
  // the default of Run.
  const Case cases[] = {
      {"missing script", {"--script", (dir_ / "none.dat").string(), (dir_ / "a.txt").string()}, 1},
      {"missing template",
       {"--template", (dir_ / "none.pro").string(), (dir_ / "a.txt").string()},
       1},
      {"missing input", {(dir_ / "none.txt").string()}, 1},
      {"empty input", {"-o", (dir_ / "a.pm6").string(), "-"}, 1},
      {"two inputs, one output file",
       {"-o", (dir_ / "a.pm6").string(), (dir_ / "a.txt").string(), "-"},
       2},
      {"output replaces its input",
       {"-o", (dir_ / "a.txt").string(), (dir_ / "a.txt").string()},
       2},
      {"output replaces the template",
       {"-o", (data() / "RUBETA.PRO").string(), (dir_ / "a.txt").string()},
       2},
      {"output replaces the script",
       {"-o", (data() / "RUBETA.DAT").string(), (dir_ / "a.txt").string()},
       2},
      {"output in a missing folder",
       {"-o", (dir_ / "none" / "a.pm6").string(), (dir_ / "a.txt").string()},
       2},
      {"output names a missing folder",
       {"-o", (dir_ / "none" / "").string(), (dir_ / "a.txt").string()},
       2},
      {"input is a folder", {(dir_ / "prog").string()}, 1},
  };
  const std::string templ = ReadAll(data() / "RUBETA.PRO");
  const std::string script = ReadAll(data() / "RUBETA.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.args), c.status);
    const std::string err = err_.str();
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(err.rfind("glossa-annotate: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(ReadAll(dir_ / "a.pm6"), before);
    // An exact list, so a leftover temporary file fails the case as well as an unwanted document.
    EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"a.pm6", "a.txt", "prog"}));
    EXPECT_EQ(ReadAll(data() / "RUBETA.PRO"), templ);
    EXPECT_EQ(ReadAll(data() / "RUBETA.DAT"), script);
    EXPECT_EQ(Listing(data()), (std::vector<std::string>{"RUBETA.DAT", "RUBETA.PRO"}));
  }
}

// Printed output that cannot be delivered (a full disk, a closed pipe) fails
// the run instead of ending it with success.
TEST_F(CliTest, OutputThatCannotBeWrittenFails) {
  WriteAll(dir_ / "a.txt", Gbk(u"中"));
  const std::vector<std::vector<std::string>> runs = {
      {"--version"}, {"--help"}, {"--markup", (dir_ / "a.txt").string()}};
  for (const auto& args : runs) {
    SCOPED_TRACE(args.front());
    std::ostream broken(nullptr);  // every write fails
    // Built by hand because Run would connect out_. For the same reason err_ has to be emptied
    // here before each run.
    Environment env{dir_ / "prog", "", {}, &in_, &broken, &err_};
    err_.str("");
    EXPECT_EQ(RunCli(args, env), 1);
    EXPECT_EQ(err_.str(), "glossa-annotate: cannot write to standard output\n");
  }
}

TEST_F(CliTest, CollidingOutputsFailBeforeAnythingIsWritten) {
  fs::create_directories(dir_ / "x");
  fs::create_directories(dir_ / "y");
  fs::create_directories(dir_ / "out");
  WriteAll(dir_ / "x" / "t.txt", Gbk(u"中"));
  WriteAll(dir_ / "y" / "t.txt", Gbk(u"文"));
  // With a folder after -o, each document is named after its input, so both would become
  // out/t.pm6.
  EXPECT_EQ(Run({"-o", (dir_ / "out").string(), (dir_ / "x" / "t.txt").string(),
                 (dir_ / "y" / "t.txt").string()}),
            2);
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
}

TEST_F(CliTest, InspectListsWhatStandsInTheShippedTemplatesCells) {
  // Inspecting needs a real PageMaker document, which the fixture's generated template is not. The
  // script is still the fixture's.
  const fs::path templ = fs::path(GLOSSA_SOURCE_DATA_DIR) / "RUBETA.PRO";
  WriteAll(dir_ / "t.txt", Gbk(u"中文"));
  ASSERT_EQ(Run({"--template", templ.string(), (dir_ / "t.txt").string()}), 0) << err_.str();
  ASSERT_EQ(Run({"--inspect", (dir_ / "t.pm6").string()}), 0) << err_.str();
  const std::string listing = out_.str();
  EXPECT_NE(listing.find("\xE4\xB8\xAD  zho1ng"), std::string::npos) << listing;  // 中
  EXPECT_NE(listing.find("\xE6\x96\x87  we2n"), std::string::npos) << listing;    // 文
  EXPECT_NE(listing.find(": 2 filled,"), std::string::npos) << listing;

  // A plain text file is refused with status 1.
  EXPECT_EQ(Run({"--inspect", (dir_ / "t.txt").string()}), 1);
  EXPECT_NE(err_.str().find("not a PageMaker document"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace glossa::cli

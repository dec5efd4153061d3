#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/cli/annotate_cli.h"
#include "app/cli/cli_options.h"
#include "app/cli/job_plan.h"
#include "base/gbk_codec.h"
#include "pm6/compound_file.h"
#include "pm6/template_design.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_template.h"

namespace glossa::cli {
namespace {
namespace fs = std::filesystem;

constexpr std::size_t kCharCells = 8;
const TemplateLayout& kLayout = ShippedLayout();
const std::size_t kPinyinStart = kLayout.pinyin_cells[0];

// The bytes of the first `n` character cells of a document.
std::string Cells(const std::string& document, std::size_t n) {
  std::string cells;
  for (std::size_t k = 0; k < n; ++k) cells += document.substr(kLayout.character_cells[k], 2);
  return cells;
}

using testing::ReadBytes;
using testing::WriteBytes;

std::string Gbk(std::u16string_view text) { return gbk::Encode(text).value(); }

// A folder with a data/ of a two-character script and a template of eight
// cells, and the streams of one run.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("glossa-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "prog" / "data");
    WriteBytes(data() / "RUBETA.PRO", testing::AsPageMakerFile(RawTemplate()));
    WriteBytes(data() / "RUBETA.DAT",
               Gbk(u"sample script\r\n[Found]\r\n中\r\n-\r\n[F]中[C]zho1ng[HK]\r\n"
                   u"[Found]\r\n文\r\n-\r\n[F]文[C]we2n[HK]\r\n"));
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path data() const { return dir_ / "prog" / "data"; }

  // The template's bytes as the fill sees them, without the compound file
  // around them: what --no-template-check takes.
  static std::string RawTemplate() {
    return testing::MakeLaidOutTemplateBytes(kLayout.MinimumTemplateSize() + 100, kCharCells);
  }

  int Run(std::vector<std::string> args, const std::string& stdin_text = "") {
    in_.clear();
    in_.str(stdin_text);
    out_.str("");
    err_.str("");
    Environment env{dir_ / "prog", "", user_, &in_, &out_, &err_};
    return RunCli(args, env);
  }

  // Files in `folder` other than the ones named.
  std::vector<std::string> Listing(const fs::path& folder) const {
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
  Result<Options> ok = ParseOptions({"--script", "s.dat", "a.txt", "--", "-b.txt"});
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->script, "s.dat");
  EXPECT_EQ(ok->inputs, (std::vector<fs::path>{"a.txt", "-b.txt"}));
}

TEST_F(CliTest, AnnotatesGbkAndUtf8FilesIntoDocuments) {
  WriteBytes(dir_ / "gbk.txt", Gbk(u"中文"));
  WriteBytes(dir_ / "utf8.txt", "\xE6\x96\x87\xE4\xB8\xAD");  // 文中
  ASSERT_EQ(Run({(dir_ / "gbk.txt").string(), (dir_ / "utf8.txt").string()}), 0) << err_.str();

  const std::string templ = ReadBytes(data() / "RUBETA.PRO");
  const std::string doc = ReadBytes(dir_ / "gbk.pm6");
  ASSERT_EQ(doc.size(), templ.size());
  EXPECT_EQ(Cells(doc, 3), Gbk(u"中文") + std::string(2, '\0'));
  EXPECT_EQ(doc.substr(kPinyinStart, 8), std::string("\x06\x00zho1ng", 8));
  EXPECT_EQ(doc.substr(kLayout.pinyin_cells[1], 8), std::string("\x04\x00we2n\0\0", 8));
  // Everything after the filled ranges is the template's own.
  EXPECT_EQ(doc.substr(kLayout.MinimumTemplateSize()), templ.substr(kLayout.MinimumTemplateSize()));
  EXPECT_EQ(Cells(ReadBytes(dir_ / "utf8.pm6"), 2), Gbk(u"文中"));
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
  WriteBytes(user_.xdg_data_home / "glossa" / "RUBETA.DAT",
             Gbk(u"edited\r\n[Found]\r\n中\r\n-\r\n[F]中[C]zhong[HK]\r\n"));
  ASSERT_EQ(Run({"--markup"}, Gbk(u"中")), 0) << err_.str();
  EXPECT_EQ(out_.str(), "[F]\xE4\xB8\xAD[C]zhong[HK]\n");
  ASSERT_EQ(Run({"-o", (dir_ / "x.pm6").string()}, Gbk(u"中")), 0) << err_.str();
  EXPECT_EQ(ReadBytes(dir_ / "x.pm6").substr(kPinyinStart, 8), std::string("\x05\x00zhong\0", 8));
}

TEST_F(CliTest, ReadsStandardInputAndPrintsMarkup) {
  ASSERT_EQ(Run({"--markup"}, "\xE4\xB8\xAD!"), 0) << err_.str();
  EXPECT_EQ(out_.str(), "[F]\xE4\xB8\xAD[C]zho1ng[HK]!\n");

  const fs::path out = dir_ / "from-stdin.pm6";
  ASSERT_EQ(Run({"-o", out.string()}, Gbk(u"文")), 0) << err_.str();
  EXPECT_EQ(Cells(ReadBytes(out), 1), Gbk(u"文"));
}

// A section cut short at the end of the script (one being written) is not
// applied; both the document and the markup say so.
TEST_F(CliTest, TellsOfAScriptThatEndsInsideASection) {
  WriteBytes(data() / "RUBETA.DAT",
             ReadBytes(data() / "RUBETA.DAT") + Gbk(u"[Found]\r\n[F]中[C]zho1ng[HK]\r\n-\r\n"));
  WriteBytes(dir_ / "a.txt", Gbk(u"中"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{(dir_ / "a.txt").string()},
        std::vector<std::string>{"--markup", (dir_ / "a.txt").string()}}) {
    SCOPED_TRACE(args.front());
    ASSERT_EQ(Run(args), 0) << err_.str();
    EXPECT_NE(err_.str().find("note: the script ends inside a section"), std::string::npos)
        << err_.str();
  }
}

TEST_F(CliTest, ALongTextGoesOnIntoFurtherDocuments) {
  // Nine annotated characters for eight cells: the ninth begins long-2.pm6.
  WriteBytes(dir_ / "long.txt", Gbk(u"中文中文中文中文文"));
  ASSERT_EQ(Run({(dir_ / "long.txt").string()}), 0) << err_.str();
  EXPECT_EQ(Cells(ReadBytes(dir_ / "long.pm6"), 8), Gbk(u"中文中文中文中文"));
  EXPECT_EQ(Cells(ReadBytes(dir_ / "long-2.pm6"), 2), Gbk(u"文") + std::string(2, '\0'));
  EXPECT_NE(out_.str().find("long.pm6: 8 characters"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("long-2.pm6: 1 character with its pinyin"), std::string::npos)
      << out_.str();
  EXPECT_EQ(err_.str(), "");

  // -o names the first; the others follow it.
  ASSERT_EQ(Run({"-o", (dir_ / "out.pm6").string(), (dir_ / "long.txt").string()}), 0);
  EXPECT_TRUE(fs::exists(dir_ / "out-2.pm6"));

  // One document, as before: what has no cell is named, the first 40 only.
  std::u16string many;
  for (int i = 0; i < 100; ++i) many += u"中";
  WriteBytes(dir_ / "many.txt", Gbk(many));
  ASSERT_EQ(Run({"--single", (dir_ / "many.txt").string()}), 0) << err_.str();
  EXPECT_FALSE(fs::exists(dir_ / "many-2.pm6"));
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "\xE4\xB8\xAD";
  EXPECT_NE(err_.str().find("92 characters found no free cell in the template and were left "
                            "out: " +
                            forty + "\xE2\x80\xA6\n"),
            std::string::npos)
      << err_.str();
}

// A shorter run removes the older members of its series, and only those:
// documents of its template named as members after its last one.
TEST_F(CliTest, AShorterRunRemovesTheOlderMembersOfItsSeries) {
  const fs::path poem = dir_ / "poem.txt";
  WriteBytes(poem, Gbk(u"中文中文中文中文中文中文中文中文中文"));  // 18: three documents
  ASSERT_EQ(Run({poem.string()}), 0) << err_.str();
  ASSERT_TRUE(fs::exists(dir_ / "poem-3.pm6"));
  WriteBytes(dir_ / "poem-notes.pm6", "notes");
  WriteBytes(dir_ / "poem-x.txt", "x");
  // Named as a member, but no document of this template.
  WriteBytes(dir_ / "poem-4.pm6", testing::AsPageMakerFile(RawTemplate() + "other"));

  WriteBytes(poem, Gbk(u"中文"));
  ASSERT_EQ(Run({poem.string()}), 0) << err_.str();
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"poem-4.pm6", "poem-notes.pm6", "poem-x.txt",
                                                     "poem.pm6", "poem.txt", "prog"}));
  EXPECT_NE(err_.str().find("removed 2 older continuation documents"), std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("kept " + (dir_ / "poem-4.pm6").string() +
                            ": it is named as a further document"),
            std::string::npos)
      << err_.str();
}

// An older member that cannot be removed is an error that names it, not a
// success: it still holds the earlier run's pages. The new document is
// written all the same.
TEST_F(CliTest, AnOlderMemberThatCannotBeRemovedIsNamed) {
  const fs::path folder = dir_ / "locked";
  fs::create_directories(folder);
  const fs::path poem = folder / "poem.txt";
  WriteBytes(poem, Gbk(u"中文中文中文中文中文"));  // 10: two documents
  ASSERT_EQ(Run({poem.string()}), 0) << err_.str();
  const fs::path older = folder / "poem-2.pm6";
  ASSERT_TRUE(fs::exists(older));
  // Root removes files from any folder, but not an immutable file; anyone
  // else is kept out by the folder's mode (poem.pm6 is then rewritten in
  // place).
  const bool root = ::geteuid() == 0;
  const int fd = ::open(older.c_str(), O_RDONLY);
  int flags = 0;
  const bool locked =
      root ? fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                 (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0)
           : ::chmod(folder.c_str(), 0500) == 0;
  if (!locked) {
    if (fd >= 0) ::close(fd);
    GTEST_SKIP() << "this file system keeps no file from being removed";
  }
  WriteBytes(poem.string() + ".short", Gbk(u"文"));
  const int status = Run({"-o", (folder / "poem.pm6").string(), poem.string() + ".short"});
  if (root) {
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  } else {
    ::chmod(folder.c_str(), 0700);
  }
  ::close(fd);
  EXPECT_EQ(status, 1);
  const std::string err = err_.str();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("cannot remove the older continuation document " + older.string()),
            std::string::npos)
      << err;
  EXPECT_EQ(Cells(ReadBytes(folder / "poem.pm6"), 2), Gbk(u"文") + std::string(2, '\0'));
}

// The further documents of a series go beside the file the first one
// really replaces: through a link, its target's; a device takes one.
TEST_F(CliTest, AFurtherDocumentGoesBesideTheRealTarget) {
  WriteBytes(dir_ / "long.txt", Gbk(u"中文中文中文中文中文"));
  fs::create_directories(dir_ / "real");
  fs::create_symlink("real/target.pm6", dir_ / "link.pm6");
  ASSERT_EQ(Run({"-o", (dir_ / "link.pm6").string(), (dir_ / "long.txt").string()}), 0)
      << err_.str();
  EXPECT_EQ(Listing(dir_ / "real"), (std::vector<std::string>{"target-2.pm6", "target.pm6"}));
  EXPECT_FALSE(fs::exists(dir_ / "link-2.pm6"));

  ASSERT_EQ(Run({"-o", "/dev/null", (dir_ / "long.txt").string()}), 0) << err_.str();
  EXPECT_FALSE(fs::exists("/dev/null-2"));
  EXPECT_NE(err_.str().find("/dev/null is no regular file and takes one document: 1 further "
                            "document of the text was left out"),
            std::string::npos)
      << err_.str();
}

// The further documents are planned with the rest: long.txt would go on into
// long-2.pm6, which long-2.txt writes, so nothing at all is written.
TEST_F(CliTest, FurtherDocumentsThatWouldCollideWriteNothing) {
  WriteBytes(dir_ / "long.txt", Gbk(u"中文中文中文中文中文"));
  WriteBytes(dir_ / "long-2.txt", Gbk(u"中"));
  EXPECT_EQ(Run({(dir_ / "long.txt").string(), (dir_ / "long-2.txt").string()}), 2);
  EXPECT_NE(err_.str().find("long-2.pm6"), std::string::npos) << err_.str();
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"long-2.txt", "long.txt", "prog"}));
}

// With a real template (here two rows of four cells), each line of the text
// starts a row, and a line break at a document's end starts the next on its
// first row; --inspect lists the cells.
TEST_F(CliTest, LinesStartRowsOfARealTemplate) {
  pm6::PageDesign design = pm6::StandardDesign();
  design.columns = 4;
  design.rows = 2;
  design.pages = 1;
  Result<std::string> templ = pm6::BuildTemplate(design);
  ASSERT_TRUE(templ.ok()) << templ.status().message();
  WriteBytes(data() / "RUBETA.PRO", templ.value());
  WriteBytes(dir_ / "poem.txt", Gbk(u"中文\r\n中\r\n中文中文\r\n文"));
  ASSERT_EQ(Run({(dir_ / "poem.txt").string()}), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");

  const TemplateLayout layout = pm6::DesignLayout(design);
  auto cells = [&](const fs::path& document) {
    return testing::ShownCells(ReadBytes(document), layout);
  };
  EXPECT_EQ(cells(dir_ / "poem.pm6"), Gbk(u"中文") + "__" + Gbk(u"中") + "___");
  EXPECT_EQ(cells(dir_ / "poem-2.pm6"), Gbk(u"中文中文") + Gbk(u"文") + "___");
  ASSERT_EQ(Run({"--inspect", (dir_ / "poem-2.pm6").string()}), 0) << err_.str();
  EXPECT_NE(out_.str().find("      5  p1  \xE6\x96\x87  we2n\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("8 cells: 5 filled, 3 empty"), std::string::npos) << out_.str();
}

// A template that is no PageMaker document has cells but no rows that can be
// read: the text runs on, and a note says why.
TEST_F(CliTest, LineBreaksRunOnWhereTheTemplatesRowsCannotBeRead) {
  WriteBytes(dir_ / "lines.txt", Gbk(u"中\r\n文\r\n"));
  ASSERT_EQ(Run({(dir_ / "lines.txt").string()}), 0) << err_.str();
  EXPECT_EQ(Cells(ReadBytes(dir_ / "lines.pm6"), 2), Gbk(u"中文"));
  EXPECT_NE(err_.str().find("rows cannot be read (not a PageMaker document"), std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("2 line breaks did not start a new row"), std::string::npos);
  ASSERT_EQ(Run({"--flow", (dir_ / "lines.txt").string()}), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");
}

TEST_F(CliTest, ErrorsAreOneLineAndWriteNothing) {
  WriteBytes(dir_ / "a.txt", Gbk(u"中"));
  const std::string before = "previous document";
  WriteBytes(dir_ / "a.pm6", before);
  const fs::path bad = dir_ / "bad";
  fs::create_directory(bad);
  WriteBytes(bad / "picture.txt", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
  WriteBytes(bad / "emoji.txt", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
  WriteBytes(bad / "empty.dat", "");
  std::string growing;
  for (int i = 0; i < 40; ++i) growing += "[Found]\r\n\xD6\xD0\r\n\r\n\xD6\xD0\xD6\xD0\r\n";
  WriteBytes(bad / "growing.dat", growing);
  ASSERT_EQ(::mkfifo((bad / "fifo").c_str(), 0600), 0);
  const std::string known = "\xE4\xB8\xAD\n";  // 中
  WriteBytes(bad / "known.txt", known);
  const std::string design =
      ReadBytes(fs::path(GLOSSA_SOURCE_DATA_DIR) / "designs" / "grade2.design");
  WriteBytes(bad / "my.design", design);

  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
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
      {"output replaces the list of known characters",
       {"--known", (bad / "known.txt").string(), "-o", (bad / "known.txt").string(),
        (dir_ / "a.txt").string()},
       2},
      {"export replaces the design file",
       {"--design", (bad / "my.design").string(), "--html", (bad / "my.design").string(),
        (dir_ / "a.txt").string()},
       2},
      {"output in a missing folder",
       {"-o", (dir_ / "none" / "a.pm6").string(), (dir_ / "a.txt").string()},
       2},
      {"output to standard output", {"-o", "-", (dir_ / "a.txt").string()}, 2},
      {"export to standard output", {"--pdf", "-", (dir_ / "a.txt").string()}, 2},
      {"output names a missing folder",
       {"-o", (dir_ / "none" / "").string(), (dir_ / "a.txt").string()},
       2},
      {"input is a folder", {(dir_ / "prog").string()}, 1},
      {"input is no text", {"-o", (dir_ / "a.pm6").string(), (bad / "picture.txt").string()}, 1},
      {"script is a FIFO", {"--script", (bad / "fifo").string(), (dir_ / "a.txt").string()}, 1},
      {"script is a folder", {"--script", bad.string(), (dir_ / "a.txt").string()}, 1},
      {"script without sections",
       {"--script", (bad / "empty.dat").string(), (dir_ / "a.txt").string()},
       1},
      {"script that grows the text without end",
       {"--script", (bad / "growing.dat").string(), (dir_ / "a.txt").string()},
       1},
      {"template is a device", {"--template", "/dev/zero", (dir_ / "a.txt").string()}, 1},
      {"template is a script",
       {"--template", (data() / "RUBETA.DAT").string(), (dir_ / "a.txt").string()},
       1},
      {"nothing to place", {"-o", (dir_ / "a.pm6").string(), (bad / "emoji.txt").string()}, 1},
  };
  const std::string templ = ReadBytes(data() / "RUBETA.PRO");
  const std::string script = ReadBytes(data() / "RUBETA.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.args), c.status);
    const std::string err = err_.str();
    EXPECT_EQ(err.rfind("glossa-annotate: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(ReadBytes(dir_ / "a.pm6"), before);
    EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"a.pm6", "a.txt", "bad", "prog"}));
    EXPECT_EQ(ReadBytes(data() / "RUBETA.PRO"), templ);
    EXPECT_EQ(ReadBytes(data() / "RUBETA.DAT"), script);
    EXPECT_EQ(Listing(data()), (std::vector<std::string>{"RUBETA.DAT", "RUBETA.PRO"}));
    EXPECT_EQ(ReadBytes(bad / "known.txt"), known);
    EXPECT_EQ(ReadBytes(bad / "my.design"), design);
  }
}

// A list of known characters or a design file that cannot be read is named
// as what it was read as, not only by its path.
TEST_F(CliTest, SaysWhichDataFileCouldNotBeRead) {
  WriteBytes(dir_ / "a.txt", Gbk(u"中"));
  const struct {
    const char* option;
    fs::path path;
    const char* said;
  } cases[] = {
      {"--known", dir_ / "none.txt", "cannot read the list of known characters: "},
      {"--known", dir_ / "prog", "cannot read the list of known characters: "},
      {"--design", dir_ / "none.design", "cannot read the design: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Run({c.option, c.path.string(), (dir_ / "a.txt").string()}), 1);
    EXPECT_EQ(err_.str().rfind(std::string("glossa-annotate: ") + c.said, 0), 0u) << err_.str();
    EXPECT_NE(err_.str().find(c.path.string()), std::string::npos) << err_.str();
  }
  EXPECT_FALSE(fs::exists(dir_ / "a.pm6"));
}

// Printed output that cannot be delivered (a full disk, a closed pipe) fails
// the run instead of ending it with success.
TEST_F(CliTest, OutputThatCannotBeWrittenFails) {
  WriteBytes(dir_ / "a.txt", Gbk(u"中"));
  const std::vector<std::vector<std::string>> runs = {
      {"--version"}, {"--help"}, {"--markup", (dir_ / "a.txt").string()}};
  for (const auto& args : runs) {
    SCOPED_TRACE(args.front());
    std::ostream broken(nullptr);  // every write fails
    Environment env{dir_ / "prog", "", {}, &in_, &broken, &err_};
    err_.str("");
    EXPECT_EQ(RunCli(args, env), 1);
    EXPECT_EQ(err_.str(), "glossa-annotate: cannot write to standard output\n");
  }
}

// In a batch, a text that places nothing is named and fails the run; the
// other texts are written.
TEST_F(CliTest, ATextThatPlacesNothingIsNamed) {
  WriteBytes(dir_ / "a.txt", Gbk(u"中"));
  WriteBytes(dir_ / "emoji.txt", "\xF0\x9F\x98\x80");
  WriteBytes(dir_ / "breaks.txt", "\r\n\r\n");
  fs::create_directories(dir_ / "out");
  EXPECT_EQ(Run({"-o", (dir_ / "out").string(), (dir_ / "emoji.txt").string(),
                 (dir_ / "a.txt").string(), (dir_ / "breaks.txt").string()}),
            1);
  const std::string err = err_.str();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  for (const char* name : {"emoji.txt", "breaks.txt"}) {
    EXPECT_NE(err.find("glossa-annotate: " + (dir_ / name).string() + ": nothing was placed"),
              std::string::npos)
        << err;
  }
  EXPECT_EQ(Listing(dir_ / "out"), (std::vector<std::string>{"a.pm6"}));
}

TEST_F(CliTest, CollidingOutputsFailBeforeAnythingIsWritten) {
  fs::create_directories(dir_ / "x");
  fs::create_directories(dir_ / "y");
  fs::create_directories(dir_ / "out");
  WriteBytes(dir_ / "x" / "t.txt", Gbk(u"中"));
  WriteBytes(dir_ / "y" / "t.txt", Gbk(u"文"));
  EXPECT_EQ(Run({"-o", (dir_ / "out").string(), (dir_ / "x" / "t.txt").string(),
                 (dir_ / "y" / "t.txt").string()}),
            2);
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
}

// The line of a written document counts with their pinyin only the cells
// that have it, and the known characters left bare apart.
TEST_F(CliTest, TheCountsWithPinyinLeaveOutTheCellsWithout) {
  WriteBytes(dir_ / "known.txt", "\xE4\xB8\xAD\n");  // 中
  WriteBytes(dir_ / "t.txt", Gbk(u"中文"));
  ASSERT_EQ(Run({"--known", (dir_ / "known.txt").string(), (dir_ / "t.txt").string()}), 0)
      << err_.str();
  EXPECT_NE(out_.str().find(": 1 character with its pinyin, 1 known character left without "
                            "pinyin\n"),
            std::string::npos)
      << out_.str();
}

// The cells in order with the pinyin over each; a placed "囗", whose bytes
// are the placeholder's, keeps its cell and counts as filled, and the
// characters after it keep their own pinyin.
TEST_F(CliTest, InspectListsWhatStandsInTheShippedTemplatesCells) {
  const fs::path templ = fs::path(GLOSSA_SOURCE_DATA_DIR) / "RUBETA.PRO";
  WriteBytes(data() / "RUBETA.DAT",
             ReadBytes(data() / "RUBETA.DAT") + Gbk(u"[Found]\r\n囗\r\n-\r\n[F]囗[C]we2i[HK]\r\n"));
  WriteBytes(dir_ / "t.txt", Gbk(u"中囗文"));
  ASSERT_EQ(Run({"--template", templ.string(), (dir_ / "t.txt").string()}), 0) << err_.str();
  EXPECT_NE(out_.str().find("3 characters with their pinyin"), std::string::npos) << out_.str();
  ASSERT_EQ(Run({"--inspect", (dir_ / "t.pm6").string()}), 0) << err_.str();
  const std::string listing = out_.str();
  EXPECT_NE(listing.find("1  p1  \xE4\xB8\xAD  zho1ng"), std::string::npos) << listing;  // 中
  EXPECT_NE(listing.find("2  p1  \xE5\x9B\x97  we2i"), std::string::npos) << listing;    // 囗
  EXPECT_NE(listing.find("3  p1  \xE6\x96\x87  we2n"), std::string::npos) << listing;    // 文
  EXPECT_NE(listing.find(": 3 filled,"), std::string::npos) << listing;

  EXPECT_EQ(Run({"--inspect", (dir_ / "t.txt").string()}), 1);
  EXPECT_NE(err_.str().find("not a PageMaker document"), std::string::npos) << err_.str();
}

// What cannot serve as a template is refused, naming it, unless
// --no-template-check takes it as it is.
TEST_F(CliTest, RefusesWhatCannotBeATemplate) {
  WriteBytes(dir_ / "a.txt", Gbk(u"中"));
  ASSERT_EQ(Run({"-o", (dir_ / "filled.pm6").string(), (dir_ / "a.txt").string()}), 0)
      << err_.str();
  std::string no_pinyin = RawTemplate();
  for (std::size_t k = 0; k < kCharCells; ++k) {
    no_pinyin.replace(kLayout.pinyin_cells[k], 8, std::string(8, '\0'));
  }
  WriteBytes(dir_ / "raw.pro", RawTemplate());
  // A script as long as a template.
  WriteBytes(dir_ / "script.pro", ReadBytes(data() / "RUBETA.DAT") + std::string(200000, ';'));
  WriteBytes(dir_ / "no-pinyin.pro", testing::AsPageMakerFile(no_pinyin));
  WriteBytes(dir_ / "other-stream.pro",
             pm6::WriteCompoundFile("Workbook", RawTemplate().substr(512)).value());
  struct Case {
    const char* name;
    fs::path templ;
    std::string says;
  };
  const Case cases[] = {
      {"a script", dir_ / "script.pro", "not a PageMaker document: not a compound"},
      {"bytes without the compound file", dir_ / "raw.pro", "not a compound (OLE2) file"},
      {"a compound file of something else", dir_ / "other-stream.pro", "no PageMaker stream"},
      {"a filled document", dir_ / "filled.pm6", "has no character placeholder"},
      {"no pinyin cells", dir_ / "no-pinyin.pro", "has no pinyin placeholder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run({"--template", c.templ.string(), "-o", (dir_ / "out.pm6").string(),
                   (dir_ / "a.txt").string()}),
              1);
    EXPECT_NE(err_.str().find("cannot read the template: " + c.templ.string()), std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(dir_ / "out.pm6"));
  }
  ASSERT_EQ(Run({"--no-template-check", "--template", (dir_ / "raw.pro").string(), "-o",
                 (dir_ / "out.pm6").string(), (dir_ / "a.txt").string()}),
            0)
      << err_.str();
  EXPECT_EQ(Cells(ReadBytes(dir_ / "out.pm6"), 1), Gbk(u"中"));
}

TEST_F(CliTest, ReadsTheEncodingAskedForAndNamesBadBytes) {
  const std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
  WriteBytes(dir_ / "utf8.txt", utf8);
  ASSERT_EQ(Run({"--markup", "--encoding", "gbk", (dir_ / "utf8.txt").string()}), 0);
  EXPECT_EQ(out_.str().find("[F]"), std::string::npos) << "UTF-8 bytes read as GBK: no 中 or 文";
  ASSERT_EQ(Run({"--markup", "--encoding", "UTF-16", "-"}, std::string("\xFF\xFE\x2D\x4E", 4)), 0);
  EXPECT_EQ(out_.str(), "[F]\xE4\xB8\xAD[C]zho1ng[HK]\n");

  // UTF-8 with one damaged byte stays UTF-8; the byte is named.
  std::string damaged;
  for (int i = 0; i < 10; ++i) damaged += utf8;
  damaged.insert(9, 1, '\xFF');
  WriteBytes(dir_ / "damaged.txt", damaged);
  ASSERT_EQ(Run({"--markup", (dir_ / "damaged.txt").string()}), 0) << err_.str();
  EXPECT_NE(out_.str().find("[F]\xE4\xB8\xAD[C]zho1ng[HK][F]\xE6\x96\x87[C]we2n[HK]"),
            std::string::npos);
  EXPECT_NE(err_.str().find("note: read as UTF-8 (detected): 1 byte is no UTF-8, at offset 9; "
                            "it was replaced by U+FFFD"),
            std::string::npos)
      << err_.str();

  // A stray NUL byte in UTF-8 (here inside 文) is dropped and named; the text
  // is not read as UTF-16.
  std::string nul = utf8 + utf8 + utf8 + "\n";
  nul.insert(4, 1, '\0');
  WriteBytes(dir_ / "nul.txt", nul);
  ASSERT_EQ(Run({"--markup", (dir_ / "nul.txt").string()}), 0) << err_.str();
  std::string markup;
  for (int i = 0; i < 3; ++i) markup += "[F]\xE4\xB8\xAD[C]zho1ng[HK][F]\xE6\x96\x87[C]we2n[HK]";
  EXPECT_EQ(out_.str(), markup + "\n");
  EXPECT_NE(err_.str().find("note: read as UTF-8 (detected): 1 stray NUL byte dropped, the first "
                            "at offset 4"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(Run({"--encoding", "latin1", "a.txt"}), 2);
}

// A pipe works as an input: its document is named as standard input's.
TEST_F(CliTest, ReadsPipesAsInputs) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    const std::string text = Gbk(u"中文");
    if (fd >= 0 && ::write(fd, text.data(), text.size()) >= 0) ::close(fd);
  });
  const int status = Run({"-o", (dir_ / "piped.pm6").string(), fifo.string()});
  writer.join();
  ASSERT_EQ(status, 0) << err_.str();
  EXPECT_EQ(Cells(ReadBytes(dir_ / "piped.pm6"), 2), Gbk(u"中文"));

  Options options;
  options.inputs = {fifo, "/dev/stdin", dir_ / "poem.txt"};
  options.output.clear();
  Result<std::vector<Job>> jobs = PlanJobs(options, {data() / "RUBETA.DAT", data() / "RUBETA.PRO"});
  // Two streams would both be PMOUTPUT.pm6.
  EXPECT_FALSE(jobs.ok());
  options.inputs = {fifo, dir_ / "poem.txt"};
  jobs = PlanJobs(options, {data() / "RUBETA.DAT", data() / "RUBETA.PRO"});
  ASSERT_TRUE(jobs.ok()) << jobs.status().message();
  EXPECT_EQ(jobs.value()[0].output, "PMOUTPUT.pm6");
  EXPECT_EQ(jobs.value()[1].output, dir_ / "poem.pm6");
}

TEST_F(CliTest, InspectSaysWhatStandsWhereADocumentWasWanted) {
  fs::create_directory(dir_ / "folder.pm6");
  WriteBytes(dir_ / "huge.pm6", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");  // a compound file's start
  fs::resize_file(dir_ / "huge.pm6", std::uintmax_t{1} << 30);
  const std::pair<fs::path, std::string> cases[] = {
      {"/dev/zero", "is a character device, not a file"},
      {dir_ / "folder.pm6", "is a folder, not a file"},
      {dir_ / "huge.pm6", "is larger than the 67108864 bytes allowed"},
      {dir_ / "none.pm6", "file not found"},
  };
  for (const auto& [path, says] : cases) {
    EXPECT_EQ(Run({"--inspect", path.string()}), 1);
    EXPECT_NE(err_.str().find(says), std::string::npos) << err_.str();
  }
}

}  // namespace
}  // namespace glossa::cli

// The command line's readings: --doubts and the note that counts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/cli/annotate_cli.h"
#include "base/gbk_codec.h"
#include "pm6/compound_file.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_template.h"

namespace glossa::cli {
namespace {
namespace fs = std::filesystem;

using testing::ReadBytes;
using testing::WriteBytes;

// 他们还没有到 in a script whose 还 and 没 are marked doubtful, with a
// word 还钱; the same script without the marks.
std::u16string ScriptText(bool marked) {
  // With marks, note(u"hái", u"huán") yields "hái ? huán"; without them it yields just "hái". The
  // entry takes one line either way, so line numbers in the two scripts agree.
  const auto note = [&](std::u16string_view reading, std::u16string_view others) {
    return std::u16string(reading) + (marked ? u" ? " + std::u16string(others) : u"");
  };
  return u"[Found]\r\n他\r\ntā\r\n[F]他[C]t`[HK]\r\n"
         u"[Found]\r\n们\r\nmen\r\n[F]们[C]men[HK]\r\n"
         u"[Found]\r\n还\r\n" +
         note(u"hái", u"huán") +
         u"\r\n[F]还[C]h1i[HK]\r\n"
         u"[Found]\r\n没\r\n" +
         note(u"méi", u"mò") +
         u"\r\n[F]没[C]m5i[HK]\r\n"
         u"[Found]\r\n有\r\nyǒu\r\n[F]有[C]y0u[HK]\r\n"
         u"[Found]\r\n到\r\ndào\r\n[F]到[C]d3o[HK]\r\n"
         u"[Found]\r\n钱\r\nqián\r\n[F]钱[C]qi1n[HK]\r\n"
         u"[Found]\r\n[F]还[C]h1i[HK][F]钱[C]qi1n[HK]\r\nhuán qián\r\n"
         u"[F]还'[C]hu1n[HK][F]钱'[C]qi1n[HK]\r\n"
         u"[Found]\r\n银\r\nyín\r\n[F]银[C]y^n[HK]\r\n"
         u"[Found]\r\n行\r\n" +
         note(u"xíng", u"háng") +
         u"\r\n[F]行[C]x^ng[HK]\r\n"
         u"[Found]\r\n走\r\nzǒu\r\n[F]走[C]z0u[HK]\r\n"
         u"[Found]\r\n[F]银[C]y^n[HK][F]行[C]x^ng[HK]\r\nyín háng\r\n"
         u"[F]银'[C]y^n[HK][F]行'[C]h1ng[HK]\r\n"
         u"[Found]\r\n[F]行[C]x^ng[HK][F]走[C]z0u[HK]\r\nxíng zǒu\r\n"
         u"[F]行'[C]x^ng[HK][F]走'[C]z0u[HK]\r\n";
}

// Installs the marked script as the program's own RUBETA.DAT and puts the unmarked one outside the
// program folder, where a test reaches it with --script.
class CliReadingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data());
    WriteBytes(data() / "RUBETA.PRO", testing::AsPageMakerFile(testing::MakeLaidOutTemplateBytes(
                                          ShippedLayout().MinimumTemplateSize() + 100, 16)));
    WriteBytes(data() / "RUBETA.DAT", gbk::Encode(ScriptText(true)).value());
    WriteBytes(dir_.path() / "plain.dat", gbk::Encode(ScriptText(false)).value());
  }
  fs::path data() const { return dir_.path() / "prog" / "data"; }

  // Both streams are emptied first, so a check sees the last run's text alone. The environment is
  // built anew on each call, which is how a change to user_ takes effect at the next run.
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    Environment env{dir_.path() / "prog", "", user_, &in_, &out_, &err_};
    return RunCli(args, env);
  }
  std::string Input(const std::string& name, const std::string& utf8) {
    WriteBytes(dir_.path() / name, utf8);
    return (dir_.path() / name).string();
  }

  testing::ScratchDir dir_;
  // Holds no folders until a test sets one, which has to happen before the Run that should see it.
  UserFolders user_;
  std::istringstream in_;
  std::ostringstream out_, err_;
};

// 还 occurs twice in the text but counts once: in 还钱 the word entry settles its reading. With 没
// that makes the two doubts of the note.
TEST_F(CliReadingsTest, DoubtsListsWhatTheNoteCounts) {
  const std::string text = Input("t.txt", "他们还没有到\n还钱\n");
  ASSERT_EQ(Run({"--doubts", text, "-o", (dir_.path() / "t.pm6").string()}), 0) << err_.str();
  // The first line of the output is skipped. The rows after it are tab-separated: the character,
  // its surroundings with the character in brackets, the reading given and the other readings.
  EXPECT_EQ(out_.str().substr(out_.str().find('\n') + 1),
            "还\t他们[还]没有到\thái\thuán\n"
            "没\t他们还[没]有到\tméi\tmò\n");
  EXPECT_NE(err_.str().find("2 polyphonic characters were given the common reading"),
            std::string::npos)
      << err_.str();

  // A script without marks has no doubts, and no note.
  ASSERT_EQ(Run({"--doubts", "--script", (dir_.path() / "plain.dat").string(), text, "-o",
                 (dir_.path() / "u.pm6").string()}),
            0);
  // Doubt rows are recognised by their tabs, so output without a tab lists none.
  EXPECT_EQ(out_.str().find('\t'), std::string::npos) << out_.str();
  EXPECT_EQ(err_.str().find("polyphonic"), std::string::npos) << err_.str();
}

TEST_F(CliReadingsTest, TheUsersWordsWinOverTheScript) {
  user_.xdg_data_home = dir_.path() / "user-data";
  const fs::path words = user_.xdg_data_home / "glossa" / "words.txt";
  fs::create_directories(words.parent_path());
  // The one-character entry decides only where no word covers 行: the third line of the text gets
  // héng, while 行走 keeps the script's word reading.
  WriteBytes(words, "# mine\n银行 yín xíng\n行 héng\n");
  const std::string text = Input("t.txt", "银行\n行走\n行\n");
  // Strips the font markers to keep the expected strings short: [F]银'[C]y^n[HK] becomes 银'[C]y^n.
  // The erased length is 3 for [F] and 4 for [HK], told apart by the H.
  const auto triples = [](std::string utf8) {
    for (const char* marker : {"[F]", "[HK]"}) {
      for (std::size_t at; (at = utf8.find(marker)) != std::string::npos;)
        utf8.erase(at, 3 + (marker[1] == 'H'));
    }
    return utf8;
  };
  ASSERT_EQ(Run({"--markup", text}), 0) << err_.str();
  EXPECT_EQ(triples(out_.str()), "银'[C]y^n行'[C]x^ng\n行'[C]x^ng走'[C]z0u\n行'[C]h5ng\n");
  ASSERT_EQ(Run({"--markup", "--no-user-words", text}), 0) << err_.str();
  // The lone 行 has no quote mark now: it comes from the script's single entry, which is written
  // without one.
  EXPECT_EQ(triples(out_.str()), "银'[C]y^n行'[C]h1ng\n行'[C]x^ng走'[C]z0u\n行[C]x^ng\n");
  // --words adds a list after the user's: its entry of a word wins.
  const std::string extra = Input("extra.txt", "银行 yin2 hang2\n");
  ASSERT_EQ(Run({"--markup", "--words", extra, text}), 0) << err_.str();
  // 22 bytes are the first line: 10 for 银 with its code, 11 for 行 with its code and 1 for the line
  // end, a Chinese character being 3 bytes in UTF-8.
  EXPECT_EQ(triples(out_.str()).substr(0, 22), "银'[C]y^n行'[C]h1ng\n");

  // A bad line fails the run as a usage error and writes nothing.
  WriteBytes(words, "银行 yin\n");
  const fs::path document = dir_.path() / "t.pm6";
  EXPECT_EQ(Run({text, "-o", document.string()}), 2);
  EXPECT_NE(err_.str().find("words.txt:1: 银行 has 2 characters but 1 syllable"), std::string::npos)
      << err_.str();
  EXPECT_FALSE(fs::exists(document));
  // A list that cannot be found gives status 1, unlike the 2 for one with a bad line.
  EXPECT_EQ(Run({"--no-user-words", "--words", (dir_.path() / "none.txt").string(), text}), 1);
  // The user's list is still the bad one; the run succeeds because the option keeps it from being
  // read.
  EXPECT_EQ(Run({"--no-user-words", text, "-o", document.string()}), 0) << err_.str();
}

// In 银行走 the words 银行 and 行走 overlap on 行. The first one takes it, so 走 is left to its default
// reading. The second 还 stands before 银, forms no word and falls back to its default too.
TEST_F(CliReadingsTest, ExplainSaysWhatDecidedEachReading) {
  const std::string words = Input("words.txt", "# mine\n\n银行 yín xíng\n");
  const std::string text = Input("t.txt", "还钱，还银行走\n");
  ASSERT_EQ(Run({"--explain", "--words", words, text}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "还 huán  word 还钱 (RUBETA.DAT line 29)\n"
            "钱 qián  word 还钱 (RUBETA.DAT line 29)\n"
            "还 hái  default, polyphonic: hái huán\n"
            "银 yín  words.txt line 3\n"
            "行 xíng  words.txt line 3\n"
            "走 zǒu  default\n");
}

}  // namespace
}  // namespace glossa::cli

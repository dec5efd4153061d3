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
  // With marks, the note line becomes the reading, " ? " and the other readings, as in "hái ?
  // huán"; without them it is the reading alone.
  const auto note = [&](std::u16string_view reading, std::u16string_view others) {
    return std::u16string(reading) + (marked ? u" ? " + std::u16string(others) : u"");
  };
  // Each section is four lines: marker, find text, note, replacement. The 还钱 section must stay
  // last, because its find text is the two triples that the sections for 还 and 钱 write.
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
         u"[F]还'[C]hu1n[HK][F]钱'[C]qi1n[HK]\r\n";
}

// Runs the command line in-process on a scratch program folder and captures both output streams
// for the tests to inspect.
class CliReadingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data());
    WriteBytes(data() / "RUBETA.PRO", testing::AsPageMakerFile(testing::MakeLaidOutTemplateBytes(
                                          ShippedLayout().MinimumTemplateSize() + 100, 16)));
    // The marked script takes the default place, so a run without --script reads it; plain.dat
    // lies outside the data folder and has to be named.
    WriteBytes(data() / "RUBETA.DAT", gbk::Encode(ScriptText(true)).value());
    WriteBytes(dir_.path() / "plain.dat", gbk::Encode(ScriptText(false)).value());
  }
  fs::path data() const { return dir_.path() / "prog" / "data"; }

  int Run(std::vector<std::string> args) {
    // A test may call this twice; text left from the first run would break the checks that
    // something is absent from the second.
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
  UserFolders user_;
  std::istringstream in_;
  std::ostringstream out_, err_;
};

TEST_F(CliReadingsTest, DoubtsListsWhatTheNoteCounts) {
  const std::string text = Input("t.txt", "他们还没有到\n还钱\n");
  ASSERT_EQ(Run({"--doubts", text, "-o", (dir_.path() / "t.pm6").string()}), 0) << err_.str();
  // Skips the first output line and compares all the rest, so an extra row fails too. The 还 of 还钱
  // gets no row, since the word settles its reading.
  EXPECT_EQ(out_.str().substr(out_.str().find('\n') + 1),
            "还\t他们[还]没有到\thái\thuán\n"
            "没\t他们还[没]有到\tméi\tmò\n");
  // The count must equal the two rows above.
  EXPECT_NE(err_.str().find("2 polyphonic characters were given the common reading"),
            std::string::npos)
      << err_.str();

  // A script without marks has no doubts, and no note.
  ASSERT_EQ(Run({"--doubts", "--script", (dir_.path() / "plain.dat").string(), text, "-o",
                 (dir_.path() / "u.pm6").string()}),
            0);
  // Rows are tab-separated, so no tab means no row.
  EXPECT_EQ(out_.str().find('\t'), std::string::npos) << out_.str();
  EXPECT_EQ(err_.str().find("polyphonic"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace glossa::cli

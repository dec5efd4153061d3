/*
 * Checks how a script of [Found] sections rewrites a text. A section is the marker line and the
 * three lines after it: the text to find, a line without effect and the replacement. The sections
 * run in file order, each on what the one before it left, so an early replacement can feed a later
 * search. Most tests hand script and text to RunScriptPassOnText and compare the rewritten text
 * and the counters; the others compile a Script first, to look at its size and marker lines or to
 * read it from a GBK file.
 */
#include "engine/script_pass.h"

#include <gtest/gtest.h>

#include "base/gbk_codec.h"
#include "engine/data_files.h"
#include "tests/support/scratch_dir.h"

namespace glossa {
namespace {

// The name becomes part of the gtest test name, so it has to be unique and made of letters and
// digits. The sections field counts finished sections that were run, whether or not they changed
// the text.
struct PassCase {
  const char* name;
  std::u16string script;
  std::u16string text;
  std::u16string expected;
  std::size_t sections;
  bool incomplete = false;
};

class ScriptPassCases : public ::testing::TestWithParam<PassCase> {};

TEST_P(ScriptPassCases, RewritesTheTextAndCountsEachSection) {
  const PassCase& c = GetParam();
  ScriptPassResult r = RunScriptPassOnText(c.script, c.text, nullptr);
  EXPECT_EQ(r.work_text, c.expected);
  EXPECT_EQ(r.sections, c.sections);
  EXPECT_EQ(r.incomplete_section, c.incomplete);
}

// Order decides the chained rows: with B to C before A to B, ABA becomes ACA and then BCB, and the
// new B is not searched for again. The three lines after a marker are taken as they are, even if
// they read [Found], so in MarkerAsSectionDataIsData the fifth line opens the second section,
// which turns q into r. A lone LF belongs to its line as soon as the script has a CR somewhere;
// without any CR it ends the line.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptPassCases,
    ::testing::Values(
        PassCase{"MarkerWithSpacesAroundOpensASection", u"  [Found]   \r\na\r\n\r\nb\r\n", u"aXa",
                 u"bXb", 1},
        PassCase{"MarkerVariantsOpenNothing",
                 u"[found]\r\na\r\n\r\nb\r\n[Found]x\r\na\r\n\r\nb\r\n\t[Found]\r\na\r\n\r\nb\r\n"
                 u"[Found]\t\r\na\r\n\r\nb\r\n",
                 u"aaa", u"aaa", 0},
        PassCase{"TrailingSpaceOfTheFindTextCounts", u"[Found]\r\n银 \r\n\r\nX\r\n", u"银 银银 ",
                 u"X银X", 1},
        PassCase{"EmptyFindChangesNothingButCounts", u"[Found]\r\n\r\n\r\nZ\r\n", u"abc", u"abc",
                 1},
        PassCase{"EmptyReplacementDeletes", u"[Found]\r\nab\r\n\r\n\r\n", u"xabyabab", u"xy", 1},
        PassCase{"ChainedSectionsApplyInFileOrder",
                 u"[Found]\r\nA\r\nA to B\r\nB\r\n[Found]\r\nB\r\nB to C\r\nC\r\n", u"ABA", u"CCC",
                 2},
        PassCase{"ReversedChainStopsHalfway", u"[Found]\r\nB\r\n\r\nC\r\n[Found]\r\nA\r\n\r\nB\r\n",
                 u"ABA", u"BCB", 2},
        PassCase{"InsertedTextIsNotSearchedAgain", u"[Found]\r\nX\r\n\r\nXX\r\n", u"XaX", u"XXaXX",
                 1},
        PassCase{"MatchesDoNotOverlap", u"[Found]\r\naa\r\n\r\nb\r\n", u"aaaaa", u"bba", 1},
        PassCase{"MarkerAsSectionDataIsData",
                 u"[Found]\r\n[Found]\r\n[Found]\r\n[Found]\r\n[Found]\r\nq\r\n[Found]\r\nr\r\n",
                 u"[Found]q", u"[Found]r", 2},
        PassCase{"LinesOutsideSectionsAndTheThirdLineHaveNoEffect",
                 u"heading a\r\nb\r\n\r\n[Found]\r\na\r\n[Found]\r\nb\r\n; comment\r\n", u"ab",
                 u"bb", 1},
        PassCase{"NoMarkerLeavesTheText", u"a\r\nb\r\n", u"ab", u"ab", 0},
        PassCase{"LoneCrEndsALineLoneLfBelongsToIt", u"[Found]\ra\nb\r\r\nc", u"a\nb a", u"c a", 1},
        PassCase{"ScriptWithoutAnyCrEndsItsLinesAtLf", u"; saved on Linux\n[Found]\na\n\nb\n",
                 u"aXa", u"bXb", 1},
        PassCase{"LastLineWithoutItsEnd", u"[Found]\r\na\r\n\r\nb", u"a", u"b", 1},
        PassCase{"UnfinishedSectionIsNotApplied",
                 u"[Found]\r\na\r\n\r\nb\r\n[Found]\r\nb\r\nignored\r\n", u"a", u"b", 1, true},
        PassCase{"MarkerAsLastLine", u"[Found]\r\na\r\n\r\nb\r\n[Found]", u"a", u"b", 1, true}),
    [](const ::testing::TestParamInfo<PassCase>& param) { return std::string(param.param.name); });

TEST(ScriptPass, ReadsTheScriptFileAsGbk) {
  testing::ScratchDir dir;
  Result<std::string> bytes =
      gbk::Encode(u"[Found]\r\n银\r\n\r\n[F]银[C]yin2[HK]\r\n[Found]\r\n行\r\n");
  ASSERT_TRUE(bytes.ok());
  testing::WriteBytes(dir / "RUBETA.DAT", bytes.value());
  Result<Script> script = LoadScript(dir / "RUBETA.DAT");
  ASSERT_TRUE(script.ok()) << script.status().message();
  // The second section has its marker and find text but no replacement, so it is left out of
  // size() and shows only in incomplete(). That is why 行 comes through unmarked.
  EXPECT_EQ(script->size(), 1u);
  EXPECT_TRUE(script->incomplete());
  ScriptPassResult r = RunScriptPass(script.value(), u"银行", nullptr);
  EXPECT_EQ(r.work_text, u"[F]银[C]yin2[HK]行");
  EXPECT_TRUE(r.incomplete_section);
}

// The pass stops before the section that would make the text longer than
// its limit: "a" doubled six times is 64 units, a seventh would be 128.
TEST(ScriptPass, StopsBeforeTheSectionThatWouldPassTheLimit) {
  std::u16string script;
  for (int i = 0; i < 40; ++i) script += u"[Found]\r\na\r\n\r\naa\r\n";
  script += u"[Found]\r\n";  // unfinished, and never reached
  const ScriptPassResult r = RunScriptPassOnText(script, u"a", nullptr, 100);
  // Sections are numbered from 1 here: six were applied and the seventh is the one that did not
  // fit.
  EXPECT_EQ(r.overflow_section, 7u);
  EXPECT_EQ(r.sections, 6u);
  EXPECT_EQ(r.work_text, std::u16string(64, u'a'));
  EXPECT_FALSE(r.incomplete_section);
  // The limit itself is allowed: the seventh doubling gives exactly 128 units, and the eighth
  // would give 256.
  EXPECT_EQ(RunScriptPassOnText(script, u"a", nullptr, 128).overflow_section, 8u);
}

// Of a long script only the sections whose key the text holds are looked at:
// those of its characters, and one reached only through what an earlier
// section wrote; the thousands of others cannot match and are passed over.
TEST(ScriptPass, VisitsOnlyTheSectionsWhoseKeysTheTextHolds) {
  std::u16string script;
  for (char16_t c = 0x5000; c < 0x5000 + 3000; ++c) {
    script += u"[Found]\r\n" + std::u16string(1, c) + u"\r\n\r\nx\r\n";
    // This section holds 银 as well, which the text has, and must still be passed over: sharing one
    // character with the text is not enough to be visited.
    script += u"[Found]\r\n[F]" + std::u16string(1, c) + u"[C]a[HK][F]银[C]b[HK]\r\n\r\ny\r\n";
  }
  script += u"[Found]\r\n银\r\n\r\n[F]银[C]yin2[HK]\r\n";
  script += u"[Found]\r\n[F]银[C]yin2[HK]\r\n\r\n[F]银[C]yin2[HK]中\r\n";
  script += u"[Found]\r\n中\r\n\r\n[F]中[C]zhong1[HK]\r\n";
  script += u"[Found]\r\n国\r\n\r\n[F]国[C]guo2[HK]\r\n";
  const ScriptPassResult r = RunScriptPassOnText(script, u"银", nullptr);
  EXPECT_EQ(r.work_text, u"[F]银[C]yin2[HK][F]中[C]zhong1[HK]");
  // Sections passed over are counted too: 2 for each of 3000 characters and the 4 added last. The
  // three visited are those for 银, for its markup and for 中, which only the second of them wrote;
  // 国 never appears.
  EXPECT_EQ(r.sections, 6004u);
  EXPECT_EQ(r.sections_visited, 3u);
}

TEST(ScriptPass, NamesTheLineOfEachSectionsMarker) {
  const Script crlf = Script::FromText(u"head\r\n[Found]\r\na\r\n\r\nb\r\n\r\n[Found]\rx\r\r\ry");
  ASSERT_EQ(crlf.size(), 2u);
  EXPECT_EQ(crlf.MarkerLine(0), 2u);
  EXPECT_EQ(crlf.MarkerLine(1), 7u);
  const Script lf = Script::FromText(u"x\n\n[Found]\na\n\nb");
  ASSERT_EQ(lf.size(), 1u);
  EXPECT_EQ(lf.MarkerLine(0), 3u);
}

}  // namespace
}  // namespace glossa

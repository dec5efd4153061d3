#include "engine/template_fill.h"

#include <gtest/gtest.h>

#include "base/gbk_codec.h"
#include "engine/row_breaks.h"

namespace glossa {
namespace {

const std::u16string kCell(1, PlaceholdersOf(ShippedLayout()).character);
const std::u16string kSlot(PlaceholdersOf(ShippedLayout()).pinyin);
const std::u16string kBlankCell(2, u'\0');
const std::u16string kBlankSlot(8, u'\0');

// The 8-character record of a pinyin of at most six letters.
std::u16string Record(std::u16string_view pinyin) {
  std::u16string r(8, u'\0');
  r[0] = static_cast<char16_t>(pinyin.size());
  r.replace(2, pinyin.size(), pinyin);
  return r;
}

struct FillCase {
  const char* name;
  std::u16string marked_up;
  std::u16string template_text;
  std::u16string expected;
  std::size_t triples;
  std::size_t placed;
  std::size_t dropped;
  std::size_t skipped;
  std::size_t blanked;
  bool malformed_end = false;
};

class FillCases : public ::testing::TestWithParam<FillCase> {};

// The fill's reports: all of its own phase, never going back, the last 1.
struct RecordedProgress final : Progress {
  void Report(Phase phase, double done) override {
    EXPECT_EQ(phase, Phase::kFill);
    EXPECT_GE(done, last);
    last = done;
    ++reports;
  }
  double last = 0;
  int reports = 0;
};

TEST_P(FillCases, FillsTheCellsInTemplateOrder) {
  const FillCase& c = GetParam();
  RecordedProgress progress;
  FillResult r = FillTemplate(c.marked_up, c.template_text, ShippedLayout(), &progress);
  EXPECT_EQ(r.image_text, c.expected);
  EXPECT_EQ(r.counts.triples, c.triples);
  EXPECT_EQ(r.counts.characters_placed, c.placed);
  EXPECT_EQ(r.counts.characters_dropped, c.dropped);
  EXPECT_EQ(r.counts.triples_skipped, c.skipped);
  EXPECT_EQ(r.counts.pinyin_blanked, c.blanked);
  EXPECT_EQ(r.counts.malformed_end, c.malformed_end);
  EXPECT_EQ(progress.last, 1.0);
  EXPECT_GE(progress.reports, 1);
}

const std::u16string kTwoCells = u"<" + kCell + kSlot + u"|" + kCell + kSlot + u">";

INSTANTIATE_TEST_SUITE_P(
    Template, FillCases,
    ::testing::Values(
        FillCase{"NoTripleBlanksEveryCell", u"银行 abc", kTwoCells,
                 u"<" + kBlankCell + kBlankSlot + u"|" + kBlankCell + kBlankSlot + u">", 0, 0, 0, 0,
                 0},
        FillCase{"TriplesFillCellsInOrder", u"x[F]银[C]yin2[HK], [F]行[C]xing2[HK]\r\n", kTwoCells,
                 u"<银" + Record(u"yin2") + u"|行" + Record(u"xing2") + u">", 2, 2, 0, 0, 0},
        FillCase{"EmptySixAndOneLetterPinyin", u"[F]银[C][HK][F]行[C]zhuang[HK][F]中[C]a[HK]",
                 kCell + kSlot + kCell + kSlot + kCell + kSlot,
                 u"银" + kBlankSlot + u"行" + Record(u"zhuang") + u"中" + Record(u"a"), 3, 3, 0, 0,
                 0},
        FillCase{"MoreTriplesThanCellsDropsTheRest", u"[F]银[C]a[HK][F]行[C]b[HK][F]中[C]c[HK]",
                 kCell + kSlot + kCell, u"银" + Record(u"a") + u"行", 3, 2, 1, 0, 0},
        FillCase{"FewerPinyinCellsAreFilledIndependently", u"[F]银[C]a[HK][F]行[C]b[HK]",
                 kCell + kCell + kSlot, u"银行" + Record(u"a"), 2, 2, 0, 0, 0},
        FillCase{"OnlyTheFirstCharacterAfterTheOpenerCounts", u"[F]银行[C]a[HK]", kCell + kCell,
                 u"银" + kBlankCell, 1, 1, 0, 0, 0},
        FillCase{"APlacedPlaceholderTakesTheSameCellAgain", u"[F]囗[C]a[HK][F]银[C]b[HK]",
                 kCell + kCell + kSlot + kSlot, u"银" + kBlankCell + Record(u"a") + Record(u"b"), 2,
                 2, 0, 0, 0},
        FillCase{"APinyinRubetaTakesTheSameSlotAgain", u"[F]银[C]rubeta[HK][F]行[C]b[HK]",
                 kCell + kCell + kSlot + kSlot, u"银行" + Record(u"b") + kBlankSlot, 2, 2, 0, 0, 0},
        FillCase{"SingleByteOrUnencodableCharacterSkipsTheTriple",
                 u"[F]a[C]x[HK][F]\xD83D[C]y[HK][F]\x0E01[C]z[HK][F]银[C]w[HK]", kCell + kSlot,
                 u"银" + Record(u"w"), 4, 1, 0, 3, 0},
        FillCase{"LongOrWideLetterPinyinLeavesABlankSlot", u"[F]银[C]abcdefg[HK][F]行[C]ab银[HK]",
                 kCell + kSlot + kCell + kSlot, u"银" + kBlankSlot + u"行" + kBlankSlot, 2, 2, 0, 0,
                 2},
        FillCase{"OpenerWithoutSeparatorEndsTheTriples", u"[F]银[C]a[HK][F]行 [HK]", kCell + kCell,
                 u"银" + kBlankCell, 1, 1, 0, 0, 0, true},
        FillCase{"SeparatorWithoutCloserEndsTheTriples", u"[F]银[C]a[HK][F]行[C]b", kCell + kCell,
                 u"银" + kBlankCell, 1, 1, 0, 0, 0, true},
        FillCase{"NextOpenerIsSearchedFromTheSeparator", u"[F]银[C]a[F]行[C]b[HK]",
                 kCell + kSlot + kCell + kSlot, u"银" + kBlankSlot + u"行" + Record(u"b"), 2, 2, 0,
                 0, 1}),
    [](const ::testing::TestParamInfo<FillCase>& param) { return std::string(param.param.name); });

// Rows: a template of two rows of three cells, each cell its character
// placeholder followed by its pinyin placeholder, shown cell by cell as the
// character (or _ for a blank cell) and the pinyin (or - for a blank one).
const std::u16string kSixCells = [] {
  std::u16string t;
  for (int k = 0; k < 6; ++k) t += kCell + kSlot;
  return t;
}();

std::string Shown(std::u16string_view image) {
  std::u16string shown;
  for (std::size_t i = 0, cell = 0; i < image.size(); ++cell) {
    if (cell > 0) shown += cell % 3 == 0 ? u"|" : u" ";
    if (image[i] == u'\0') {
      shown += u"_";
      i += 2;
    } else {
      shown += image[i++];
    }
    const std::size_t letters = image[i];
    shown += letters == 0 ? std::u16string(u"-") : std::u16string(image.substr(i + 2, letters));
    i += 8;
  }
  std::string utf8;
  for (char16_t c : shown) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

struct RowCase {
  const char* name;
  std::u16string marked_up;
  FillRules rules;
  const char* shown;
  std::size_t rest = std::u16string_view::npos;
  std::size_t next_first_row = 0;
};

class RowCases : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowCases, StartNewRowsWhereTheTextBreaks) {
  const RowCase& c = GetParam();
  TemplateLayout layout = ShippedLayout();
  layout.row_starts = {0, 3};
  FillResult r = FillTemplate(c.marked_up, kSixCells, layout, c.rules, nullptr);
  EXPECT_EQ(Shown(r.image_text), c.shown);
  EXPECT_EQ(r.rest, c.rest);
  EXPECT_EQ(r.next_first_row, c.next_first_row);
}

const std::u16string kA = u"[F]银[C]a[HK]", kB = u"[F]行[C]b[HK]", kC = u"[F]中[C]c[HK]",
                     kD = u"[F]国[C]d[HK]";
const std::u16string kMark(1, kRowBreak);
constexpr FillRules kLines{true, 0, false};
constexpr FillRules kFlow{false, 0, false};
constexpr FillRules kStop{true, 0, true};

INSTANTIATE_TEST_SUITE_P(
    Template, RowCases,
    ::testing::Values(
        RowCase{"LineBreakStartsTheNextRow", kA + u"\n" + kB, kLines, "银a _- _-|行b _- _-"},
        RowCase{"CrLfCountsOnceALoneCrOnce", kA + u"\r\n" + kB + u"\r" + kC, kLines,
                "银a _- _-|行b _- _-"},
        RowCase{"EmptyLineLeavesAnEmptyRow", kA + u"\n\n" + kB, kLines, "银a _- _-|_- _- _-"},
        RowCase{"BreakAfterAFullRowLeavesNoEmptyRow", kA + kB + kC + u"\r\n" + kD, kLines,
                "银a 行b 中c|国d _- _-"},
        RowCase{"LinesRunOnWhenTheyDoNotCount", kA + u"\n" + kB, kFlow, "银a 行b _-|_- _- _-"},
        RowCase{"AMarkBreaksEvenWhenLinesRunOn", kA + kMark + kB, kFlow, "银a _- _-|行b _- _-"},
        RowCase{"ParagraphSeparatorIsALineBreak", kA + u"\u2029" + kB, kLines,
                "银a _- _-|行b _- _-"},
        RowCase{"BreaksBeforeTheFirstTripleLeaveEmptyRows", u"\n" + kA, kLines,
                "_- _- _-|银a _- _-"},
        RowCase{"BreaksInsideAPinyinDoNotCount", u"[F]银[C]a" + kMark + u"[HK]" + kB, kFlow,
                "银- 行b _-|_- _- _-"},
        RowCase{"FirstRowCarriedOver", kA, {true, 1, false}, "_- _- _-|银a _- _-"},
        RowCase{"PastTheLastRowTheRestIsDropped", kA + u"\n\n" + kB, kLines, "银a _- _-|_- _- _-"},
        RowCase{"PastTheLastRowTheRestWaits", kA + u"\n\n" + kB, kStop, "银a _- _-|_- _- _-",
                kA.size() + 2, 0},
        RowCase{"ABreakAtTheEndStartsTheNextOnItsFirstRow",
                kA + kB + kC + u"\n" + kA + kB + kC + u"\n" + kD, kStop, "银a 行b 中c|银a 行b 中c",
                2 * kA.size() + 2 * kB.size() + 2 * kC.size() + 2, 0},
        RowCase{"EachFurtherBreakIsAnEmptyRowOfTheNext",
                kA + kB + kC + kA + kB + kC + u"\n\n\n" + kD, kStop, "银a 行b 中c|银a 行b 中c",
                2 * kA.size() + 2 * kB.size() + 2 * kC.size() + 3, 2}),
    [](const ::testing::TestParamInfo<RowCase>& param) { return std::string(param.param.name); });

TEST(FillTemplate, KeepsTheTemplatesBytesAtTheirOffsets) {
  // Bytes around the cells that a text box would upset: NUL, 06, CR, LF, a
  // lead byte with no trail byte and a lone 80..FF byte.
  const std::string head("\x00\x06\r\n\x81\x20\xff\x80", 8);
  std::string template_bytes = head;
  for (int i = 0; i < 3; ++i)
    template_bytes += std::string("\xe0\xed") + "ab" + std::string("\x06\x00rubeta", 8);
  template_bytes += head;
  const std::u16string text = gbk::Decode(template_bytes);
  FillResult r = FillTemplate(u"[F]银[C]yin2[HK][F]，[C]x[HK]", text, ShippedLayout(), nullptr);
  Result<std::string> filled = gbk::Encode(r.image_text);
  ASSERT_TRUE(filled.ok());
  ASSERT_EQ(filled->size(), template_bytes.size());
  std::string expected = template_bytes;
  Result<std::string> yin = gbk::Encode(u"银");
  Result<std::string> comma = gbk::Encode(u"，");
  const std::size_t cell0 = head.size(), cell1 = cell0 + 12, cell2 = cell1 + 12;
  expected.replace(cell0, 2, yin.value());
  expected.replace(cell0 + 4, 8, std::string("\x04\x00yin2\x00\x00", 8));
  expected.replace(cell1, 2, comma.value());
  expected.replace(cell1 + 4, 8, std::string("\x01\x00x\x00\x00\x00\x00\x00", 8));
  expected.replace(cell2, 2, std::string(2, '\0'));
  expected.replace(cell2 + 4, 8, std::string(8, '\0'));
  EXPECT_EQ(filled.value(), expected);
}

}  // namespace
}  // namespace glossa

/*
 * Checks the fill that puts the triples of a marked-up text, [F]character[C]pinyin[HK], into the
 * placeholders of a binary template. FindPlaceholders gives the offsets of the character and
 * pinyin placeholders, and FillTemplate takes these with the same template and layout and returns
 * the document, its counts and where a text that did not fit goes on. Characters and pinyin are
 * dealt out separately, each in template order, and cells left over are set to zero bytes. Small
 * templates written as text cover the rules for triples and rows; larger byte templates check
 * offsets and that the bytes around the cells stay as they were.
 */
#include "engine/template_fill.h"

#include <gtest/gtest.h>

#include "base/gbk_codec.h"
#include "engine/indexed_template.h"
#include "engine/row_breaks.h"
#include "tests/engine/literal_algorithms.h"
#include "tests/support/test_template.h"

namespace glossa {
namespace {

// The placeholders come from the shipped layout, so the cases follow it if it changes. In the text
// form a character cell is one unit, which GBK encodes as two bytes.
const std::u16string kCell(1, literal::PlaceholdersOf(ShippedLayout()).character);
const std::u16string kSlot(literal::PlaceholdersOf(ShippedLayout()).pinyin);
// A blank cell takes two NULs where a filled one takes one character, because a NUL encodes as one
// byte and the document must keep its length.
const std::u16string kBlankCell(2, u'\0');
const std::u16string kBlankSlot(8, u'\0');

// The 8-character record of a pinyin of at most six letters.
std::u16string Record(std::u16string_view pinyin) {
  // The first unit is the number of letters, the second stays zero and the letters follow, padded
  // with zeros: yin2 gives 4, 0, y, i, n, 2, 0, 0. With more than six letters the replace would
  // make the record longer than 8 units.
  std::u16string r(8, u'\0');
  r[0] = static_cast<char16_t>(pinyin.size());
  r.replace(2, pinyin.size(), pinyin);
  return r;
}

// The fill of a small template, with the whole of it as the layout's one
// filled range.
FillResult Fill(std::u16string_view marked_up, std::string_view template_bytes,
                TemplateLayout layout, const FillRules& rules, Progress* progress = nullptr) {
  // The layout is taken by value, so setting its range leaves the caller's layout alone. The
  // search and the fill have to be given this same changed layout, or the offsets would not belong
  // to the ranges being written.
  layout.filled_ranges = {{0, template_bytes.size()}};
  return FillTemplate(marked_up, template_bytes, layout, FindPlaceholders(template_bytes, layout),
                      rules, progress);
}
FillResult Fill(std::u16string_view marked_up, std::string_view template_bytes,
                Progress* progress = nullptr) {
  return Fill(marked_up, template_bytes, ShippedLayout(), FillRules{}, progress);
}

// The cases are written as text; the template and the document are its GBK
// bytes.
std::string Bytes(std::u16string_view text) { return gbk::Encode(text).value(); }

// In every row triples is the sum of placed, dropped and skipped. Dropped means that no character
// cell was left, skipped that the character has no two-byte GBK form, and blanked that a pinyin
// could not be written as a record. A pinyin that merely finds no slot left is not counted, and an
// opener without its end sets malformed_end without counting as a triple.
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
  FillResult r = Fill(c.marked_up, Bytes(c.template_text), &progress);
  // Compared as GBK bytes, so a cell filled with the wrong number of bytes shows up as a shift of
  // all that follows.
  EXPECT_EQ(r.document, Bytes(c.expected));
  EXPECT_EQ(r.counts.triples, c.triples);
  EXPECT_EQ(r.counts.characters_placed, c.placed);
  EXPECT_EQ(r.counts.characters_dropped, c.dropped);
  EXPECT_EQ(r.counts.triples_skipped, c.skipped);
  EXPECT_EQ(r.counts.pinyin_blanked, c.blanked);
  EXPECT_EQ(r.counts.malformed_end, c.malformed_end);
  EXPECT_EQ(progress.last, 1.0);
  EXPECT_GE(progress.reports, 1);
}

// The signs around the cells have to come through unchanged.
const std::u16string kTwoCells = u"<" + kCell + kSlot + u"|" + kCell + kSlot + u">";

// A pinyin rubeta has the record 06 00 rubeta, the very bytes of the placeholder, so its slot
// still counts as free and the next pinyin overwrites it; a placed 囗 does keep its cell. A skipped
// triple uses up neither cell nor slot, which is why w lands in the first slot. In the last row
// the first pinyin runs to the only closer and is a[F]行[C]b, too long for a record, so its slot is
// blank; the search for the next opener starts at the separator and still finds 行 with b.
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
        FillCase{"APlacedPlaceholderKeepsItsCell", u"[F]囗[C]a[HK][F]银[C]b[HK]",
                 kCell + kCell + kCell + kSlot + kSlot + kSlot,
                 u"囗银" + kBlankCell + Record(u"a") + Record(u"b") + kBlankSlot, 2, 2, 0, 0, 0},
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

// Walks the decoded document cell by cell: one unit for a character or two NULs for a blank, then
// the 8 units of the pinyin record. It relies on the image being whole cells with nothing between
// them, as in kSixCells; any other text would throw the steps out.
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
    // The record's own length unit says how many letters to show, starting after the zero at its
    // second place.
    const std::size_t letters = image[i];
    shown += letters == 0 ? std::u16string(u"-") : std::u16string(image.substr(i + 2, letters));
    i += 8;
  }
  std::string utf8;
  for (char16_t c : shown) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      // Three bytes are right from U+0800 up, which covers the Chinese characters of the cases; 银,
      // U+94F6, becomes E9 93 B6. A character between U+0080 and U+07FF would need a two-byte form
      // that is not made here.
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// The rest is an offset into marked_up in UTF-16 units, with npos when nothing waits for a further
// document. next_first_row is the row, counted from 0, on which that further document has to
// begin.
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
  // Row starts are cell numbers, not byte offsets: cells 0 to 2 are the first row and 3 to 5 the
  // second.
  layout.row_starts = {0, 3};
  FillResult r = Fill(c.marked_up, Bytes(kSixCells), layout, c.rules);
  EXPECT_EQ(Shown(gbk::Decode(r.document)), c.shown);
  EXPECT_EQ(r.rest, c.rest);
  EXPECT_EQ(r.next_first_row, c.next_first_row);
}

const std::u16string kA = u"[F]银[C]a[HK]", kB = u"[F]行[C]b[HK]", kC = u"[F]中[C]c[HK]",
                     kD = u"[F]国[C]d[HK]";
const std::u16string kMark(1, kRowBreak);
// The three values are whether line breaks start a new row, the row to begin on, and whether the
// text past the last row waits in rest instead of being dropped. A kRowBreak mark starts a row
// whatever the first value is.
constexpr FillRules kLines{true, 0, false};
constexpr FillRules kFlow{false, 0, false};
constexpr FillRules kStop{true, 0, true};

// A break after a full row just ends that row. So with both rows full, the first of three line
// breaks ends the second row and the other two each ask for an empty row, giving next_first_row 2.
// Each triple here is 12 units long, so in that row rest is 6 times 12 plus 3, or 75, the opener
// of the last triple. A break inside a pinyin belongs to the pinyin, which then cannot be written
// and leaves its slot blank.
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
  // Each cell is 12 bytes: the two of the character placeholder, ab as bytes to be kept, and the
  // eight of the pinyin placeholder. The length is given to the string because the literal holds a
  // NUL.
  for (int i = 0; i < 3; ++i)
    template_bytes += std::string("\xe0\xed") + "ab" + std::string("\x06\x00rubeta", 8);
  template_bytes += head;
  FillResult r = Fill(u"[F]银[C]yin2[HK][F]，[C]x[HK]", template_bytes);
  ASSERT_EQ(r.document.size(), template_bytes.size());
  std::string expected = template_bytes;
  Result<std::string> yin = gbk::Encode(u"银");
  Result<std::string> comma = gbk::Encode(u"，");
  const std::size_t cell0 = head.size(), cell1 = cell0 + 12, cell2 = cell1 + 12;
  expected.replace(cell0, 2, yin.value());
  expected.replace(cell0 + 4, 8, std::string("\x04\x00yin2\x00\x00", 8));
  expected.replace(cell1, 2, comma.value());
  expected.replace(cell1 + 4, 8, std::string("\x01\x00x\x00\x00\x00\x00\x00", 8));
  // There are three cells and two triples, so the third is zeroed, with its ab left in place.
  expected.replace(cell2, 2, std::string(2, '\0'));
  expected.replace(cell2 + 4, 8, std::string(8, '\0'));
  EXPECT_EQ(r.document, expected);
}

// Placeholders before the first filled range take the first triples, as the
// decoded fill takes them in template order, but only the filled ranges of
// the document change.
TEST(FillTemplate, TakesPlaceholdersInTemplateOrderAndWritesOnlyTheFilledRanges) {
  const TemplateLayout& layout = ShippedLayout();
  std::string templ = testing::MakeLaidOutTemplateBytes(layout.MinimumTemplateSize() + 3000,
                                                        layout.character_cells.size());
  templ.replace(100, 2, layout.character_placeholder);
  templ.replace(200, 8, layout.pinyin_placeholder);
  templ[99] = templ[199] = '\0';  // nothing before them joins their first byte
  const PlaceholderOffsets placeholders = FindPlaceholders(templ, layout);
  // The rest of the test has a meaning only if the two placeholders put in by hand are found and
  // come first.
  ASSERT_EQ(placeholders.characters.front(), 100u);
  ASSERT_EQ(placeholders.pinyin.front(), 200u);

  const std::u16string marked_up = u"[F]银[C]yin2[HK][F]行[C]hang2[HK]";
  FillResult got = FillTemplate(marked_up, templ, layout, placeholders, nullptr);
  // The separate literal fill serves as the reference: both have to give the same bytes for the
  // whole document.
  EXPECT_EQ(got.document, literal::FillDocument(marked_up, templ, layout).document);
  EXPECT_EQ(got.counts.characters_placed, 2u);
  for (std::size_t i = 0; i < templ.size(); ++i) {
    bool inside = false;
    for (const ByteRange& range : layout.filled_ranges) inside = inside || range.contains(i);
    if (!inside) {
      ASSERT_EQ(got.document[i], templ[i]) << "offset " << i;
    }
  }
  const std::size_t first_cell = layout.character_cells[0];
  // 银 and yin2 were dealt to the placeholders at 100 and 200, where nothing is written, so the
  // first real cells get the second triple. Both characters still count as placed.
  EXPECT_EQ(got.document.substr(first_cell, 2), gbk::Encode(u"行").value());
  EXPECT_EQ(got.document.substr(layout.pinyin_cells[0], 8), std::string("\x05\x00hang2\x00", 8));
}

// E0 ED is a placeholder only where a character begins: after 81 it is the
// second byte of 81 E0, and then ED E0 is a character again; a byte below 40
// (here a space) ends that.
TEST(FindPlaceholders, CountsACharacterPlaceholderOnlyWhereACharacterBegins) {
  const std::string templ("\x81\xE0\xED\xE0\xED\x20\xE0\xED\xE0\xED", 10);
  TemplateLayout layout = ShippedLayout();
  layout.filled_ranges = {{0, templ.size()}};
  const PlaceholderOffsets found = FindPlaceholders(templ, layout);
  EXPECT_EQ(found.characters, (std::vector<std::size_t>{6, 8}));
  std::vector<std::size_t> decoded;
  std::size_t offset = 0;
  for (char16_t c : gbk::Decode(templ)) {
    if (c == u'囗') decoded.push_back(offset);
    // Adds up the byte offsets from the decoded text as a second way to the same answer. A byte
    // that is no character decodes to a unit from DC80 to DCFF and stands for one byte: 81 E0 and
    // ED E0 take four, the lone ED and the space two more, so the first 囗 is at 6.
    offset += c >= 0xDC80 && c <= 0xDCFF ? 1 : static_cast<std::size_t>(gbk::ByteLength(c));
  }
  EXPECT_EQ(found.characters, decoded);
}

TEST(IndexTemplate, RefusesATooShortTemplateAndPlaceholdersItCannotSearch) {
  const TemplateLayout& shipped = ShippedLayout();
  const Status short_template =
      IndexTemplate(std::string(shipped.MinimumTemplateSize() - 1, 'x'), shipped).status();
  EXPECT_EQ(short_template.code(), ErrorCode::kTooShort);
  EXPECT_EQ(short_template.role(), FileRole::kTemplate);
  // Each form breaks the shape 06 00 and six letters in another way: no length in front, a byte 80
  // or a zero among the letters, 06 00 a second time inside, or too few bytes. The lengths are
  // given because the literals hold NULs.
  for (std::string_view pinyin :
       {std::string_view("rubeta\0\0", 8), std::string_view("\x06\0rube\x80\0", 8),
        std::string_view("\x06\0\0rubab", 8), std::string_view("\x06\0abcd\x06\0", 8),
        std::string_view("\x06\0rub", 5)}) {
    // A new copy each time, so that the placeholder under test is the one difference from the
    // shipped layout, which is accepted at the end.
    TemplateLayout layout = shipped;
    layout.pinyin_placeholder = pinyin;
    EXPECT_EQ(CheckPlaceholderForms(layout).code(), ErrorCode::kInvalidData);
  }
  TemplateLayout one_byte = shipped;
  one_byte.character_placeholder = "x";
  EXPECT_EQ(CheckPlaceholderForms(one_byte).code(), ErrorCode::kInvalidData);
  EXPECT_TRUE(CheckPlaceholderForms(shipped).ok());
}

}  // namespace
}  // namespace glossa

#include "rtf/rtf_reader.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

namespace glossa {
namespace {

// Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value. A
// failed read is recorded with its message, and the caller goes on with whatever the document
// holds. The document lives on the heap because a QTextDocument cannot be copied; the caller owns
// it.
std::unique_ptr<QTextDocument> readDocument(std::string_view rtf) {
  auto document = std::make_unique<QTextDocument>();
  const Status status = readRtf(rtf, document.get());
  EXPECT_TRUE(status.ok()) << status.message();
  return document;
}

// Opens the file in binary mode so that line ends and raw data bytes arrive unchanged. A file that
// cannot be opened fails the test by name and gives an empty string, which readRtf then refuses as
// well.
std::string fixture(const char* name) {
  std::ifstream in(std::string(GLOSSA_RTF_FIXTURE_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The text of each block as it is stored (line separators, no-break spaces
// and soft hyphens kept), blocks joined by "\n".
QString rawText(const QTextDocument& document) {
  // toPlainText would not do here: it turns no-break spaces into plain spaces and line separators
  // into "\n", which hides differences the text cases look for. An empty block adds an empty
  // string, so a trailing "\n" in the result means a last, empty paragraph.
  QStringList blocks;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) blocks << b.text();
  return blocks.join(u'\n');
}

// The format of the last character of the first occurrence of `text`.
QTextCharFormat formatOf(const QTextDocument& document, const QString& text) {
  // The cursor that find returns selects the match and stands at its end, and charFormat describes
  // the character before the cursor. The search starts at the top of the document and ignores
  // case, so "B" and "b" could not serve as two markers.
  const QTextCursor found = document.find(text);
  EXPECT_FALSE(found.isNull()) << text.toStdString();
  return found.charFormat();
}

// A match lies within one block, so the block at the cursor is the paragraph that holds the text.
// As in formatOf, missing text is recorded as a failure and does not stop the test.
QTextBlockFormat blockOf(const QTextDocument& document, const QString& text) {
  const QTextCursor found = document.find(text);
  EXPECT_FALSE(found.isNull()) << text.toStdString();
  return found.block().blockFormat();
}

// The property comes as a variant, and an unset one converts to an empty list. The tests use that
// empty list to tell that a run names no font of its own.
QStringList families(const QTextCharFormat& format) { return format.fontFamilies().toStringList(); }

TEST(IsRtfTest, LooksAtTheFirstBytesAfterBlanks) {
  struct Case {
    std::string_view bytes;
    bool rtf;
  };
  // The five bytes "{\rtf" are enough, with no version digit, and their case matters. Space, tab,
  // CR and LF may come first, but a UTF-8 byte order mark is no blank and makes the answer false.
  const Case cases[] = {
      {"{\\rtf1\\ansi x}", true},
      {" \r\n\t{\\rtf1}", true},
      {"{\\rtf", true},
      {"", false},
      {"   ", false},
      {"{\\rt", false},
      {"{\\RTF1}", false},
      {"x{\\rtf1}", false},
      {"\xEF\xBB\xBF{\\rtf1}", false},
      {"\xD6\xD0\xCE\xC4", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isRtf(c.bytes), c.rtf) << c.bytes;
}

TEST(ReadRtfTest, RefusesWhatIsNotRtfAndLeavesTheDocumentEmpty) {
  for (std::string_view bytes : {std::string_view("plain text"), std::string_view(""),
                                 std::string_view("{\\rt"), std::string_view("\xD6\xD0")}) {
    QTextDocument document;
    // The document starts with content so that the last check can tell a document emptied by the
    // refused read from one that was not touched.
    document.setPlainText("old content");
    const Status status = readRtf(bytes, &document);
    EXPECT_FALSE(status.ok()) << bytes;
    EXPECT_EQ(status.code(), ErrorCode::kInvalidData);
    EXPECT_TRUE(document.isEmpty()) << bytes;
  }
}

TEST(ReadRtfTest, ReplacesTheWholeContentAndLeavesNothingToUndo) {
  QTextDocument document;
  document.setPlainText("old content");
  ASSERT_TRUE(readRtf("{\\rtf1 new}", &document).ok());
  EXPECT_EQ(document.toPlainText(), "new");
  // The load itself must not be a step the user can undo, as that would bring the replaced content
  // back. Undo must still be switched on afterwards, or later edits would not be recorded.
  EXPECT_FALSE(document.isUndoAvailable());
  EXPECT_TRUE(document.isUndoRedoEnabled());
}

struct TextCase {
  const char* name;
  std::string_view rtf;
  std::u16string_view text;  // blocks joined by "\n", as RawText gives them
};

class TextTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextTest, ReadsTheText) {
  const auto document = readDocument(GetParam().rtf);
  // Compares UTF-16 code units, so a case may expect a lone surrogate. The byte D6 without its
  // trail byte, for one, is kept as U+DCD6, which is 0xDC00 + 0xD6.
  EXPECT_EQ(rawText(*document), QString::fromStdU16String(std::u16string(GetParam().text)));
}

const TextCase kTextCases[] = {
    // Paragraphs: the last \par ends the last paragraph and opens no new one.
    {"LastParEndsLastParagraph", "{\\rtf1 a\\par b\\par}", u"a\nb"},
    {"TextAfterLastPar", "{\\rtf1 a\\par b}", u"a\nb"},
    {"EmptyParagraphsKept", "{\\rtf1 a\\par\\par b\\par\\par}", u"a\n\nb\n"},
    {"BackslashLineEndIsPar", "{\\rtf1 a\\\r\nb}", u"a\nb"},
    {"LineEndsOfTheFileIgnored", "{\\rtf1 a\r\nb\nc\rd}", u"abcd"},
    {"PageAndSectionEndAParagraphOnce", "{\\rtf1 a\\page b\\par\\sect c}", u"a\nb\nc"},
    {"TableCellsAndRows", "{\\rtf1\\trowd\\cellx900 a\\cell b\\cell\\row c}", u"a\tb\t\nc"},
    // Control words take one delimiting space; a second one is text.
    {"DelimitingSpace", "{\\rtf1 \\b x\\b0  y\\fi-200 z}", u"x yz"},
    {"EscapedCharacters", "{\\rtf1 \\{x\\}\\\\}", u"{x}\\"},
    {"TabAndLine", "{\\rtf1 a\\tab b\\line c}", u"a\tb\u2028c"},
    {"QuotesDashesAndSpaces",
     "{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\~\\-\\_}",
     u"\u2014\u2013\u2018\u2019\u201C\u201D\u2022\u00A0\u00AD\u2011"},
    // \uN and its fallback.
    {"UnicodeSkipsOneByDefault", "{\\rtf1 \\u20013?x}", u"中x"},
    {"UnicodeWithoutFallback", "{\\rtf1\\uc0 \\u20013 x}", u"中x"},
    {"FallbackOfHexBytes", "{\\rtf1\\uc2\\u20013\\'d6\\'d0x}", u"中x"},
    {"SkipCountEndsWithItsGroup", "{\\rtf1{\\uc2 \\u20013??}\\u25991?}", u"中文"},
    {"GroupEndsTheFallback", "{\\rtf1\\uc3\\u20013{x}}", u"中x"},
    {"BinaryDataIsOneFallbackCharacter", "{\\rtf1\\u20013\\bin2 xyz}", u"中z"},
    {"NegativeUnicode", "{\\rtf1 \\u-3913?}", u"\uF0B7"},
    {"SurrogatePairAsTwoUnicodes", "{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"},
    // Bytes and their code page.
    {"GbkPairs", "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4}", u"中文"},
    {"GbkPlainBytes", "{\\rtf1\\ansicpg936 \xD6\xD0}", u"中"},
    {"GbkLeadEscapedTrailPlain", "{\\rtf1\\ansicpg936 \\'d5f}", u"說"},
    {"GbkTrailBackslash", "{\\rtf1\\ansicpg936 \x9C\\\\}", u"淺"},
    {"GbkLoneLeadByteKept", "{\\rtf1\\ansicpg936 \\'d6}", u"\xDCD6"},
    {"FontCharsetOverDocumentCodePage",
     "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}{\\f1\\fnil\\fcharset0 Arial;}}"
     "\\f0\\'d6\\'d0\\f1\\'e9}",
     u"中é"},
    {"FontWithoutCharsetUsesDocumentCodePage",
     "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\'d6\\'d0}", u"中"},
    {"DoubleByteTextTakesItsAssociatedFont",
     "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset134 SimSun;}}"
     "\\f0\\loch\\af0\\dbch\\af1 \\'d6\\'d0\\loch\\'e9}",
     u"中é"},
    {"FontTableWithoutGroups",
     "{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\fnil\\fcharset134 SimSun;}\\f1\\'d6\\'d0}", u"中"},
    {"OtherCodePages",
     "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset128 MS Mincho;}{\\f1\\fnil X;}}"
     "\\f0\\'93\\'fa\\f1\\'c6\\'e4}",
     u"日Жд"},
    {"UnknownCodePageReadAsWestern", "{\\rtf1\\ansi\\ansicpg77777 \\'e9}", u"é"},
    {"Western", "{\\rtf1\\ansi \\'93q\\'94 \\'80\\'e9\\'81}", u"\u201Cq\u201D \u20AC\u00E9\u0081"},
    {"BadHexDropped", "{\\rtf1 a\\'zzb\\'4}", u"azzb4"},
    // What is not text of the document.
    {"DestinationsSkipped",
     "{\\rtf1{\\*\\generator W 1;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}"
     "{\\*\\unknown x}a{\\pict\\pngblip 89504e47}b{\\header h}}",
     u"ab"},
    {"BinaryDataHoldsBraces", "{\\rtf1 a{\\pict\\bin3 }{\\}b}", u"ab"},
    {"HiddenText", "{\\rtf1 a{\\v hidden}b\\v c\\v0 d}", u"abd"},
    {"FieldResultShown", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}",
     u"link"},
    {"NothingAfterTheDocument", "{\\rtf1 a}b{c}", u"a"},
    {"UnclosedGroups", "{\\rtf1 a{\\b b{\\i c", u"abc"},
    {"StrayGroupEnds", "{\\rtf1 a{}}}}", u"a"},
    {"BackslashAtTheEnd", "{\\rtf1 a\\", u"a"},
};

// The case name replaces gtest's running index in the test name, so a failure points at its
// snippet. Names must therefore be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Snippets, TextTest, testing::ValuesIn(kTextCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CharFormatTest, ToggledByWordsAndRestoredByGroups) {
  const auto document = readDocument(
      "{\\rtf1 a\\b b\\i c\\ul d{\\b0 e}f\\ulnone g\\plain h\\b1 i\\b0 j\\uldb k\\ul0 l}");
  struct Expect {
    const char* at;
    bool bold, italic, underline;
  };
  const Expect expects[] = {
      {"a", false, false, false}, {"b", true, false, false},  {"c", true, true, false},
      {"d", true, true, true},    {"e", false, true, true},   {"f", true, true, true},
      {"g", true, true, false},   {"h", false, false, false}, {"i", true, false, false},
      {"j", false, false, false}, {"k", false, false, true},  {"l", false, false, false},
  };
  for (const Expect& e : expects) {
    const QTextCharFormat f = formatOf(*document, e.at);
    // Compared as a yes or no, so that a run with no weight set and one with an explicit normal
    // weight both count as not bold.
    EXPECT_EQ(f.fontWeight() == QFont::Bold, e.bold) << e.at;
    EXPECT_EQ(f.fontItalic(), e.italic) << e.at;
    EXPECT_EQ(f.fontUnderline(), e.underline) << e.at;
  }
}

TEST(CharFormatTest, SizesInHalfPointsAndTheDoubleByteRules) {
  // \ab \afs after \dbch describe double-byte text only; after \rtlch they
  // describe right-to-left text and change nothing here.
  const auto document = readDocument(
      "{\\rtf1\\fs30 a{\\fs0 b}\\dbch\\afs40\\ab c\\loch d\\rtlch\\ab0\\afs10\\dbch e"
      "\\plain f\\fs99999 g}");
  // Sizes are given in half points: \fs30 is 15 points and \afs40 is 20.
  EXPECT_EQ(formatOf(*document, "a").fontPointSize(), 15.0);
  // \fs0 sets no size at all rather than a size of zero, so the run takes the size of the box that
  // shows it. The check is on the property, since a size read from the format could not show that
  // it was left unset.
  EXPECT_FALSE(formatOf(*document, "b").hasProperty(QTextFormat::FontPointSize));
  EXPECT_EQ(formatOf(*document, "c").fontPointSize(), 20.0);
  EXPECT_EQ(formatOf(*document, "c").fontWeight(), QFont::Bold);
  // \loch goes back to the ordinary properties, which \afs40 and \ab did not alter.
  EXPECT_EQ(formatOf(*document, "d").fontPointSize(), 15.0);
  EXPECT_NE(formatOf(*document, "d").fontWeight(), QFont::Bold);
  // The double-byte size and weight outlive the stretch of \loch and \rtlch text. Had \ab0 and
  // \afs10 after \rtlch been applied to them, "e" would be 5 points and not bold.
  EXPECT_EQ(formatOf(*document, "e").fontPointSize(), 20.0);
  EXPECT_EQ(formatOf(*document, "e").fontWeight(), QFont::Bold);
  EXPECT_FALSE(formatOf(*document, "f").hasProperty(QTextFormat::FontPointSize));
  // 99999 half points would be 49999.5 points; the size is held at an upper limit of 1638.
  EXPECT_EQ(formatOf(*document, "g").fontPointSize(), 1638.0);
}

TEST(CharFormatTest, ColoursFromTheColourTable) {
  const auto document = readDocument(
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
      "\\cf1 r\\cf2 g\\cf0 d\\cf9 x}");
  // The colour table opens with an empty entry, which is number 0, so red is number 1 and green
  // number 2.
  EXPECT_EQ(formatOf(*document, "r").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatOf(*document, "g").foreground().color(), QColor(0, 128, 0));
  // Number 0 stands for the automatic colour, and number 9 lies past the three entries of the
  // table. Neither may set a brush, not even a black one, so that the text keeps the colour of its
  // surroundings.
  EXPECT_FALSE(formatOf(*document, "d").hasProperty(QTextFormat::ForegroundBrush));
  EXPECT_FALSE(formatOf(*document, "x").hasProperty(QTextFormat::ForegroundBrush));
}

TEST(CharFormatTest, FontsByNameWithTheDefaultFontAfterPlain) {
  const auto document = readDocument(
      "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset134 "
      "\\'cb\\'ce\\'cc\\'e5;}}a\\f0 b\\plain c\\f7 d}");
  // The name is stored as GBK bytes and the document declares no code page, so it can only be
  // decoded through the font's own charset 134. \deff1 makes this font apply to "a" before any \f,
  // and again to "c" after \plain.
  EXPECT_EQ(families(formatOf(*document, "a")), QStringList{u"宋体"_qs});
  EXPECT_EQ(families(formatOf(*document, "b")), QStringList{"Arial"});
  EXPECT_EQ(families(formatOf(*document, "c")), QStringList{u"宋体"_qs});
  // A font the table does not hold leaves the box's font in force.
  EXPECT_TRUE(families(formatOf(*document, "d")).isEmpty());
  const auto plain = readDocument("{\\rtf1 x}");
  EXPECT_TRUE(families(formatOf(*plain, "x")).isEmpty());
}

TEST(BlockFormatTest, AlignmentIndentsAndSpacingInPoints) {
  // Lengths are in twentieths of a point: \li720 is 36 points and \fi-360 is -18. For "h", \li200
  // gives a margin of 10 points and \fi-2000 asks for -100, so the indent is held at -10, where
  // the first line meets the edge of the box.
  const auto document = readDocument(
      "{\\rtf1\\qc c\\par\\pard\\qr r\\par\\pard\\qj\\li720\\ri360\\fi-360\\sb240\\sa120 j\\par"
      "\\pard\\li200\\fi-2000 h\\par\\pard l\\par m\\qc\\par{\\qr g\\par}n}");
  EXPECT_EQ(blockOf(*document, "c").alignment(), Qt::AlignHCenter);
  EXPECT_EQ(blockOf(*document, "r").alignment(), Qt::AlignRight);
  const QTextBlockFormat j = blockOf(*document, "j");
  EXPECT_EQ(j.alignment(), Qt::AlignJustify);
  EXPECT_EQ(j.leftMargin(), 36.0);
  EXPECT_EQ(j.rightMargin(), 18.0);
  EXPECT_EQ(j.textIndent(), -18.0);
  EXPECT_EQ(j.topMargin(), 12.0);
  EXPECT_EQ(j.bottomMargin(), 6.0);
  // A first line never hangs left of the box.
  EXPECT_EQ(blockOf(*document, "h").textIndent(), -10.0);
  // \pard must clear the indents and the alignment left over from the paragraphs before.
  const QTextBlockFormat l = blockOf(*document, "l");
  EXPECT_EQ(l.alignment(), Qt::AlignLeft);
  EXPECT_EQ(l.leftMargin(), 0.0);
  EXPECT_EQ(l.textIndent(), 0.0);
  // The properties in force at \par are those of the paragraph it ends, and
  // a group's paragraph properties end with the group.
  EXPECT_EQ(blockOf(*document, "m").alignment(), Qt::AlignHCenter);
  // The group of "g" sets \qr and also ends the paragraph, so the alignment has to be applied at
  // its \par, before the closing brace takes it back. "n" is then centred by the \qc given after
  // "m", because \par alone resets nothing.
  EXPECT_EQ(blockOf(*document, "g").alignment(), Qt::AlignRight);
  EXPECT_EQ(blockOf(*document, "n").alignment(), Qt::AlignHCenter);
  // The last \par keeps its paragraph's properties when it opens no new one.
  const auto last = readDocument("{\\rtf1 a\\par\\pard\\qc\\li400 b\\par}");
  // Two blocks, not three: the closing \par ends "b" without opening an empty paragraph. \li400 is
  // 20 points.
  EXPECT_EQ(last->blockCount(), 2);
  EXPECT_EQ(blockOf(*last, "b").alignment(), Qt::AlignHCenter);
  EXPECT_EQ(blockOf(*last, "b").leftMargin(), 20.0);
}

// LibreOffice writes Chinese as \uN with "?" fallbacks and marks it with
// \dbch; bold and sizes of Chinese text come as \ab and \afs.
TEST(FixtureTest, LibreOfficeWriterDocument) {
  const auto document = readDocument(fixture("lo_styled.rtf"));
  EXPECT_EQ(document->toPlainText(),
            u"汉字 Latin 粗体bold 斜体italic 下划线\n居中标题\n右对齐 蓝色\n悬挂缩进的段落\n"
            u"名称\t拼音\n第二行\n“引号” ‘单引’ — 破折 – 短划 • 点\n宋体五号"_qs);
  EXPECT_NE(formatOf(*document, u"汉"_qs).fontWeight(), QFont::Bold);
  // The Chinese and the Latin half of the bold words are looked up separately because their weight
  // comes from different control words, \ab and \b. The same holds for the italic words that
  // follow.
  EXPECT_EQ(formatOf(*document, u"粗"_qs).fontWeight(), QFont::Bold);
  EXPECT_EQ(formatOf(*document, "bold").fontWeight(), QFont::Bold);
  EXPECT_TRUE(formatOf(*document, u"斜"_qs).fontItalic());
  EXPECT_TRUE(formatOf(*document, "italic").fontItalic());
  EXPECT_TRUE(formatOf(*document, u"下"_qs).fontUnderline());
  EXPECT_EQ(formatOf(*document, u"汉"_qs).fontPointSize(), 12.0);
  EXPECT_EQ(formatOf(*document, u"居"_qs).fontPointSize(), 18.0);
  EXPECT_EQ(blockOf(*document, u"居"_qs).alignment(), Qt::AlignHCenter);
  EXPECT_EQ(blockOf(*document, u"右"_qs).alignment(), Qt::AlignRight);
  EXPECT_EQ(formatOf(*document, u"蓝"_qs).foreground().color(), QColor(0, 0, 255));
  const QTextBlockFormat hanging = blockOf(*document, u"悬"_qs);
  EXPECT_EQ(hanging.leftMargin(), 72.0);
  EXPECT_EQ(hanging.textIndent(), -18.0);
  EXPECT_EQ(hanging.topMargin(), 18.0);
  EXPECT_EQ(hanging.bottomMargin(), 9.0);
  EXPECT_EQ(blockOf(*document, u"名"_qs).alignment(), Qt::AlignJustify);
  // 10.5 points is 21 half points. Halving in whole numbers would give 10, so this also checks
  // that the fraction survives.
  EXPECT_EQ(formatOf(*document, u"宋"_qs).fontPointSize(), 10.5);
  EXPECT_EQ(families(formatOf(*document, u"宋"_qs)), QStringList{"Noto Serif CJK SC"});
}

TEST(FixtureTest, LibreOfficeFromHtml) {
  const auto document = readDocument(fixture("lo_html.rtf"));
  // The expected text has six lines but the document only five blocks, because toPlainText writes
  // "\n" for a line break inside a paragraph as well as for a paragraph end.
  EXPECT_EQ(document->toPlainText(),
            u"普通文字 plain 粗体 斜体 下划线\n居中大字\n红色右对齐\n缩进段落\n制表\n换行"_qs);
  EXPECT_EQ(formatOf(*document, u"粗"_qs).fontWeight(), QFont::Bold);
  EXPECT_EQ(formatOf(*document, u"居"_qs).fontPointSize(), 16.0);
  EXPECT_EQ(formatOf(*document, u"红"_qs).foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(blockOf(*document, u"缩"_qs).leftMargin(), 72.0);
  EXPECT_EQ(blockOf(*document, u"缩"_qs).textIndent(), 36.0);
  // The line break stays inside its paragraph.
  EXPECT_EQ(document->blockCount(), 5);
}

// What WordPad and RichEdit write for Chinese: \ansicpg936, fonts of charset
// 134 with GBK names, every text byte as \'hh.
TEST(FixtureTest, RichEditGbk) {
  const auto document = readDocument(fixture("richedit_gbk.rtf"));
  // The number "1." and its tab are ordinary text in the result, not a list made by Qt.
  EXPECT_EQ(document->toPlainText(),
            u"使用帮助\n本程序为中文加注拼音。红色与蓝色斜体。\n1.\t第一步：打开文本 (Open)。\n"
            u"说說\n右对齐\n浅淺"_qs);
  const QTextCharFormat heading = formatOf(*document, u"使"_qs);
  EXPECT_EQ(heading.fontWeight(), QFont::Bold);
  EXPECT_EQ(heading.fontPointSize(), 16.0);
  EXPECT_EQ(families(heading), QStringList{u"黑体"_qs});
  EXPECT_EQ(blockOf(*document, u"使"_qs).alignment(), Qt::AlignHCenter);
  const QTextCharFormat body = formatOf(*document, u"本"_qs);
  EXPECT_NE(body.fontWeight(), QFont::Bold);
  EXPECT_EQ(body.fontPointSize(), 11.0);
  EXPECT_EQ(families(body), QStringList{u"宋体"_qs});
  EXPECT_EQ(formatOf(*document, u"红"_qs).foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatOf(*document, u"蓝"_qs).foreground().color(), QColor(0, 0, 255));
  EXPECT_TRUE(formatOf(*document, u"蓝"_qs).fontItalic());
  EXPECT_FALSE(formatOf(*document, u"。"_qs).fontItalic());
  // The negative indent cancels the margin, so the first line with its number starts at the left
  // edge and the lines after it stand 21 points in.
  EXPECT_EQ(blockOf(*document, u"第"_qs).leftMargin(), 21.0);
  EXPECT_EQ(blockOf(*document, u"第"_qs).textIndent(), -21.0);
  EXPECT_EQ(families(formatOf(*document, "Open")), QStringList{"Arial"});
  // The two forms of the character stand side by side, so the underline has to end exactly between
  // them, on a boundary between two double-byte characters.
  EXPECT_TRUE(formatOf(*document, u"说"_qs).fontUnderline());
  EXPECT_FALSE(formatOf(*document, u"說"_qs).fontUnderline());
  EXPECT_EQ(blockOf(*document, u"右"_qs).alignment(), Qt::AlignRight);
}

TEST(FixtureTest, PictureGeneratorBinaryAndUnicode) {
  const auto document = readDocument(fixture("special.rtf"));
  EXPECT_EQ(document->toPlainText(),
            u"Before picture: after.\nBinary: done.\nuc1: 中文\nuc0: 中文\nuc2: 中文英\n"
            u"café “quoted”"_qs);
}

// Every prefix of every fixture, as a file cut short by a failed copy gives
// it: reading goes as far as the bytes go, and what it shows is the start
// of the full text but for the one character cut in half.
TEST(DamagedInputTest, TruncatedFilesReadAsFarAsTheyGo) {
  for (const char* name : {"lo_styled.rtf", "lo_html.rtf", "richedit_gbk.rtf", "special.rtf"}) {
    const std::string bytes = fixture(name);
    // The temporary document is gone after this statement; the returned string is a value of its
    // own and stays valid for the loop.
    const QString full = readDocument(bytes)->toPlainText();
    // Five bytes, "{\rtf", are the shortest start that counts as RTF. Any shorter prefix would be
    // refused and fail the status check below.
    for (std::size_t length = 5; length < bytes.size(); ++length) {
      QTextDocument document;
      ASSERT_TRUE(readRtf(std::string_view(bytes).substr(0, length), &document).ok());
      QString text = document.toPlainText();
      text.chop(1);
      ASSERT_TRUE(full.startsWith(text))
          << name << " cut at " << length << ": " << text.toStdString();
    }
  }
}

TEST(DamagedInputTest, DeepNestingAndHugeNumbers) {
  std::string deep = "{\\rtf1 ";
  // A reader that called itself once for each group could run out of stack at this depth, so the
  // open groups have to be kept in some other way.
  deep.append(200000, '{');
  deep += "\\b x";
  deep.append(200000, '}');
  deep += "y}";
  const auto nested = readDocument(deep);
  EXPECT_EQ(nested->toPlainText(), "xy");
  // "y" stands after all the inner groups have closed, so its normal weight shows that the state
  // was restored over the whole depth and not given up at some limit.
  EXPECT_NE(formatOf(*nested, "y").fontWeight(), QFont::Bold);

  const auto huge = readDocument(
      "{\\rtf1\\fs99999999999 a\\li-99999999999 b\\u99999999999 c\\uc2147483647 d"
      "\\cf-5\\f-2147483648\\bin99999999999 xyz}");
  EXPECT_EQ(huge->toPlainText(), "abd");
}

// A document of 40,000 fonts, each used once: the first 64 faces are shown,
// the text in the others takes the box's font, so that the document holds
// few distinct formats and a layout looks up few faces.
TEST(DamagedInputTest, ManyFontsShowTheFirstFacesOnly) {
  constexpr int kFonts = 40000;
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl";
  for (int i = 0; i < kFonts; ++i)
    rtf += "{\\f" + std::to_string(i) + " Face" + std::to_string(i) + ";}";
  rtf += "}";
  // Each font is used in a group of its own, in the order of the table, so the first 64 to be used
  // are Face0 to Face63.
  for (int i = 0; i < kFonts; ++i) rtf += "{\\f" + std::to_string(i) + " x}";
  rtf += "}";
  const auto document = readDocument(rtf);
  // The limit applies to the faces only: the text in the other 39,936 fonts must still be there.
  EXPECT_EQ(document->toPlainText().size(), kFonts);
  QStringList seen;
  for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
    // Neighbouring characters of equal format form one fragment, so the long tail without a face
    // is not visited character by character. Its family list is empty and adds nothing to the
    // list.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      for (const QString& family : families(it.fragment().charFormat())) {
        if (!seen.contains(family)) seen << family;
      }
    }
  }
  // ASSERT rather than EXPECT, because front() and back() below need a list that is not empty.
  ASSERT_EQ(seen.size(), 64);
  EXPECT_EQ(seen.front(), "Face0");
  EXPECT_EQ(seen.back(), "Face63");
  EXPECT_LE(document->allFormats().size(), 64 + 8) << "one format a face, a few others";
}

// Random sequences of RTF pieces and raw bytes: reading always ends and
// never fails on a document that starts as RTF.
TEST(DamagedInputTest, RandomPiecesNeverFail) {
  // Most pieces are left without a closing space or brace, so neighbours join into new forms: "\"
  // before "x" makes a control word, "\'" before "x" a bad hex escape, and "\bin3 " may swallow
  // the braces after it.
  const std::string_view pieces[] = {
      "{",     "}",    "\\par ",  "\\b",       "\\u-",       "\\u20013", "\\uc2",
      "\\'d6", "\\'",  "\\bin3 ", "\\fonttbl", "\\colortbl", "\\red300", ";",
      "\\*",   "\\f1", "\\dbch",  "\\af1",     "\\fs",       "\\pict",   "\\li-1",
      "x",     " ",    "\\",      "\xD6",      "\xFF",       "\x00",
  };
  // The fixed seed repeats the same sequences on every run with the same standard library, so a
  // failure can be produced again. The bounds of the distribution are inclusive, hence the size
  // less one.
  std::mt19937 random(20261218);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  for (int round = 0; round < 300; ++round) {
    // The fixed start keeps every sequence recognisable as RTF, so an error status can only come
    // from the pieces after it. Groups are left as unbalanced as chance makes them.
    std::string bytes = "{\\rtf1";
    for (int i = 0; i < 200; ++i) bytes += pieces[pick(random)];
    QTextDocument document;
    ASSERT_TRUE(readRtf(bytes, &document).ok()) << bytes;
  }
}

}  // namespace
}  // namespace glossa

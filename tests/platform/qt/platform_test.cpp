// The platform layers: rich text box, common dialog, progress bar, window
// placement.
#include <gtest/gtest.h>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qt/common_dialog.h"
#include "platform/qt/progress_bar.h"
#include "platform/qt/rich_text_box.h"
#include "platform/qt/window_placement.h"
#include "tests/support/qt/window_test_support.h"

namespace glossa {
namespace {

using testing::gbk;
using testing::ScriptedDialogs;
using testing::writeBytes;

// A window of 300 × 200 (at least 150 wide) beside a main window (the
// anchor) on a screen of 1000 × 700 whose available area starts at (0, 30);
// frames 8 pixels apart. The two never overlap while the screen has room for
// the anchor and the narrowest window.
TEST(WindowPlacementTest, BesideTheAnchorToTheRightElseLeftElseWhereItFitsBest) {
  const QRect screen(0, 30, 1000, 700);
  const struct {
    QRect anchor;  // the main window's frame
    QRect placed;
    QRect moved;  // the anchor after; empty: where it was
  } cases[] = {
      {{100, 100, 400, 300}, {508, 100, 300, 200}, {}},  // room on the right
      {{650, 100, 400, 300}, {342, 100, 300, 200}, {}},  // not on the right, on the left
      // Room for neither: narrowed to the room of the wider side.
      {{295, 100, 400, 300}, {703, 100, 297, 200}, {}},
      {{305, 100, 400, 300}, {0, 100, 297, 200}, {}},
      // Less than the narrowest on either side: the anchor moves to the
      // screen's edge, and the window takes the room it leaves.
      {{150, 100, 700, 300}, {708, 100, 292, 200}, {0, 100, 700, 300}},
      {{155, 100, 700, 300}, {0, 100, 292, 200}, {300, 100, 700, 300}},
      // ... only as far as the window's own width takes it.
      {{155, 100, 690, 300}, {700, 100, 300, 200}, {2, 100, 690, 300}},
      // No room for both: as narrow as it may be, on the screen, over the anchor.
      {{100, 100, 900, 300}, {0, 100, 150, 200}, {}},
      // Level with the anchor as far as the screen allows.
      {{100, 600, 400, 300}, {508, 530, 300, 200}, {}},
      {{100, 10, 400, 300}, {508, 30, 300, 200}, {}},
  };
  for (const auto& c : cases) {
    const SideBySide placed = placeBeside(c.anchor, QSize(300, 200), screen, 150);
    EXPECT_EQ(placed.window, c.placed) << c.anchor.x() << "," << c.anchor.y();
    EXPECT_EQ(placed.anchor, c.moved.isEmpty() ? c.anchor : c.moved) << c.anchor.x();
    if (c.anchor.width() + 8 + 150 <= screen.width()) {
      EXPECT_FALSE(placed.window.intersects(placed.anchor)) << c.anchor.x();
      EXPECT_TRUE(screen.contains(placed.window)) << c.anchor.x();
    }
  }
  // Larger than the screen: its top-left corner stays on it.
  EXPECT_EQ(placeBeside(QRect(100, 100, 400, 300), QSize(1200, 900), screen, 600).window,
            QRect(400, 30, 600, 900));
}

TEST(RichTextBoxTest, LoadFileReadsGbkUtf8AndRtfAndKeepsTheTextOnFailure) {
  QTemporaryDir dir;
  const QString gbkFile = dir.filePath("gbk.txt");
  const QString utf8 = dir.filePath("utf8.txt");
  const QString rtf = dir.filePath("doc.rtf");
  writeBytes(gbkFile, gbk(u"汉字\r\nabc"));
  writeBytes(utf8, "\xE6\xB1\x89\xE5\xAD\x97 utf");
  writeBytes(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain {\\b bold}\\par}");

  RichTextBox box;
  box.setPlainText("before");
  ASSERT_TRUE(box.loadFile(gbkFile).ok());
  EXPECT_EQ(box.text(), QStringLiteral("汉字\nabc"));
  ASSERT_TRUE(box.loadFile(utf8).ok());
  EXPECT_EQ(box.text(), QStringLiteral("汉字 utf"));
  ASSERT_TRUE(box.loadFile(rtf).ok());
  EXPECT_TRUE(box.text().startsWith(QStringLiteral("plain bold"))) << box.text().toStdString();
  QTextCursor cursor(box.document());
  cursor.setPosition(static_cast<int>(box.text().indexOf(u'b')) + 1);
  EXPECT_TRUE(cursor.charFormat().font().bold()) << "the RTF keeps its formatting";

  const Status missing = box.loadFile(dir.filePath("missing.txt"));
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("missing.txt"), std::string::npos);
  EXPECT_TRUE(box.text().startsWith(QStringLiteral("plain bold")));
}

// A file that is no text is refused and the box kept; a damaged byte in a
// UTF-8 file is replaced and reported, the rest read as UTF-8.
TEST(RichTextBoxTest, LoadFileRefusesWhatIsNoTextAndReportsDamagedBytes) {
  QTemporaryDir dir;
  const QString picture = dir.filePath("picture.txt");
  const QString damaged = dir.filePath("damaged.txt");
  writeBytes(picture, std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
  std::string text;
  for (int i = 0; i < 10; ++i) text += "\xE6\xB1\x89\xE5\xAD\x97";  // 汉字
  text.insert(6, 1, '\xFF');
  writeBytes(damaged, text);

  RichTextBox box;
  box.setPlainText("before");
  const Status refused = box.loadFile(picture);
  EXPECT_EQ(refused.code(), ErrorCode::kNotText);
  EXPECT_EQ(refused.count(), 8u);
  EXPECT_EQ(box.text(), QStringLiteral("before"));
  TextDecoding decoding;
  ASSERT_TRUE(box.loadFile(damaged, &decoding).ok());
  EXPECT_TRUE(box.text().startsWith(QStringLiteral("汉字\uFFFD汉字")));
  EXPECT_EQ(decoding.encoding, TextEncoding::kUtf8);
  EXPECT_EQ(decoding.bad_bytes, 1u);
  EXPECT_EQ(decoding.first_bad_byte, 6u);
}

TEST(RichTextBoxTest, SelectionReadsAndReplacesInUtf16Units) {
  RichTextBox box;
  box.setPlainText(QStringLiteral("第一行\n第二行"));
  box.setSelectionStart(2);
  box.setSelectionLength(3);
  EXPECT_EQ(box.selectionStart(), 2);
  EXPECT_EQ(box.selectionLength(), 3);
  EXPECT_EQ(box.selectedText(), QStringLiteral("行\n第"));  // a line end reads as "\n"
  box.replaceSelection(QStringLiteral("X"));
  EXPECT_EQ(box.text(), QStringLiteral("第一X二行"));

  box.setSelectionStart(0);
  box.setSelectionLength(1000);  // past the end: up to the end
  EXPECT_EQ(box.selectedText(), box.text());
  box.setSelectionStart(1);
  box.setSelectionLength(0);
  box.replaceSelection(QStringLiteral("+"));  // nothing selected: inserted at the caret
  EXPECT_EQ(box.text(), QStringLiteral("第+一X二行"));
}

TEST(RichTextBoxTest, FontAppliesToTheWholeBoxIncludingFormattedText) {
  RichTextBox box;
  box.setHtml(QStringLiteral("<p>a<b>b</b><span style='font-size:20pt'>c</span></p>"));
  box.setBoxFontName(QStringLiteral("Noto Serif CJK SC"));
  box.setBoxFontSize(12.5f);
  box.setBoxFontBold(false);
  box.setBoxFontItalic(true);
  EXPECT_EQ(box.boxFontName(), QStringLiteral("Noto Serif CJK SC"));
  EXPECT_FLOAT_EQ(box.boxFontSize(), 12.5f);
  EXPECT_FALSE(box.boxFontBold());
  EXPECT_TRUE(box.boxFontItalic());
  for (int position = 1; position <= 3; ++position) {
    QTextCursor cursor(box.document());
    cursor.setPosition(position);
    const QFont font = cursor.charFormat().font();
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 12.5) << position;
    EXPECT_FALSE(font.bold()) << position;
    EXPECT_TRUE(font.italic()) << position;
  }
}

TEST(RichTextBoxTest, MouseReleasedGivesTheButtonCode) {
  RichTextBox box;
  box.resize(200, 100);
  box.show();
  QSignalSpy spy(&box, &RichTextBox::mouseReleased);
  QTest::mouseClick(box.viewport(), Qt::LeftButton);
  QTest::mouseClick(box.viewport(), Qt::RightButton);
  QTest::mouseClick(box.viewport(), Qt::MiddleButton);
  ASSERT_EQ(spy.count(), 3);
  EXPECT_EQ(spy[0][0].toInt(), kLeftButton);
  EXPECT_EQ(spy[1][0].toInt(), kRightButton);
  EXPECT_EQ(spy[2][0].toInt(), kMiddleButton);
}

TEST(CommonDialogTest, FilterBecomesQtNameFilter) {
  const struct {
    const char16_t* filter;
    const char16_t* qt;
  } cases[] = {
      {u"文本文件(*.txt)|*.txt", u"文本文件(*.txt)"},
      {u"PageMake文件(*.pm6)|*.pm6", u"PageMake文件(*.pm6)"},
      {u"Text|*.txt;*.text", u"Text (*.txt *.text)"},
      {u"A|*.a|B (*.b)|*.b", u"A (*.a);;B (*.b)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qtNameFilter(QString::fromUtf16(c.filter)), QString::fromUtf16(c.qt))
        << QString::fromUtf16(c.filter).toStdString();
  }
}

TEST(CommonDialogTest, FileNameIsTheAnswerOrEmptyAfterCancel) {
  ScriptedDialogs dialogs;
  dialogs.files = {QStringLiteral("/tmp/a.txt")};
  CommonDialog dialog;
  dialog.filter = QStringLiteral("文本文件(*.txt)|*.txt");
  dialog.fileName = QStringLiteral("preset");
  dialog.showOpen();
  EXPECT_EQ(dialog.fileName, QStringLiteral("/tmp/a.txt"));
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].kind, FileDialogRequest::Kind::kOpen);
  EXPECT_EQ(dialogs.fileRequests[0].fileName, QStringLiteral("preset"));
  EXPECT_EQ(dialogs.fileRequests[0].qtFilter, QStringLiteral("文本文件(*.txt)"));

  dialog.showSave();  // nothing queued: Cancel
  EXPECT_TRUE(dialog.fileName.isEmpty());
  EXPECT_EQ(dialogs.fileRequests[1].kind, FileDialogRequest::Kind::kSave);
}

TEST(CommonDialogTest, FontValuesAreTheChoiceAndSurviveCancel) {
  ScriptedDialogs dialogs;
  QFont chosen(QStringLiteral("DejaVu Sans"));
  chosen.setPointSizeF(14);
  chosen.setBold(true);
  dialogs.fonts = {chosen};
  CommonDialog dialog;
  dialog.fontName = QStringLiteral("SimSun");
  dialog.fontSize = 9;
  dialog.showFont();
  EXPECT_EQ(dialogs.fontPresets.at(0).family(), QStringLiteral("SimSun"));
  EXPECT_DOUBLE_EQ(dialogs.fontPresets.at(0).pointSizeF(), 9.0);
  EXPECT_EQ(dialog.fontName, QStringLiteral("DejaVu Sans"));
  EXPECT_FLOAT_EQ(dialog.fontSize, 14.0f);
  EXPECT_TRUE(dialog.fontBold);
  EXPECT_FALSE(dialog.fontItalic);

  dialog.fontName = QStringLiteral("Other");
  dialog.fontSize = 11;
  dialog.showFont();  // Cancel
  EXPECT_EQ(dialog.fontName, QStringLiteral("Other"));
  EXPECT_FLOAT_EQ(dialog.fontSize, 11.0f);
  EXPECT_TRUE(dialog.fontBold) << "the last confirmed choice";
}

TEST(QtProgressBarTest, SharesTheBarAmongThePhasesAndUpdatesOnlyOnChange) {
  QProgressBar widget;
  QtProgressBar bar(&widget);
  EXPECT_EQ(widget.maximum(), QtProgressBar::kScale);
  EXPECT_EQ(QtProgressBar::Scaled(Phase::kScript, 0.5), 400);
  EXPECT_EQ(QtProgressBar::Scaled(Phase::kFill, 0.0), 800);
  EXPECT_EQ(QtProgressBar::Scaled(Phase::kAssemble, 1.0), QtProgressBar::kScale);
  EXPECT_EQ(QtProgressBar::Scaled(Phase::kFill, 7.0), 900) << "held within the phase";

  // A long pass reports many times; the bar changes at most once a thousandth.
  QSignalSpy changes(&widget, &QProgressBar::valueChanged);
  for (int i = 0; i <= 100000; ++i) bar.Report(Phase::kScript, i / 100000.0);
  EXPECT_EQ(widget.value(), 800);
  EXPECT_LE(changes.count(), 800);
  bar.Finish();
  EXPECT_EQ(widget.value(), QtProgressBar::kScale);
}

}  // namespace
}  // namespace glossa

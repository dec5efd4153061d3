// The annotate command run from the window against a generated template.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <memory>

#include "engine/annotate.h"
#include "engine/data_files.h"
#include "engine/template_layout.h"
#include "forms/main_window.h"
#include "forms/user_messages.h"
#include "platform/qt/fs_path.h"
#include "pm6/design_file.h"
#include "pm6/document_file.h"
#include "pm6/template_design.h"
#include "tests/forms/main_window_fixture.h"
#include "tests/support/test_template.h"

namespace glossa {
namespace {

class AnnotateCommandTest : public testing::MainWindowTest {
 protected:
  // The command can be started from the menu and from the button, so it counts as enabled only
  // when both are.
  bool annotateEnabled() const {
    return action("annotateAction")->isEnabled() && button("annotateAction")->isEnabled();
  }
  QString output() const { return folder_.saveDir() + QStringLiteral("/PMOUTPUT.pm6"); }
  QString textImage() const { return folder_.file(QStringLiteral("output.pm6")); }
};

TEST_F(AnnotateCommandTest, RunWritesTheDocumentAndReportsWhereItLies) {
  textEdit()->setPlainText(QStringLiteral("汉字"));
  QSignalSpy values(progressBar(), &QProgressBar::valueChanged);
  // The first two starting values fail the checks below, so the test cannot pass if the hook is
  // never called: -1 is not the bar's maximum, and true is not the expected false.
  struct {
    int bar = -1;
    bool enabled = true;
    std::size_t shownBeforeRetry = 0;
    std::size_t shownAfterRetry = 0;
  } during;
  // The hook runs while the closing message is up, which is inside the run. It tries to start the
  // command again by both ways; a second run would show a message of its own, so the two counts
  // have to stay equal.
  messages_.onShow = [&](const MessageRequest&) {
    during.bar = progressBar()->value();
    during.enabled = annotateEnabled();
    // Neither the button nor the menu item starts a second run meanwhile.
    during.shownBeforeRetry = messages_.shown.size();
    QTest::mouseClick(button("annotateAction"), Qt::LeftButton);
    action("annotateAction")->trigger();
    during.shownAfterRetry = messages_.shown.size();
  };
  QTest::mouseClick(button("annotateAction"), Qt::LeftButton);

  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, QStringLiteral("注音完成。文件保存在：\n") + output() +
                                         QStringLiteral("\n\n2 个字连同拼音排入了文档。"));
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kInformation);
  EXPECT_EQ(during.bar, progressBar()->maximum()) << "full while the message is shown";
  EXPECT_FALSE(during.enabled);
  EXPECT_EQ(during.shownAfterRetry, during.shownBeforeRetry);

  // The bar advanced through the run and came back to 0.
  std::vector<int> seen;
  for (const QList<QVariant>& change : values) seen.push_back(change[0].toInt());
  // Guards the end() - 1 below, which needs at least one element.
  ASSERT_GE(seen.size(), 5u);
  // The last value is left out because the bar drops back to 0 at the end; up to there it may not
  // go backwards.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end() - 1));
  const int full = progressBar()->maximum();
  // At least four values strictly between empty and full, so a bar that only jumps from 0 to full
  // fails.
  EXPECT_GT(std::count_if(seen.begin(), seen.end(), [&](int v) { return v > 0 && v < full; }), 3);
  EXPECT_EQ(seen.back(), 0);
  EXPECT_EQ(progressBar()->value(), 0);
  EXPECT_TRUE(annotateEnabled());

  // The document: the template's length, the characters and pinyin in their cells.
  const std::string document = testing::readBytes(output());
  ASSERT_EQ(document.size(), testing::readBytes(fromFsPath(state_.templatePath)).size());
  const TemplateLayout& layout = ShippedLayout();
  const std::size_t firstRow = layout.filled_ranges.front().first;  // see test_template.h
  // The first character cell lies at the start of the first filled range, and the next one 64
  // bytes after it.
  EXPECT_EQ(document.substr(firstRow, 2), testing::gbk(u"汉"));
  EXPECT_EQ(document.substr(firstRow + 64, 2), testing::gbk(u"字"));
  // A pinyin record is 8 bytes: the length in two bytes, low byte first, then the letters, then
  // zeros. han4 has length 4 and two zeros after it, zi4 length 3 and three. The explicit 8 keeps
  // the zero bytes, which would otherwise end the literal.
  EXPECT_EQ(document.substr(layout.pinyin_cells[0], 8), std::string("\x04\x00han4\x00\x00", 8));
  EXPECT_EQ(document.substr(layout.pinyin_cells[1], 8), std::string("\x03\x00zi4\x00\x00\x00", 8));
  // The run leaves no output.pm6 behind in the test's folder.
  EXPECT_FALSE(QFile::exists(textImage()));
  EXPECT_EQ(textEdit()->text(), QStringLiteral("汉字")) << "the box keeps its text";

  // A name that cannot be written is reported, and nothing is lost: the
  // document is still there for the next Save As.
  const QString unwritable = folder_.file(QStringLiteral("no such folder/copy.pm6"));
  dialogs_.files = {unwritable};
  // The hook would otherwise press the annotate command again under the message of Save As.
  messages_.onShow = nullptr;
  action("saveAsAction")->trigger();
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[1].icon, MessageIcon::kWarning);
  EXPECT_TRUE(messages_.shown[1].text.startsWith(QStringLiteral("另存为失败：")))
      << messages_.shown[1].text.toStdString();
  EXPECT_TRUE(messages_.shown[1].text.contains(unwritable));
  const QString again = folder_.file(QStringLiteral("again.pm6"));
  // The same document is saved under a name that can be written, and has to equal the one read
  // from disk before the failed attempt.
  dialogs_.files = {again};
  action("saveAsAction")->trigger();
  EXPECT_EQ(testing::readBytes(again), document);
}

// The closing message says how many characters reached the documents, and
// lists them: a text longer than the template's three cells goes on into
// PMOUTPUT-2.pm6 and on, each with the characters it holds.
TEST_F(AnnotateCommandTest, ClosingMessageListsTheDocumentsAndCountsWhatReachedThem) {
  // Seven characters in documents of three cells make 3 + 3 + 1. The count after each name appears
  // only when there are several documents. The longer text has to come second: run before the
  // shorter one, it would leave further documents, and the message of the shorter run would then
  // report their removal.
  const struct {
    qsizetype length;
    QStringList lines;
  } cases[] = {
      {3,
       {QStringLiteral("注音完成。文件保存在："), output(), QString(),
        QStringLiteral("3 个字连同拼音排入了文档。")}},
      {7,
       {QStringLiteral("注音完成。文字排成 3 个文档，保存在："),
        output() + QStringLiteral("（3 字）"),
        folder_.saveDir() + QStringLiteral("/PMOUTPUT-2.pm6（3 字）"),
        folder_.saveDir() + QStringLiteral("/PMOUTPUT-3.pm6（1 字）"), QString(),
        QStringLiteral("7 个字连同拼音排入了文档。")}},
  };
  for (const auto& c : cases) {
    messages_.shown.clear();
    const QString text(c.length, u'汉');
    textEdit()->setPlainText(text);
    action("annotateAction")->trigger();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text.split(u'\n'), c.lines);
    EXPECT_EQ(textEdit()->text(), text) << "the box keeps the whole text";
  }
  // Holds because the case of seven characters was the last to run.
  EXPECT_TRUE(QFile::exists(folder_.saveDir() + QStringLiteral("/PMOUTPUT-3.pm6")));
}

// A long path is broken after its folders into lines of its own, so that
// the message box does not run it up to its edge.
TEST_F(AnnotateCommandTest, ClosingMessageWrapsALongPath) {
  const QString deep =
      folder_.file(QStringLiteral("一个很长很长的文件夹名字/another-rather-long-folder-name/"
                                  "and-one-more-folder-for-the-path"));
  ASSERT_TRUE(QDir().mkpath(deep));
  // From here on the document goes to the deep folder, so output(), which uses the fixture's own
  // save folder, does not name it; the path is put together from deep below.
  state_.saveDir = toFsPath(deep);
  textEdit()->setPlainText(QStringLiteral("汉"));
  action("annotateAction")->trigger();
  ASSERT_EQ(messages_.shown.size(), 1u);
  QStringList lines = messages_.shown[0].text.split(u'\n');
  // The opening line, at least two lines of path, an empty line and the count make five.
  ASSERT_GE(lines.size(), 5) << messages_.shown[0].text.toStdString();
  // The fixed lines are taken off both ends, the count before the empty line above it, until only
  // the pieces of the path are left.
  EXPECT_EQ(lines.takeFirst(), QStringLiteral("注音完成。文件保存在："));
  EXPECT_EQ(lines.takeLast(), QStringLiteral("1 个字连同拼音排入了文档。"));
  EXPECT_EQ(lines.takeLast(), QString());
  EXPECT_GE(lines.size(), 2);
  for (const QString& line : lines) {
    EXPECT_LE(line.size(), 60) << line.toStdString();
    // Each piece but the last has to end just after a folder's slash.
    EXPECT_TRUE(line == lines.back() || line.endsWith(u'/')) << line.toStdString();
  }
  // Joined again with nothing between them, the pieces give the exact path, so wrapping has added
  // and lost no character.
  EXPECT_EQ(lines.join(QString()), deep + QStringLiteral("/PMOUTPUT.pm6"));
}

// A shorter run leaves only its own series on disk: the older further
// documents of the template are removed, and the message says so.
TEST_F(AnnotateCommandTest, AShorterRunRemovesTheLongerRunsFurtherDocuments) {
  textEdit()->setPlainText(QString(7, u'汉'));
  action("annotateAction")->trigger();
  // Without the longer series on disk, the checks that its files are gone would prove nothing.
  ASSERT_TRUE(QFile::exists(folder_.saveDir() + QStringLiteral("/PMOUTPUT-3.pm6")));
  messages_.shown.clear();
  // Two characters fit into one document, so numbers 2 and 3 of the earlier series are left over.
  // The message gives their count but names only the first.
  textEdit()->setPlainText(QStringLiteral("汉汉"));
  action("annotateAction")->trigger();
  EXPECT_FALSE(QFile::exists(folder_.saveDir() + QStringLiteral("/PMOUTPUT-2.pm6")));
  EXPECT_FALSE(QFile::exists(folder_.saveDir() + QStringLiteral("/PMOUTPUT-3.pm6")));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(
      messages_.shown[0].text.split(u'\n'),
      (QStringList{QStringLiteral("注音完成。文件保存在："), output(),
                   QStringLiteral("先前一次注音留下的 2 个后续文档已删除（PMOUTPUT-2.pm6 等）。"),
                   QString(), QStringLiteral("2 个字连同拼音排入了文档。")}));
}

TEST_F(AnnotateCommandTest, EmptyTextDoesNothing) {
  QSignalSpy values(progressBar(), &QProgressBar::valueChanged);
  // The box has not been filled. The command then ends before it touches the bar, the disk or the
  // messages.
  action("annotateAction")->trigger();
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(values.count(), 0);
  EXPECT_TRUE(annotateEnabled());
  EXPECT_FALSE(QFile::exists(output()));
  EXPECT_FALSE(QFile::exists(textImage()));
}

TEST_F(AnnotateCommandTest, CharactersWithoutATripleAreNamedInTheClosingMessage) {
  // Three cells a document: 字汉 go on into the second; x is no two-byte
  // character and has no section.
  textEdit()->setPlainText(QStringLiteral("汉x字汉字汉"));
  action("annotateAction")->trigger();
  ASSERT_EQ(messages_.shown.size(), 1u);
  const QStringList lines = messages_.shown[0].text.split(u'\n');
  // The opening, two documents, an empty line, the count, and the note on what was left out.
  ASSERT_EQ(lines.size(), 6) << messages_.shown[0].text.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("注音完成。文字排成 2 个文档，保存在："));
  // Five of the six characters are placed, 汉字汉 and then 字汉. The x takes up no cell, so the 字 after
  // it moves up.
  EXPECT_EQ(lines[4], QStringLiteral("5 个字连同拼音排入了文档。"));
  EXPECT_TRUE(lines[5].startsWith(QStringLiteral("1 个字"))) << lines[5].toStdString();
  EXPECT_TRUE(lines[5].endsWith(u'x'));
  EXPECT_TRUE(QFile::exists(output())) << "the documents are still written";
}

// With a template whose rows can be read, each line of the box starts a row,
// the marks of the settings start rows too, and Save As writes every
// document of the run.
TEST_F(AnnotateCommandTest, LinesAndMarksStartRowsOfARealTemplate) {
  // Four columns by two rows on one page give eight cells a document, small enough to spell out
  // each cell below.
  pm6::PageDesign design = pm6::StandardDesign();
  design.columns = 4;
  design.rows = 2;
  design.pages = 1;
  Result<std::string> templ = pm6::BuildTemplate(design);
  ASSERT_TRUE(templ.ok()) << templ.status().message();
  testing::writeBytes(fromFsPath(state_.templatePath), templ.value());
  // The layout comes from the same design as the template, so the cells are read at the places
  // where the design puts them.
  const TemplateLayout layout = pm6::DesignLayout(design);
  auto cells = [&](const QString& document) {
    return testing::ShownCells(testing::readBytes(document), layout);
  };
  const std::string han = testing::gbk(u"汉"), zi = testing::gbk(u"字");

  state_.enterFlag = QStringLiteral("#");
  textEdit()->setPlainText(QStringLiteral("汉字\n汉#字"));
  action("annotateAction")->trigger();
  ASSERT_EQ(messages_.shown.size(), 1u);
  // 汉字 fills half of the first row, the line break puts 汉 at the start of the second, and the mark
  // asks for a third row. The document has only two, so 字 opens the next one.
  EXPECT_EQ(cells(output()), han + zi + "__" + han + "___");
  EXPECT_EQ(cells(folder_.saveDir() + QStringLiteral("/PMOUTPUT-2.pm6")), zi + "_______");

  // Running on: the line break starts no row; the mark still does.
  state_.flow = true;
  textEdit()->setPlainText(QStringLiteral("汉字\n汉#字"));
  action("annotateAction")->trigger();
  // Now 汉字汉 share the first row, and only the mark moves 字 down to the second. Everything fits
  // into one document.
  EXPECT_EQ(cells(output()), han + zi + han + "_" + zi + "___");

  state_.flow = false;
  state_.enterFlag.clear();
  // Four lines, two of them empty, need four rows: 汉 and an empty row in the first document, an
  // empty row and 字 in the second.
  textEdit()->setPlainText(QStringLiteral("汉\n\n\n字"));
  dialogs_.files = {folder_.file(QStringLiteral("copy"))};
  // Save As is triggered with no annotate command before it, though the text is new, so it has to
  // run the annotation itself. The name given has no extension: .pm6 is added, and the second
  // document gets -2 before it.
  action("saveAsAction")->trigger();
  EXPECT_EQ(cells(folder_.file(QStringLiteral("copy.pm6"))), han + "_______");
  EXPECT_EQ(cells(folder_.file(QStringLiteral("copy-2.pm6"))), "____" + zi + "___");
  EXPECT_TRUE(messages_.shown.back().text.startsWith(QStringLiteral("文档已另存为 2 个文档：")))
      << messages_.shown.back().text.toStdString();
}

TEST_F(AnnotateCommandTest, EngineErrorIsShownAndTheCommandComesBack) {
  // The template is taken away after the window is set up, so it is the run that meets the missing
  // file.
  ASSERT_TRUE(QFile::remove(fromFsPath(state_.templatePath)));
  textEdit()->setPlainText(QStringLiteral("汉字"));
  action("annotateAction")->trigger();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kWarning);
  EXPECT_TRUE(messages_.shown[0].text.startsWith(QStringLiteral("注音失败：")))
      << messages_.shown[0].text.toStdString();
  EXPECT_TRUE(messages_.shown[0].text.contains(QStringLiteral("RUBETA.PRO")))
      << messages_.shown[0].text.toStdString();
  // A failed run has to clean up as a finished one does: bar at 0, command enabled again, no
  // document and no output.pm6.
  EXPECT_EQ(progressBar()->value(), 0);
  EXPECT_TRUE(annotateEnabled());
  EXPECT_FALSE(QFile::exists(output()));
  EXPECT_FALSE(QFile::exists(textImage()));

  // Save As annotates the box first, fails the same way and asks for no name.
  action("saveAsAction")->trigger();
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_TRUE(messages_.shown[1].text.startsWith(QStringLiteral("注音失败：")));
  // No file dialog was opened, since the annotation failed before there was anything to name.
  EXPECT_TRUE(dialogs_.fileRequests.empty());
}

TEST(NoteTextTest, ShortensLongListsAndTellsEveryKind) {
  AnnotateReport report;
  // The report is filled by hand. The count and the text of dropped characters are separate fields
  // and are set to agree, 50 each.
  report.counts.characters_dropped = 50;
  report.counts.dropped = std::u16string(50, u'汉');
  report.counts.pinyin_blanked = 3;
  report.counts.malformed_end = true;
  const std::vector<Note> notes = NotesOf(report);
  // One note for each kind that is set, in the order dropped, blanked, malformed.
  ASSERT_EQ(notes.size(), 3u);
  const QString dropped = noteText(notes[0]);
  EXPECT_TRUE(dropped.startsWith(QStringLiteral("50 个字"))) << dropped.toStdString();
  EXPECT_TRUE(dropped.endsWith(QStringLiteral("……")));
  // The note still says 50 but lists only the first 40 characters, with an ellipsis for the rest.
  EXPECT_EQ(dropped.count(u'汉'), 40);
  EXPECT_TRUE(noteText(notes[1]).startsWith(QStringLiteral("3 个拼音")));
  EXPECT_TRUE(noteText(notes[2]).contains(QStringLiteral("不完整")));
}

// A template that is no PageMaker document, a script that grows the text
// without end and a text of which nothing can be placed each fail the run in
// Chinese; the document of the run before stays.
TEST_F(AnnotateCommandTest, BadDataFailsTheRunAndKeepsThePreviousDocument) {
  textEdit()->setPlainText(QStringLiteral("汉字"));
  action("annotateAction")->trigger();
  ASSERT_EQ(messages_.shown.size(), 1u);
  // The run above gives the document that each failing run has to leave as it is; the check that
  // it is not empty keeps two missing files from passing as equal.
  const std::string previous = testing::readBytes(output());
  ASSERT_FALSE(previous.empty());
  const std::string templ = testing::readBytes(fromFsPath(state_.templatePath));
  const std::string script = testing::readBytes(fromFsPath(state_.scriptPath));
  std::string growing;
  // Each section replaces 汉 with 汉汉, so each doubles the text. Forty of them would make 2 to the
  // 40th characters out of one, and the run has to stop long before that.
  for (int i = 0; i < 40; ++i) growing += testing::gbk(u"[Found]\r\n汉\r\n\r\n汉汉\r\n");
  struct Case {
    const char* what;
    std::string templ;
    std::string script;
    QString text;
    QString says;
  };
  // The first template lacks its first 512 bytes, the size of a compound file's header, so it can
  // no longer be read as one. In the last case both files are good, but 😀 is no character of GBK
  // and can fill no cell.
  const Case cases[] = {
      {"template of raw bytes", templ.substr(512), script, QStringLiteral("汉字"),
       QStringLiteral("不是 PageMaker 文档")},
      {"script that grows the text", templ, growing, QStringLiteral("汉字"),
       QStringLiteral("注音已停止")},
      {"nothing to place", templ, script, QStringLiteral("😀😀"),
       QStringLiteral("没有任何字符排入文档")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are written anew for each case, so the damage done by one does not reach the
    // next.
    testing::writeBytes(fromFsPath(state_.templatePath), c.templ);
    testing::writeBytes(fromFsPath(state_.scriptPath), c.script);
    textEdit()->setPlainText(c.text);
    messages_.shown.clear();
    action("annotateAction")->trigger();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kWarning);
    EXPECT_TRUE(messages_.shown[0].text.startsWith(QStringLiteral("注音失败：")));
    EXPECT_TRUE(messages_.shown[0].text.contains(c.says)) << messages_.shown[0].text.toStdString();
    EXPECT_EQ(testing::readBytes(output()), previous);
    EXPECT_TRUE(annotateEnabled());
  }
}

TEST(DecodingTextTest, NamesTheEncodingTheBadBytesAndWhereTheFirstIs) {
  // A decoding with nothing to report gives no text at all, so there is nothing to show.
  EXPECT_TRUE(decodingText(TextDecoding{}).isEmpty());
  // The last two values are the number of bad bytes and the offset of the first: 2 bytes, the
  // first at 21.
  const QString utf8 = decodingText({TextEncoding::kUtf8, false, 2, 21});
  EXPECT_TRUE(utf8.contains(QStringLiteral("UTF-8"))) << utf8.toStdString();
  EXPECT_TRUE(utf8.contains(QStringLiteral("2 个字节"))) << utf8.toStdString();
  EXPECT_TRUE(utf8.contains(QStringLiteral("偏移 21 处"))) << utf8.toStdString();
  // With the flag set, the text says that the bytes were kept as they were.
  EXPECT_TRUE(decodingText({TextEncoding::kGbk, true, 1, 0}).contains(QStringLiteral("原样保留")));
  // Here no byte is bad, but one NUL was found at offset 12. That alone is enough for a text, and
  // it has its own count and offset.
  const QString nul = decodingText({TextEncoding::kUtf8, false, 0, 0, 1, 12});
  EXPECT_TRUE(nul.contains(QStringLiteral("1 个多余的 NUL 字节（第一个在偏移 12 处）")))
      << nul.toStdString();
}

// Every error the window can be given reads as Chinese: no English word
// besides the file's own path.
TEST(ErrorTextTest, SaysWhatFailedInChineseAndNamesTheFile) {
  const std::filesystem::path path = "/data/RUBETA.DAT";
  // As gives a file role to a status that already has its path; About adds role and path to one
  // made without them. The fourth and fifth entries are picked out by index at the end of the
  // test, so new ones belong after them.
  const Status cases[] = {
      Status::NotFound(path).As(FileRole::kScript),
      Status::NotAFile(path, FileKind::kFifo).As(FileRole::kTemplate),
      Status::ReadFailed(path, EACCES).As(FileRole::kText),
      Status::WriteFailed(path, ENOSPC).As(FileRole::kDocument),
      Status::WriteFailed(path, 9999).As(FileRole::kSettings),
      Status::Unencodable(U'😀', 3).About(FileRole::kSettings, path),
      Status::InvalidData("not an RTF document").About(FileRole::kText, path),
      Status::TooShort(10, 100).About(FileRole::kTemplate, path),
      Status::NoText(),
      Status::TooLarge(1u << 30, 64u << 20).About(FileRole::kTemplate, path),
      Status::NotText(12).About(FileRole::kText, path),
      Status::Of(kNoSections).About(FileRole::kScript, path),
      pm6::NotPageMaker("not a compound (OLE2) file").About(FileRole::kTemplate, path),
      Status::Of(kNoCharacterCells).About(FileRole::kTemplate, path),
      Status::Of(kNoPinyinCells).About(FileRole::kTemplate, path),
      Status::Of(pm6::kNotADesignFile).About(FileRole::kUnnamed, path),
      Status::Of(kWorkingTextTooLong, {.detail = {}, .count = 24, .limit = 1u << 22, .line = 94})
          .About(FileRole::kScript, path),
      Status::Of(kNothingPlaced, {.detail = {}, .character = U'😀', .count = 3}),
      Status::Of(kNothingPlaced),
  };
  for (const Status& status : cases) {
    const QString text = errorText(status);
    ASSERT_FALSE(text.isEmpty()) << status.message();
    QString rest = text;
    // A status without a path, such as the one for an empty text, has no file to name and skips
    // this check.
    if (!status.path().empty()) {
      EXPECT_TRUE(text.contains(QStringLiteral("/data/RUBETA.DAT"))) << text.toStdString();
      rest.remove(QStringLiteral("/data/RUBETA.DAT"));
    }
    // The names of encodings, formats and markers.
    rest.remove(QRegularExpression(QStringLiteral("GBK|UTF|PageMaker|\\[Found\\]")));
    // With the path and the permitted names removed, two Latin letters in a row count as an
    // English word left in the message. The path has to go first, as its letters would match too.
    EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))))
        << text.toStdString();
  }
  // A full disk (ENOSPC) has Chinese wording of its own. 9999 is no known error number, so the
  // number itself is shown.
  EXPECT_TRUE(errorText(cases[3]).contains(QStringLiteral("磁盘已满")));
  EXPECT_TRUE(errorText(cases[4]).contains(QStringLiteral("9999")));
}

}  // namespace
}  // namespace glossa

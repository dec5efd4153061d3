// The annotate command run from the window against a generated template.
#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>
#include <cerrno>
#include <memory>

#include "forms/main_window.h"
#include "forms/user_messages.h"
#include "tests/shell/shell_fixtures.h"

namespace glossa {
namespace {

// Runs the annotate command through the main window's toolbar button and menu item and checks what
// the user gets: the written document, the closing message, the progress bar and the state of the
// command. The message and dialog fixtures answer in place of real windows, so a run is over when
// the click or trigger returns. The tests after the window ones feed hand-made reports and
// statuses to the functions that word the messages.
class AnnotateCommandTest : public testing::WindowTest {
 protected:
  bool NotateEnabled() const {
    return window->MenuNotate()->isEnabled() &&
           window->Tbar()->widgetForAction(window->TbarButton(6))->isEnabled();
  }
  QString Output() const { return folder.save_dir() + QStringLiteral("/PMOUTPUT.pm6"); }
  // A working file of the run. It must be gone after a successful run as well as after a failed
  // one.
  QString TextImage() const { return folder.File(QStringLiteral("output.pm6")); }
};

TEST_F(AnnotateCommandTest, RunWritesTheDocumentAndReportsWhereItLies) {
  window->RTB()->setPlainText(QStringLiteral("汉字"));
  // The spy has to exist before the run, as it records only the signals sent from then on.
  QSignalSpy values(window->PB1(), &QProgressBar::valueChanged);
  struct {
    // Both starting values would fail the checks below, so the test cannot pass if the message
    // callback never ran.
    int bar = -1;
    bool enabled = true;
    std::size_t shown_before_retry = 0;
    std::size_t shown_after_retry = 0;
  } during;
  // The callback runs while the command is still waiting on its closing message, the one moment
  // when a second run could be started from within the first.
  messages.on_show = [&](const MessageRequest&) {
    during.bar = window->PB1()->value();
    during.enabled = NotateEnabled();
    // Neither the button nor the menu item starts a second run meanwhile.
    during.shown_before_retry = messages.shown.size();
    window->TbarButtonClick(QStringLiteral("TbNotate"));
    window->MenuNotateClick();
    during.shown_after_retry = messages.shown.size();
  };
  window->TbarButtonClick(QStringLiteral("TbNotate"));

  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, QStringLiteral("替换结束。文件保存在") + Output());
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kInformation);
  EXPECT_EQ(during.bar, window->PB1()->maximum()) << "full while the message is shown";
  EXPECT_FALSE(during.enabled);
  // Comparing the two counts, instead of expecting a fixed number, makes it irrelevant whether a
  // message is recorded before or after its callback.
  EXPECT_EQ(during.shown_after_retry, during.shown_before_retry);

  // The bar advanced through the run and came back to 0.
  std::vector<int> seen;
  for (const QList<QVariant>& change : values) seen.push_back(change[0].toInt());
  ASSERT_GE(seen.size(), 5u);
  // The last value is left out because it is the fall back to 0. With a maximum of 100, the values
  // 10, 30, 60, 80, 100, 0 would pass: rising up to the end, with four of them strictly between
  // empty and full.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end() - 1));
  const int full = window->PB1()->maximum();
  EXPECT_GT(std::count_if(seen.begin(), seen.end(), [&](int v) { return v > 0 && v < full; }), 3);
  EXPECT_EQ(seen.back(), 0);
  EXPECT_EQ(window->PB1()->value(), 0);
  EXPECT_TRUE(NotateEnabled());

  // The document: the template's length, the characters and pinyin in their cells.
  const std::string document = testing::ReadBytes(Output());
  ASSERT_EQ(document.size(), testing::kTemplateSize);
  EXPECT_EQ(document.substr(testing::kFirstCharacterCell, 4), testing::Gbk(u"汉字"));
  // The explicit length of 16 is needed because the bytes contain zeros, where a plain C string
  // would end. Each syllable takes eight bytes, starting with its length, 4 for han4 and 3 for
  // zi4, and filled up with zeros.
  EXPECT_EQ(document.substr(testing::kFirstPinyinCell, 16),
            std::string("\x04\x00han4\x00\x00\x03\x00zi4\x00\x00\x00", 16));
  EXPECT_FALSE(QFile::exists(TextImage()));
  EXPECT_EQ(window->RTB()->Text(), QStringLiteral("汉字")) << "the box keeps its text";
  EXPECT_EQ(window->Document(), document);

  // Save As writes the same document under exactly the name given.
  const QString copy = folder.File(QStringLiteral("copy"));
  dialogs.files = {copy};
  window->MenuSave()->trigger();
  EXPECT_EQ(dialogs.file_requests.at(0).qt_filter, QStringLiteral("PageMake文件(*.pm6)"));
  EXPECT_EQ(testing::ReadBytes(copy), document);
  EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".pm6")));
  EXPECT_TRUE(window->CDlg().FileName.isEmpty());

  // A name that cannot be written is reported, and nothing is lost.
  const QString unwritable = folder.File(QStringLiteral("no such folder/copy.pm6"));
  dialogs.files = {unwritable};
  // The callback presses the annotate button, which is enabled again by now, so leaving it set
  // would start a new run from within the failure message.
  messages.on_show = nullptr;
  window->MenuSave()->trigger();
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].icon, MessageIcon::kWarning);
  EXPECT_TRUE(messages.shown[1].text.startsWith(QStringLiteral("另存为失败：")))
      << messages.shown[1].text.toStdString();
  EXPECT_TRUE(messages.shown[1].text.contains(unwritable));
  EXPECT_EQ(window->Document(), document);
}

TEST_F(AnnotateCommandTest, TextBeyondTheLimitIsNamedInTheClosingMessage) {
  // 'a' has no section in the script: nothing is dropped or skipped.
  for (const qsizetype length : {qsizetype{4700}, qsizetype{4701}}) {
    // Messages pile up across runs, so the list is emptied to let the count of one below refer to
    // this round.
    messages.shown.clear();
    // One Chinese character plus length - 1 letters gives exactly the wanted length, for example 1
    // + 4699 = 4700.
    const QString text = QStringLiteral("汉") + QString(length - 1, u'a');
    window->RTB()->setPlainText(text);
    window->MenuNotate()->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    const QStringList lines = messages.shown[0].text.split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("替换结束。文件保存在") + Output());
    if (length == 4700) {
      EXPECT_EQ(lines.size(), 1) << messages.shown[0].text.toStdString();
    } else {
      ASSERT_EQ(lines.size(), 2);
      EXPECT_TRUE(lines[1].contains(QStringLiteral("4701"))) << lines[1].toStdString();
      EXPECT_TRUE(lines[1].contains(QStringLiteral("4700")));
    }
    EXPECT_EQ(window->RTB()->Text(), text) << "the box keeps the whole text";
  }
}

TEST_F(AnnotateCommandTest, EmptyTextDoesNothing) {
  QSignalSpy values(window->PB1(), &QProgressBar::valueChanged);
  window->MenuNotate()->trigger();
  EXPECT_TRUE(messages.shown.empty());
  // No signal at all means that the bar was not even moved and set back: the command stops before
  // it touches anything.
  EXPECT_EQ(values.count(), 0);
  EXPECT_TRUE(NotateEnabled());
  EXPECT_FALSE(QFile::exists(Output()));
  EXPECT_FALSE(QFile::exists(TextImage()));
}

TEST_F(AnnotateCommandTest, CharactersThatFoundNoCellAreNamedInTheClosingMessage) {
  // Three cells: 字汉 find none, and x is no two-byte character.
  window->RTB()->setPlainText(QStringLiteral("汉x字汉字汉"));
  window->MenuNotate()->trigger();
  ASSERT_EQ(messages.shown.size(), 1u);
  const QStringList lines = messages.shown[0].text.split(u'\n');
  ASSERT_EQ(lines.size(), 3) << messages.shown[0].text.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("替换结束。文件保存在") + Output());
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2 个字"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("字汉")));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("1 个字"))) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].endsWith(u'x'));
  EXPECT_TRUE(QFile::exists(Output())) << "the document is still written";
}

TEST_F(AnnotateCommandTest, EngineErrorIsShownAndTheCommandComesBack) {
  // The state still names the template, so the run starts normally and fails when the engine needs
  // the file.
  ASSERT_TRUE(QFile::remove(state.TemplatePath));
  window->RTB()->setPlainText(QStringLiteral("汉字"));
  window->MenuNotate()->trigger();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kWarning);
  EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("注音失败：")))
      << messages.shown[0].text.toStdString();
  EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("RUBETA.PRO")))
      << messages.shown[0].text.toStdString();
  EXPECT_EQ(window->PB1()->value(), 0);
  EXPECT_TRUE(NotateEnabled());
  EXPECT_FALSE(QFile::exists(Output()));
  EXPECT_FALSE(QFile::exists(TextImage()));
  EXPECT_TRUE(window->Document().empty());
}

TEST(NoteTextTest, ShortensLongListsAndTellsEveryKind) {
  AnnotateReport report;
  report.counts.characters_dropped = 50;
  report.counts.dropped = std::u16string(50, u'汉');
  report.counts.pinyin_blanked = 3;
  report.counts.malformed_end = true;
  // Three kinds of trouble are set and exactly three notes must come back, in the order dropped,
  // blanked, malformed end.
  const std::vector<Note> notes = NotesOf(report);
  ASSERT_EQ(notes.size(), 3u);
  const QString dropped = NoteText(notes[0]);
  EXPECT_TRUE(dropped.startsWith(QStringLiteral("50 个字"))) << dropped.toStdString();
  EXPECT_TRUE(dropped.endsWith(QStringLiteral("……")));
  // The note gives the full count of 50 but lists just the first 40 characters, with the dots
  // standing for the rest.
  EXPECT_EQ(dropped.count(u'汉'), 40);
  EXPECT_TRUE(NoteText(notes[1]).startsWith(QStringLiteral("3 个拼音")));
  EXPECT_TRUE(NoteText(notes[2]).contains(QStringLiteral("不完整")));
}

// Every error the window can be given reads as Chinese: no English word
// besides the file's own path.
TEST(ErrorTextTest, SaysWhatFailedInChineseAndNamesTheFile) {
  const std::filesystem::path path = "/data/RUBETA.DAT";
  // The order matters, since the checks at the end pick the full disk and the unknown error number
  // by index. As adds a role to a status that was made with its path; About supplies both.
  const Status cases[] = {
      Status::NotFound(path).As(FileRole::kScript),
      Status::NotAFile(path, "a folder").As(FileRole::kTemplate),
      Status::ReadFailed(path, EACCES).As(FileRole::kText),
      Status::WriteFailed(path, ENOSPC).As(FileRole::kDocument),
      Status::WriteFailed(path, 9999).As(FileRole::kSettings),
      Status::Unencodable(U'😀', 3).About(FileRole::kSettings, path),
      Status::InvalidData("not an RTF document").About(FileRole::kText, path),
      Status::TooShort(10, 100).About(FileRole::kTemplate, path),
      Status::NoText(),
  };
  for (const Status& status : cases) {
    const QString text = ErrorText(status);
    ASSERT_FALSE(text.isEmpty()) << status.message();
    QString rest = text;
    // NoText concerns no file, so a path can be demanded only where the status holds one.
    if (!status.path().empty()) {
      EXPECT_TRUE(text.contains(QStringLiteral("/data/RUBETA.DAT"))) << text.toStdString();
      rest.remove(QStringLiteral("/data/RUBETA.DAT"));
    }
    rest.remove(QStringLiteral("GBK"));  // the encoding's name
    // Two Latin letters in a row count as an English word, so a system message such as "No such
    // file" slipping through would be caught. The path and GBK have to be removed first, as they
    // would match too.
    EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))))
        << text.toStdString();
  }
  EXPECT_TRUE(ErrorText(cases[3]).contains(QStringLiteral("磁盘已满")));
  // No system text exists for error 9999, so the message has to show the bare number.
  EXPECT_TRUE(ErrorText(cases[4]).contains(QStringLiteral("9999")));
}

}  // namespace
}  // namespace glossa

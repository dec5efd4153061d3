// No work lost: Save As asks before it replaces a file, adds the extension,
// starts in the save folder and saves what the box shows; 保存文本 writes
// the box as a UTF-8 text file, asking the same; Exit, the close
// box, Open and a drop ask before a text that was never annotated or saved is
// thrown away; a dropped file is opened, not typed in as its address.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "tests/forms/main_window_fixture.h"

namespace glossa {
namespace {

using testing::gbk;
using testing::readBytes;
using testing::writeBytes;

class NoLostWorkTest : public testing::MainWindowTest {
 protected:
  QString output() const { return folder_.saveDir() + QStringLiteral("/PMOUTPUT.pm6"); }
  // Types `text` into the box, as a user does.
  void type(const QString& text) {
    textEdit()->setFocus();
    QTest::keyClicks(textEdit(), text);
  }
  // The window's answer to a close request: true when it closed.
  bool closes() {
    QCloseEvent event;
    QApplication::sendEvent(window_.get(), &event);
    return event.isAccepted();
  }
};

TEST_F(NoLostWorkTest, SaveAsStartsInTheSaveFolderAddsTheExtensionAndSaysWhereItWent) {
  textEdit()->setPlainText(QStringLiteral("汉字"));
  action("annotateAction")->trigger();
  const std::string document = readBytes(output());
  ASSERT_FALSE(document.empty());

  dialogs_.files = {folder_.file(QStringLiteral("copy"))};
  action("saveAsAction")->trigger();
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs_.fileRequests[0].kind, FileDialogRequest::Kind::kSave);
  EXPECT_EQ(dialogs_.fileRequests[0].qtFilter, QStringLiteral("PageMaker 文件(*.pm6)"));
  EXPECT_EQ(dialogs_.fileRequests[0].fileName, output()) << "PMOUTPUT.pm6 in the save folder";
  const QString saved = folder_.file(QStringLiteral("copy.pm6"));
  EXPECT_EQ(readBytes(saved), document);
  EXPECT_FALSE(QFile::exists(folder_.file(QStringLiteral("copy"))));
  EXPECT_TRUE(messages_.asked.empty()) << "a new file: nothing to ask";
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[1].text, QStringLiteral("文档已另存为") + saved);

  // A name with an extension of its own keeps it.
  dialogs_.files = {folder_.file(QStringLiteral("copy.PM6"))};
  action("saveAsAction")->trigger();
  EXPECT_EQ(readBytes(folder_.file(QStringLiteral("copy.PM6"))), document);
}

// 取消 at the question keeps the file and goes back to the file dialog, on
// the name just chosen; cancelling that dialog then saves nothing.
TEST_F(NoLostWorkTest, SaveAsAsksBeforeReplacingAFileAndNoReturnsToTheDialog) {
  textEdit()->setPlainText(QStringLiteral("汉字"));
  action("annotateAction")->trigger();
  const QString important = folder_.file(QStringLiteral("important.txt"));
  writeBytes(important, "my notes");

  messages_.answers = {false};
  dialogs_.files = {important};
  action("saveAsAction")->trigger();
  ASSERT_EQ(messages_.asked.size(), 1u);
  EXPECT_TRUE(messages_.asked[0].text.contains(important)) << messages_.asked[0].text.toStdString();
  EXPECT_EQ(messages_.asked[0].goAhead, QStringLiteral("替换"));
  ASSERT_EQ(dialogs_.fileRequests.size(), 2u) << "the file dialog again after 取消";
  EXPECT_EQ(dialogs_.fileRequests[1].fileName, important);
  EXPECT_EQ(readBytes(important), "my notes");
  EXPECT_EQ(messages_.shown.size(), 1u) << "only the closing message of the run";

  messages_.answers = {false};
  dialogs_.files = {important, folder_.file(QStringLiteral("other.pm6"))};
  action("saveAsAction")->trigger();
  EXPECT_EQ(readBytes(important), "my notes");
  EXPECT_EQ(readBytes(folder_.file(QStringLiteral("other.pm6"))), readBytes(output()));

  messages_.answers = {true};
  dialogs_.files = {important};
  action("saveAsAction")->trigger();
  EXPECT_EQ(readBytes(important), readBytes(output()));
}

// What is saved is the document of what the box shows: a changed text is
// annotated first, and PMOUTPUT.pm6 keeps the run that wrote it.
TEST_F(NoLostWorkTest, SaveAsAfterTheTextChangedSavesTheDocumentOfTheNewText) {
  textEdit()->setPlainText(QStringLiteral("汉"));
  action("annotateAction")->trigger();
  const std::string first = readBytes(output());
  textEdit()->setPlainText(QStringLiteral("字"));
  const QString saved = folder_.file(QStringLiteral("new.pm6"));
  dialogs_.files = {saved};
  action("saveAsAction")->trigger();

  const std::string document = readBytes(saved);
  const std::size_t firstCell = ShippedLayout().filled_ranges.front().first;
  ASSERT_EQ(document.size(), first.size());
  EXPECT_EQ(document.substr(firstCell, 2), gbk(u"字"));
  EXPECT_EQ(readBytes(output()), first);
  EXPECT_EQ(progressBar()->value(), 0);
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_TRUE(messages_.shown[1].text.contains(QStringLiteral("1 个字"))) << "what the run placed";

  // A text that was never annotated is saved the same way.
  textEdit()->setPlainText(QStringLiteral("汉字"));
  dialogs_.files = {saved};
  action("saveAsAction")->trigger();
  EXPECT_EQ(readBytes(saved).substr(firstCell, 2), gbk(u"汉"));
  EXPECT_EQ(readBytes(saved).substr(firstCell + 64, 2), gbk(u"字")) << "the next cell";
}

// 保存文本: the box as UTF-8, .txt added, a file replaced only after a
// question (取消 goes back to the dialog), the text saved so that Exit asks
// nothing; a file that cannot be written is reported and nothing is made.
TEST_F(NoLostWorkTest, SaveTextWritesTheBoxAsUtf8AndAsksBeforeReplacingAFile) {
  action("saveTextAction")->trigger();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, QStringLiteral("文本框是空的，没有可保存的文字。"));
  EXPECT_TRUE(dialogs_.fileRequests.empty());

  textEdit()->setPlainText(QStringLiteral("床前明月光\n疑是地上霜"));
  const QString saved = folder_.file(QStringLiteral("静夜思.txt"));
  writeBytes(saved, "kept");
  messages_.answers = {false};
  dialogs_.files = {folder_.file(QStringLiteral("静夜思")), saved};
  action("saveTextAction")->trigger();
  ASSERT_EQ(dialogs_.fileRequests.size(), 2u) << "the file dialog again after 取消";
  EXPECT_EQ(dialogs_.fileRequests[0].kind, FileDialogRequest::Kind::kSave);
  EXPECT_EQ(dialogs_.fileRequests[0].qtFilter, QStringLiteral("文本文件(*.txt)"));
  EXPECT_EQ(dialogs_.fileRequests[1].fileName, saved);
  ASSERT_EQ(messages_.asked.size(), 2u);
  EXPECT_EQ(messages_.asked[0].text, QStringLiteral("“%1”已经存在。\n要替换它吗？").arg(saved));
  EXPECT_EQ(readBytes(saved), "床前明月光\n疑是地上霜");
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[1].text, QStringLiteral("文本已保存为 UTF-8 文本文件：") + saved);
  EXPECT_TRUE(closes()) << "the text is saved: nothing to ask";
  EXPECT_EQ(messages_.asked.size(), 2u);
  EXPECT_TRUE(
      QDir(folder_.path()).entryList({QStringLiteral(".glossa-*")}, QDir::Hidden).isEmpty());

  // The next save offers the file the text went to.
  textEdit()->setPlainText(QStringLiteral("床前明月光。"));
  const QString unwritable = folder_.file(QStringLiteral("no-such-folder/poem.txt"));
  dialogs_.files = {unwritable};
  action("saveTextAction")->trigger();
  EXPECT_EQ(dialogs_.fileRequests[2].fileName, saved);
  ASSERT_EQ(messages_.shown.size(), 3u);
  EXPECT_EQ(messages_.shown[2].icon, MessageIcon::kWarning);
  EXPECT_TRUE(messages_.shown[2].text.startsWith(QStringLiteral("保存文本失败：")));
  EXPECT_TRUE(messages_.shown[2].text.contains(unwritable))
      << messages_.shown[2].text.toStdString();
  EXPECT_FALSE(QFile::exists(unwritable));
  messages_.answers = {false};
  EXPECT_FALSE(closes()) << "the text changed after it was saved";
}

TEST_F(NoLostWorkTest, ExitAndTheCloseBoxAskBeforeAnUnsavedTextIsLost) {
  EXPECT_TRUE(closes()) << "an empty box: nothing to ask";
  EXPECT_TRUE(messages_.asked.empty());

  type(QStringLiteral("typed"));
  messages_.answers = {false};
  action("exitAction")->trigger();
  EXPECT_TRUE(window_->isVisible()) << "取消 keeps the window";
  ASSERT_EQ(messages_.asked.size(), 1u);
  EXPECT_EQ(messages_.asked[0].goAhead, QStringLiteral("退出"));
  messages_.answers = {false};
  EXPECT_FALSE(closes());
  EXPECT_EQ(messages_.asked.size(), 2u);

  // Annotated, saved or opened from a file, the text is kept: no question.
  textEdit()->setPlainText(QStringLiteral("汉字"));
  action("annotateAction")->trigger();
  EXPECT_TRUE(closes());
  type(QStringLiteral(" more"));
  dialogs_.files = {folder_.file(QStringLiteral("kept.pm6"))};
  action("saveAsAction")->trigger();
  EXPECT_TRUE(closes());
  const QString file = folder_.file(QStringLiteral("in.txt"));
  writeBytes(file, gbk(u"文件里的字"));
  dialogs_.files = {file};
  action("openAction")->trigger();
  EXPECT_TRUE(closes());
  EXPECT_EQ(messages_.asked.size(), 2u) << "the Open over the saved text asked nothing either";
}

TEST_F(NoLostWorkTest, OpenOverAnUnsavedTextAsksAndNoKeepsTheText) {
  const QString file = folder_.file(QStringLiteral("in.txt"));
  writeBytes(file, gbk(u"文件里的字"));
  type(QStringLiteral("typed"));
  messages_.answers = {false};
  dialogs_.files = {file};
  action("openAction")->trigger();
  EXPECT_EQ(textEdit()->text(), QStringLiteral("typed"));
  ASSERT_EQ(messages_.asked.size(), 1u);
  EXPECT_TRUE(messages_.asked[0].text.contains(QStringLiteral("in.txt")));

  dialogs_.files = {file};
  action("openAction")->trigger();  // the question answered 打开
  EXPECT_EQ(textEdit()->text(), QStringLiteral("文件里的字"));
}

// A file dropped on the box is opened like Open opens it; a dropped text
// still goes in as text.
TEST_F(NoLostWorkTest, DroppingAFileOnTheBoxOpensIt) {
  const QString rtf = folder_.file(QStringLiteral("dropped.rtf"));
  writeBytes(rtf, "{\\rtf1\\ansi\\ansicpg936 {\\b \\'ba\\'ba}\\'d7\\'d6}");
  const auto drop = [&](QMimeData& data) {
    QWidget* target = textEdit()->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
  };
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(rtf)});
  EXPECT_TRUE(drop(file));
  EXPECT_EQ(textEdit()->text(), QStringLiteral("汉字"));
  EXPECT_FALSE(textEdit()->text().contains(QStringLiteral("file:")));

  QMimeData text;
  text.setText(QStringLiteral("文"));
  drop(text);
  EXPECT_TRUE(textEdit()->text().contains(QStringLiteral("文")))
      << textEdit()->text().toStdString();
}

}  // namespace
}  // namespace glossa

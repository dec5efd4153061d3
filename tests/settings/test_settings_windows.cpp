// The settings dialog, the folder chooser, the help and the About window on
// Qt's offscreen platform. Modal windows are driven from a timer that acts
// once the window is up; file dialogs and message boxes are answered by the
// platform layers' test seams; controls are found by their object names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "app/settings_file.h"
#include "forms/about_window.h"
#include "forms/folder_chooser.h"
#include "forms/help_window.h"
#include "forms/settings_dialog.h"
#include "platform/qt/rich_text_box.h"
#include "tests/support/qt/window_test_support.h"

namespace glossa {
namespace {

using testing::child;
using testing::whenModal;

// An application folder with data/ and a place for output folders, and the
// user answering messages and file dialogs.
class WindowTest : public ::testing::Test {
 protected:
  // The starting values /before and /before.dat appear in no settings file used here, so a test
  // that still finds them afterwards knows that nothing was applied to the state.
  WindowTest() {
    state_.appDir = app_.path();
    state_.saveDir = u"/before"_qs;
    state_.scriptPath = u"/before.dat"_qs;
  }

  QString settingsPath() const { return app_.file(u"data/sysset.dat"_qs); }
  // ASSERT_TRUE needs a function returning void and leaves just this helper, not the calling test.
  // The file is closed when f goes out of scope, so the bytes are on disk before a dialog reads
  // them.
  void writeSettings(const QByteArray& bytes) const {
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The "<missing>" marker keeps an absent file apart from an empty one when the bytes are
  // compared.
  QByteArray readSettings() const {
    QFile f(settingsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // mkpath also makes missing parents, so names such as "top/b" work. The check is an EXPECT
  // because a function that returns a value cannot use ASSERT.
  QString makeFolder(const QString& name) const {
    const QString path = app_.path() + u'/' + name;
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }

  // The folder starts with data/ but no settings file; a test that needs one calls writeSettings
  // before it builds the dialog.
  testing::AppFolder app_{testing::AppFolder::Settings::kNone};
  AppState state_;
  testing::RecordingMessages messages_;
  testing::ScriptedDialogs dialogs_;
};

QLineEdit* box(const QWidget* dialog, const char* name) { return child<QLineEdit>(dialog, name); }
// click() runs the connected slots before it returns, so the caller can check the outcome on the
// next line, even for a dialog that was never shown.
void press(const QWidget* dialog, const char* name) {
  child<QAbstractButton>(dialog, name)->click();
}

// Lines two to five fill Text1 to Text4 in this order. The first line belongs to no box and has to
// come back unchanged when the dialog writes the file.
const QByteArray kDialogFile =
    "reserved\r\ndictpath=/s/RUBETA.DAT\r\nsavepath=/out\r\nenterflag=<e>\r\nlineflag=<l>\r\n";

// ---- the settings dialog ----

TEST_F(WindowTest, DialogShowsTheFileAndOkWritesAppliesAndCloses) {
  writeSettings(kDialogFile);
  SettingsDialog dialog(state_, app_.path());
  EXPECT_EQ(box(&dialog, "Text1")->text(), u"/s/RUBETA.DAT"_qs);
  EXPECT_EQ(box(&dialog, "Text2")->text(), u"/out"_qs);
  EXPECT_EQ(box(&dialog, "Text3")->text(), u"<e>"_qs);
  EXPECT_EQ(box(&dialog, "Text4")->text(), u"<l>"_qs);

  // The two boxes are treated differently: spaces around a path are cut off, while a mark keeps
  // them, because there they are part of the text. So "  /new/词典.dat  " loses its spaces and " § "
  // stays three characters long.
  box(&dialog, "Text1")->setText(u"  /new/词典.dat  "_qs);
  box(&dialog, "Text3")->setText(u" § "_qs);
  dialog.show();
  press(&dialog, "Command1");

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  // The file is written in GBK, two bytes for each Chinese character: 词典 becomes b4 ca b5 e4 and §
  // becomes a1 ec. The untouched savepath and lineflag lines are written back as they were read.
  EXPECT_EQ(readSettings(),
            QByteArray("reserved\r\ndictpath=/new/\xb4\xca\xb5\xe4.dat\r\n"
                       "savepath=/out\r\nenterflag= \xa1\xec \r\nlineflag=<l>\r\n"));
  EXPECT_EQ(state_.scriptPath, u"/new/词典.dat"_qs);
  EXPECT_EQ(state_.saveDir, u"/out"_qs);
  EXPECT_EQ(state_.enterFlag, u" § "_qs);
  EXPECT_EQ(state_.lineFlag, u"<l>"_qs);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(WindowTest, DialogWithoutFileStartsWithInitialContentsAndOkCreatesIt) {
  SettingsDialog dialog(state_, app_.path());
  EXPECT_EQ(box(&dialog, "Text1")->text(), u""_qs);
  EXPECT_EQ(box(&dialog, "Text2")->text(), u""_qs);
  EXPECT_EQ(box(&dialog, "Text3")->text(), u""_qs);
  // Without a file the fourth box holds the literal text "Text4", and OK saves it like typed text.
  // The first line of the new file is empty, as there was no old one to keep.
  EXPECT_EQ(box(&dialog, "Text4")->text(), u"Text4"_qs);
  press(&dialog, "Command1");
  EXPECT_EQ(readSettings(),
            QByteArray("\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=Text4\r\n"));
}

TEST_F(WindowTest, DialogCloseBoxWritesAndAppliesNothing) {
  writeSettings(kDialogFile);
  SettingsDialog dialog(state_, app_.path());
  dialog.show();
  // The edit makes the box differ from both the file and the state, so writing or applying it on
  // close would show up in the checks below.
  box(&dialog, "Text1")->setText(u"/other.dat"_qs);
  dialog.close();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(readSettings(), kDialogFile);
  EXPECT_EQ(state_.scriptPath, u"/before.dat"_qs);
  EXPECT_EQ(state_.saveDir, u"/before"_qs);
}

TEST_F(WindowTest, DialogThatCannotWriteSaysSoStaysOpenAndAppliesNothing) {
  // QFile does not create folders, so with data/ gone the write fails whatever rights the user
  // running the tests has.
  ASSERT_TRUE(QDir(app_.path() + u"/data"_qs).removeRecursively());
  SettingsDialog dialog(state_, app_.path());
  dialog.show();
  box(&dialog, "Text1")->setText(u"/x.dat"_qs);
  press(&dialog, "Command1");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kWarning);
  EXPECT_TRUE(messages_.shown[0].text.contains(u"sysset.dat"_qs))
      << messages_.shown[0].text.toStdString();
  EXPECT_TRUE(dialog.isVisible());
  // The state may change only after the file has been written; applying first would leave the
  // running program and the file at odds after a failure.
  EXPECT_EQ(state_.scriptPath, u"/before.dat"_qs);
}

TEST_F(WindowTest, ScriptChooserTakesTheChosenFileAndKeepsTextOnCancel) {
  SettingsDialog dialog(state_, app_.path());
  // One answer is queued. The first press uses it up, and the second finds none left, which counts
  // as Cancel.
  dialogs_.files = {u"/home/u/my script.dat"_qs};
  press(&dialog, "Image1");
  EXPECT_EQ(box(&dialog, "Text1")->text(), u"/home/u/my script.dat"_qs);
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs_.fileRequests[0].kind, FileDialogRequest::Kind::kOpen);
  EXPECT_TRUE(dialogs_.fileRequests[0].qtFilter.startsWith(u"文本文件(*.txt)"_qs));

  press(&dialog, "Image1");  // Cancel
  EXPECT_EQ(box(&dialog, "Text1")->text(), u"/home/u/my script.dat"_qs);
  ASSERT_EQ(dialogs_.fileRequests.size(), 2u);
  EXPECT_TRUE(dialogs_.fileRequests[1].fileName.isEmpty()) << "no name kept from the last choice";
}

TEST_F(WindowTest, SettingsDialogIsModalAndAppliesOnOk) {
  writeSettings(kDialogFile);
  bool wasSettings = false;
  // The action has to be armed before exec(), which blocks until the dialog closes. It runs inside
  // that call, so capturing the test's locals by reference is sound.
  whenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<SettingsDialog*>(modal);
    wasSettings = dialog != nullptr && dialog->windowTitle() == u"设置"_qs;
    // The comma expression closes the window and yields void, which the lambda must return.
    // Without the close, exec() would never come back and the test would hang.
    if (dialog == nullptr) return modal->close(), void();
    box(dialog, "Text2")->setText(u" /elsewhere "_qs);
    press(dialog, "Command1");
  });
  SettingsDialog(state_, app_.path()).exec();
  EXPECT_TRUE(wasSettings);
  EXPECT_EQ(state_.saveDir, u"/elsewhere"_qs);
  EXPECT_TRUE(readSettings().contains("\r\nsavepath=/elsewhere\r\n"));
}

// ---- the folder chooser ----

// Presses the folder picture of `dialog` and confirms `folder` in the chooser
// (or closes the chooser by its close box when `confirm` is false).
void chooseFolder(SettingsDialog& dialog, const QString& folder, bool confirm) {
  // The folder and the flag are captured by value, so the delayed action does not depend on the
  // caller's variables.
  whenModal([folder, confirm](QWidget* modal) {
    auto* chooser = qobject_cast<FolderChooser*>(modal);
    if (chooser == nullptr) {
      // ADD_FAILURE records the error without returning, so the unexpected window is still closed
      // and the press below can finish.
      ADD_FAILURE() << "not the folder chooser";
      return modal->close(), void();
    }
    EXPECT_EQ(chooser->windowTitle(), u"查找目录"_qs);
    EXPECT_TRUE(child<FolderList>(chooser, "Dir1")->setPath(folder));
    if (confirm) {
      press(chooser, "Command1");
    } else {
      chooser->close();
    }
  });
  // The press comes last because it opens the chooser modally and returns only once the armed
  // action has closed it.
  press(&dialog, "Image2");
}

TEST_F(WindowTest, ChooserOkSetsSaveDirAtOnceEvenWhenTheDialogIsClosed) {
  writeSettings(kDialogFile);
  const QString chosen = makeFolder(u"chosen"_qs);
  SettingsDialog dialog(state_, app_.path());
  dialog.show();
  chooseFolder(dialog, chosen, true);
  // The chooser's OK sets the state itself, without waiting for the dialog's OK. Closing the
  // dialog afterwards drops typed text but does not take this folder back, and the file keeps its
  // old savepath.
  EXPECT_EQ(state_.saveDir, chosen);
  EXPECT_EQ(box(&dialog, "Text2")->text(), chosen);

  dialog.close();
  EXPECT_EQ(state_.saveDir, chosen);
  EXPECT_EQ(readSettings(), kDialogFile);
}

TEST_F(WindowTest, ChooserOkThenDialogOkWritesTheFolder) {
  writeSettings(kDialogFile);
  const QString chosen = makeFolder(u"输出"_qs);
  SettingsDialog dialog(state_, app_.path());
  chooseFolder(dialog, chosen, true);
  press(&dialog, "Command1");
  // Reading the file back through readStartupSettings, instead of comparing bytes, shows that the
  // Chinese folder name survives both the writing and the reading.
  EXPECT_EQ(readStartupSettings(app_.path(), u"/app"_qs).saveDir, chosen);
  EXPECT_EQ(state_.saveDir, chosen);
}

TEST_F(WindowTest, ChooserCloseBoxChangesNothing) {
  SettingsDialog dialog(state_, app_.path());
  box(&dialog, "Text2")->setText(u"/typed"_qs);
  // The folder really exists, so setPath accepts it and the chooser has a new selection to discard
  // when it is closed.
  chooseFolder(dialog, makeFolder(u"ignored"_qs), false);
  EXPECT_EQ(state_.saveDir, u"/before"_qs);
  EXPECT_EQ(box(&dialog, "Text2")->text(), u"/typed"_qs);
}

TEST_F(WindowTest, ChooserOpensOnTheCurrentFolder) {
  const QString here = makeFolder(u"here"_qs);
  const QString previous = QDir::currentPath();
  // The current folder belongs to the whole process. It is changed just for the constructor, which
  // is where the chooser reads it, and put back at once so that later tests do not inherit it.
  ASSERT_TRUE(QDir::setCurrent(here));
  FolderChooser chooser(state_);
  QDir::setCurrent(previous);
  EXPECT_EQ(child<FolderList>(&chooser, "Dir1")->path(), QDir::toNativeSeparators(here));
  EXPECT_GE(child<QComboBox>(&chooser, "Drive1")->currentIndex(), 0)
      << "the current folder's drive is chosen";
}

// A current folder that is gone (removed while the program ran) cannot be
// opened: the chooser opens the home folder instead, so that its OK never
// gives an empty save folder.
TEST_F(WindowTest, ChooserWhoseCurrentFolderIsGoneOpensTheHomeFolder) {
  const QString gone = makeFolder(u"gone"_qs);
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(gone));
  // Unix-like systems let a process remove the folder it stands in. Where the system refuses, the
  // test stops here and does not go on with a folder that still exists.
  ASSERT_TRUE(QDir(gone).removeRecursively());
  FolderChooser chooser(state_);
  QDir::setCurrent(previous);
  EXPECT_EQ(child<FolderList>(&chooser, "Dir1")->path(),
            QDir::toNativeSeparators(QDir::homePath()));
  // OK is pressed without choosing anything, so the saved folder is the one the chooser fell back
  // to.
  press(&chooser, "Command1");
  EXPECT_EQ(state_.saveDir, QDir::toNativeSeparators(QDir::homePath()));
}

// The open folder with its parents above and its children (no hidden ones)
// inside; activating a child opens it; a folder that cannot be opened is
// refused.
TEST_F(WindowTest, DirectoryListShowsParentsAndChildrenAndOpensOnActivation) {
  const QString top = makeFolder(u"top"_qs);
  // The folder b is made before a, so finding a first below shows that children are sorted by name
  // and not by age.
  makeFolder(u"top/b"_qs);
  makeFolder(u"top/a"_qs);
  makeFolder(u"top/.hidden"_qs);
  FolderList list;
  ASSERT_TRUE(list.setPath(top));

  QTreeWidgetItem* open = list.currentItem();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->text(0), u"top"_qs);
  ASSERT_EQ(open->childCount(), 2);
  EXPECT_EQ(open->child(0)->text(0), u"a"_qs);
  EXPECT_EQ(open->child(1)->text(0), u"b"_qs);
  int depth = 0;
  // Each separator in the path stands for one folder above the open one. For /tmp/x/top there are
  // three, matching the parents x, tmp and the root.
  for (QTreeWidgetItem* up = open->parent(); up != nullptr; up = up->parent()) ++depth;
  EXPECT_EQ(depth, top.count(u'/')) << "every folder above is listed";

  // Sending the signal directly stands in for the user's double click. The items are not touched
  // afterwards, since opening another folder may rebuild the list.
  emit list.itemActivated(open->child(1), 0);
  EXPECT_EQ(list.path(), top + u"/b"_qs);

  EXPECT_FALSE(list.setPath(top + u"/missing"_qs));
  EXPECT_EQ(list.path(), top + u"/b"_qs);
}

TEST_F(WindowTest, RootFolderEndsInTheSeparatorAndBadDriveIsIgnored) {
  FolderChooser chooser(state_);
  const QString top = makeFolder(u"top"_qs);
  ASSERT_TRUE(child<FolderList>(&chooser, "Dir1")->setPath(top));
  child<QComboBox>(&chooser, "Drive1")->addItem(u"gone"_qs, app_.path() + u"/no-such-drive"_qs);
  // The added entry is the last, hence count() - 1. Selecting it emits the change signal at once,
  // so the chooser has already tried the path when the list is checked.
  child<QComboBox>(&chooser, "Drive1")
      ->setCurrentIndex(child<QComboBox>(&chooser, "Drive1")->count() - 1);
  EXPECT_EQ(child<FolderList>(&chooser, "Dir1")->path(), top)
      << "an unopenable drive leaves the list";

  // Other folders are saved without a separator at the end, but the root consists of nothing else
  // and must keep it, or the save folder would be empty.
  ASSERT_TRUE(child<FolderList>(&chooser, "Dir1")->setPath(QDir::rootPath()));
  press(&chooser, "Command1");
  EXPECT_EQ(state_.saveDir, QDir::toNativeSeparators(QDir::rootPath()));
  EXPECT_TRUE(state_.saveDir.endsWith(QDir::separator()));
}

// ---- help and About ----

bool hasBoldText(const QTextDocument& document) {
  // A block is one paragraph and a fragment is a run of text in one format, so a single bold word
  // is enough. The comparison also accepts weights heavier than bold.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().fontWeight() >= QFont::Bold) return true;
    }
  }
  return false;
}

// The macro is a string literal, so "/.." joins it at compile time. The result is the folder
// holding the data folder, which serves as the application folder.
QString sourceFolder() { return QDir(QStringLiteral(GLOSSA_SOURCE_DATA_DIR "/..")).absolutePath(); }

TEST_F(WindowTest, HelpIsOneNonModalWindowShowingTheFormattedHelpText) {
  HelpWindow* help = HelpWindow::open(sourceFolder());
  ASSERT_NE(help, nullptr);
  auto* textBox = child<RichTextBox>(help, "RTB1");
  EXPECT_TRUE(help->isVisible());
  EXPECT_FALSE(help->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(help->parentWidget(), nullptr);
  EXPECT_EQ(help->windowTitle(), u"使用帮助"_qs);
  EXPECT_TRUE(textBox->text().contains(u"注音"_qs));
  EXPECT_TRUE(hasBoldText(*textBox->document()));

  // A second call brings the same window forward without loading again.
  textBox->setPlainText(u"typed"_qs);
  // The typed text acts as a marker: it would be gone if this call had loaded the document again.
  EXPECT_EQ(HelpWindow::open(sourceFolder()), help);
  EXPECT_EQ(textBox->text(), u"typed"_qs);

  press(help, "Command1");
  EXPECT_FALSE(help->isVisible());
  HelpWindow* again = HelpWindow::open(sourceFolder());
  EXPECT_NE(child<RichTextBox>(again, "RTB1")->text(), u"typed"_qs) << "loaded anew";
  again->close();
  // Deletion through deleteLater waits for an event loop, and none runs here. Delivering those
  // events by hand destroys closed windows before the next test starts.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowTest, HelpWithoutItsDocumentSaysSoInTheBox) {
  HelpWindow* help = HelpWindow::open(app_.path());
  EXPECT_TRUE(child<RichTextBox>(help, "RTB1")->text().contains(u"readme.rtf"_qs));
  // An open help window is handed out again by HelpWindow::open, so leaving it up would give a
  // later test this one with its error text.
  help->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowTest, AboutIsModalUntilOk) {
  // The texts are copied out because the window is a temporary, gone by the time they are
  // compared.
  QString title, version;
  bool modalAbout = false;
  whenModal([&](QWidget* modal) {
    auto* about = qobject_cast<AboutWindow*>(modal);
    modalAbout = about != nullptr;
    if (about == nullptr) return modal->close(), void();
    title = about->windowTitle();
    version = child<QLabel>(about, "Label2")->text();
    EXPECT_TRUE(child<QLabel>(about, "Label1")->text().contains(u"Glossa"_qs));
    EXPECT_FALSE(child<QLabel>(about, "Label3")->text().isEmpty());
    EXPECT_FALSE(child<QLabel>(about, "Label5")->text().isEmpty());
    // This press ends exec(); without it the test would wait for ever.
    press(about, "CmdYes");
  });
  AboutWindow().exec();
  EXPECT_TRUE(modalAbout);
  EXPECT_EQ(title, u"关于..."_qs);
  EXPECT_EQ(version, u"版本V1.8 "_qs);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace glossa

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
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <string_view>

#include "forms/about_window.h"
#include "forms/folder_chooser.h"
#include "forms/help_window.h"
#include "forms/settings_dialog.h"
#include "platform/qt/fs_path.h"
#include "platform/qt/rich_text_box.h"
#include "state/settings_file.h"
#include "tests/support/qt/window_test_support.h"

namespace glossa {
namespace {

using testing::child;
using testing::whenModal;

// An application folder with data/ and a place for output folders, and the
// user answering messages and file dialogs.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    state_.appDir = toFsPath(app_.path());
    state_.data = app_.locations();
    state_.defaultSaveDir = toFsPath(app_.path());
    state_.saveDir = u"/before";
    state_.scriptPath = u"/before.dat";
  }

  QString settingsPath() const { return app_.file(u"data/sysset.dat"_qs); }
  void writeSettings(const QByteArray& bytes) const {
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray readSettings() const {
    QFile f(settingsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QString makeFolder(const QString& name) const {
    const QString path = app_.path() + u'/' + name;
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }

  testing::AppFolder app_{testing::AppFolder::Settings::kNone};
  AppState state_;
  testing::RecordingMessages messages_;
  testing::ScriptedDialogs dialogs_;
};

QLineEdit* box(const QWidget* dialog, const char* name) { return child<QLineEdit>(dialog, name); }
void press(const QWidget* dialog, const char* name) {
  child<QAbstractButton>(dialog, name)->click();
}

const QByteArray kDialogFile =
    "reserved\r\ndictpath=/s/RUBETA.DAT\r\nsavepath=/tmp\r\nenterflag=<e>\r\nlineflag=<l>\r\n";

// ---- the settings dialog ----

TEST_F(WindowTest, DialogShowsTheFileAndOkWritesAppliesAndCloses) {
  writeSettings(kDialogFile);
  SettingsDialog dialog(state_);
  EXPECT_EQ(box(&dialog, "scriptEdit")->text(), u"/s/RUBETA.DAT"_qs);
  EXPECT_EQ(box(&dialog, "saveFolderEdit")->text(), u"/tmp"_qs);
  EXPECT_EQ(box(&dialog, "rowMarkEdit")->text(), u"<e>"_qs);
  EXPECT_EQ(box(&dialog, "rowEndMarkEdit")->text(), u"<l>"_qs);

  box(&dialog, "scriptEdit")->setText(u"  /new/词典.dat  "_qs);
  box(&dialog, "rowMarkEdit")->setText(u" § "_qs);
  dialog.show();
  press(&dialog, "okButton");

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(readSettings(),
            QByteArray("reserved\r\ndictpath=/new/\xb4\xca\xb5\xe4.dat\r\n"
                       "savepath=/tmp\r\nenterflag= \xa1\xec \r\nlineflag=<l>\r\n"));
  EXPECT_EQ(fromFsPath(state_.scriptPath), u"/new/词典.dat"_qs);
  EXPECT_EQ(fromFsPath(state_.saveDir), u"/tmp"_qs);
  EXPECT_EQ(state_.enterFlag, u" § "_qs);
  EXPECT_EQ(state_.lineFlag, u"<l>"_qs);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(WindowTest, DialogWithoutFileStartsWithInitialContentsAndOkCreatesIt) {
  SettingsDialog dialog(state_);
  EXPECT_EQ(box(&dialog, "scriptEdit")->text(), u""_qs);
  EXPECT_EQ(box(&dialog, "saveFolderEdit")->text(), u""_qs);
  EXPECT_EQ(box(&dialog, "rowMarkEdit")->text(), u""_qs);
  EXPECT_EQ(box(&dialog, "rowEndMarkEdit")->text(), u"Text4"_qs);
  press(&dialog, "okButton");
  EXPECT_EQ(readSettings(),
            QByteArray("\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=Text4\r\n"));
}

TEST_F(WindowTest, DialogCloseBoxWritesAndAppliesNothing) {
  writeSettings(kDialogFile);
  SettingsDialog dialog(state_);
  dialog.show();
  box(&dialog, "scriptEdit")->setText(u"/other.dat"_qs);
  dialog.close();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(readSettings(), kDialogFile);
  EXPECT_EQ(fromFsPath(state_.scriptPath), u"/before.dat"_qs);
  EXPECT_EQ(fromFsPath(state_.saveDir), u"/before"_qs);
}

TEST_F(WindowTest, DialogThatCannotWriteSaysSoStaysOpenAndAppliesNothing) {
  ASSERT_TRUE(QDir(app_.path() + u"/data"_qs).removeRecursively());
  SettingsDialog dialog(state_);
  dialog.show();
  box(&dialog, "scriptEdit")->setText(u"/x.dat"_qs);
  press(&dialog, "okButton");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kWarning);
  EXPECT_TRUE(messages_.shown[0].text.contains(u"sysset.dat"_qs))
      << messages_.shown[0].text.toStdString();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(fromFsPath(state_.scriptPath), u"/before.dat"_qs);
}

// The shipped scripts are offered by what they are for and stored by name
// (the default as the empty setting); the line below says which file is
// used, the user's copy first.
TEST_F(WindowTest, ScriptListOffersTheShippedScriptsAndNamesTheFileInUse) {
  ASSERT_TRUE(QDir().mkpath(app_.file(u"home/.local/share/glossa"_qs)));
  testing::writeBytes(app_.file(u"home/.local/share/glossa/RUBETA-CLASSICAL.DAT"_qs), "x");
  SettingsDialog dialog(state_);
  auto* list = child<QComboBox>(&dialog, "scriptList");
  auto* found = child<QLabel>(&dialog, "scriptFileLabel");
  ASSERT_EQ(list->count(), 4);
  EXPECT_TRUE(list->itemText(0).contains(u"RUBETA.DAT"_qs));
  EXPECT_TRUE(list->itemText(0).contains(u"默认"_qs));
  EXPECT_TRUE(list->itemText(2).startsWith(u"古诗文"_qs));
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_TRUE(found->text().contains(app_.file(u"data/RUBETA.DAT"_qs)))
      << found->text().toStdString();

  const struct {
    int entry;
    QString setting, file, note;
  } picks[] = {
      {1, u"RUBETA-CITATION.DAT"_qs, app_.file(u"data/RUBETA-CITATION.DAT"_qs), u"找不到"_qs},
      {2, u"RUBETA-CLASSICAL.DAT"_qs,
       app_.file(u"home/.local/share/glossa/RUBETA-CLASSICAL.DAT"_qs), u"您的副本"_qs},
      {0, u""_qs, app_.file(u"data/RUBETA.DAT"_qs), u""_qs},
  };
  for (const auto& pick : picks) {
    list->setCurrentIndex(pick.entry);
    emit list->activated(pick.entry);
    EXPECT_EQ(box(&dialog, "scriptEdit")->text(), pick.setting);
    EXPECT_TRUE(found->text().contains(pick.file)) << found->text().toStdString();
    if (!pick.note.isEmpty()) {
      EXPECT_TRUE(found->text().contains(pick.note));
    }
  }
  // Typing a shipped name picks its entry.
  QTest::keyClicks(box(&dialog, "scriptEdit"), u"RUBETA-CITATION.DAT"_qs);
  EXPECT_EQ(list->currentIndex(), 1);

  press(&dialog, "okButton");
  EXPECT_TRUE(readSettings().contains("\r\ndictpath=RUBETA-CITATION.DAT\r\n"));
  EXPECT_EQ(fromFsPath(state_.scriptPath), app_.file(u"data/RUBETA-CITATION.DAT"_qs));
}

// The template is chosen as the script is, from the shipped ones by what they
// are for; the line breaks can run on. OK stores both and puts them in force.
TEST_F(WindowTest, TemplateListAndTheLineBreaksAreSetAsTheScriptIs) {
  writeSettings(kDialogFile);
  SettingsDialog dialog(state_);
  dialog.show();
  auto* list = child<QComboBox>(&dialog, "templateList");
  auto* rows = child<QAbstractButton>(&dialog, "lineRowsCheckBox");
  ASSERT_EQ(list->count(), 3);
  EXPECT_TRUE(list->itemText(0).contains(u"RUBETA.PRO"_qs));
  EXPECT_TRUE(list->itemText(1).startsWith(u"大字"_qs));
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_TRUE(rows->isChecked()) << "one line a row unless the file says otherwise";
  EXPECT_TRUE(child<QLabel>(&dialog, "templateFileLabel")
                  ->text()
                  .contains(app_.file(u"data/RUBETA.PRO"_qs)));

  list->setCurrentIndex(1);
  emit list->activated(1);
  EXPECT_EQ(box(&dialog, "templateEdit")->text(), u"RUBETA-LARGE.PRO"_qs);
  rows->click();
  press(&dialog, "okButton");
  EXPECT_EQ(readSettings(), kDialogFile + "template=RUBETA-LARGE.PRO\r\nflow=1\r\n");
  EXPECT_EQ(fromFsPath(state_.templatePath), app_.file(u"data/RUBETA-LARGE.PRO"_qs));
  EXPECT_TRUE(state_.flow);
  EXPECT_EQ(state_.enterFlag, u"<e>"_qs);

  // Opened again, the dialog shows what is stored.
  SettingsDialog again(state_);
  EXPECT_EQ(child<QComboBox>(&again, "templateList")->currentIndex(), 1);
  EXPECT_FALSE(child<QAbstractButton>(&again, "lineRowsCheckBox")->isChecked());
}

// Any file: the file dialog opens on the file now in use, scripts listed
// first; Cancel keeps the setting.
TEST_F(WindowTest, ScriptFileDialogStartsOnTheScriptInUseAndCancelKeepsIt) {
  SettingsDialog dialog(state_);
  auto* list = child<QComboBox>(&dialog, "scriptList");
  dialogs_.files = {u"/home/u/my script.dat"_qs};
  press(&dialog, "chooseScriptButton");
  EXPECT_EQ(box(&dialog, "scriptEdit")->text(), u"/home/u/my script.dat"_qs);
  EXPECT_EQ(list->currentIndex(), 3) << "the entry of other files";
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs_.fileRequests[0].kind, FileDialogRequest::Kind::kOpen);
  EXPECT_TRUE(dialogs_.fileRequests[0].qtFilter.startsWith(u"替换脚本(*.dat)"_qs));
  EXPECT_EQ(dialogs_.fileRequests[0].fileName, app_.file(u"data/RUBETA.DAT"_qs));

  list->setCurrentIndex(3);
  emit list->activated(3);  // 其他文件..., then Cancel
  EXPECT_EQ(box(&dialog, "scriptEdit")->text(), u"/home/u/my script.dat"_qs);
  ASSERT_EQ(dialogs_.fileRequests.size(), 2u);
  EXPECT_EQ(dialogs_.fileRequests[1].fileName, u"/home/u/my script.dat"_qs);
  EXPECT_EQ(list->currentIndex(), 3);
}

// OK refuses a save folder that does not exist or takes no new file (no one
// can make a file in /proc, root included); an empty one is the default, and
// a folder that is accepted keeps no trace of the check.
TEST_F(WindowTest, DialogRefusesASaveFolderThatDoesNotExistOrCannotBeWritten) {
  ASSERT_TRUE(QFileInfo(u"/proc"_qs).isDir());
  writeSettings(kDialogFile);
  SettingsDialog dialog(state_);
  dialog.show();
  for (const QString& refused : {app_.path() + u"/no such folder"_qs, u"/proc"_qs}) {
    messages_.shown.clear();
    box(&dialog, "saveFolderEdit")->setText(refused);
    press(&dialog, "okButton");
    ASSERT_EQ(messages_.shown.size(), 1u) << refused.toStdString();
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kWarning);
    EXPECT_TRUE(messages_.shown[0].text.contains(refused)) << messages_.shown[0].text.toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(readSettings(), kDialogFile);
    EXPECT_EQ(fromFsPath(state_.saveDir), u"/before"_qs);
  }

  const QString writable = makeFolder(u"out"_qs);
  box(&dialog, "saveFolderEdit")->setText(writable);
  press(&dialog, "okButton");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(fromFsPath(state_.saveDir), writable);
  EXPECT_TRUE(
      QDir(writable).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

  SettingsDialog again(state_);
  again.show();
  box(&again, "saveFolderEdit")->clear();
  press(&again, "okButton");
  EXPECT_FALSE(again.isVisible());
  EXPECT_EQ(fromFsPath(state_.saveDir), app_.path()) << "the default save folder";
}

TEST_F(WindowTest, DialogSaysWhereTheSettingsAndTheUsersFilesAre) {
  SettingsDialog dialog(state_);
  const QString text = child<QLabel>(&dialog, "locationsLabel")->text();
  EXPECT_TRUE(text.contains(settingsPath())) << text.toStdString();
  EXPECT_TRUE(text.contains(app_.file(u"home/.local/share/glossa"_qs))) << text.toStdString();
}

TEST_F(WindowTest, SettingsDialogIsModalAndAppliesOnOk) {
  writeSettings(kDialogFile);
  const QString elsewhere = makeFolder(u"elsewhere"_qs);
  bool wasSettings = false;
  whenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<SettingsDialog*>(modal);
    wasSettings = dialog != nullptr && dialog->windowTitle() == u"设置"_qs;
    if (dialog == nullptr) return modal->close(), void();
    box(dialog, "saveFolderEdit")->setText(u" "_qs + elsewhere + u" "_qs);
    press(dialog, "okButton");
  });
  SettingsDialog(state_).exec();
  EXPECT_TRUE(wasSettings);
  EXPECT_EQ(fromFsPath(state_.saveDir), elsewhere);
  EXPECT_TRUE(readSettings().contains("\r\nsavepath=" + elsewhere.toUtf8() + "\r\n"));
}

// ---- the folder chooser ----

// Presses the folder picture of `dialog` and confirms `folder` in the chooser
// (or closes the chooser by its close box when `confirm` is false).
void chooseFolder(SettingsDialog& dialog, const QString& folder, bool confirm) {
  whenModal([folder, confirm](QWidget* modal) {
    auto* chooser = qobject_cast<FolderChooser*>(modal);
    if (chooser == nullptr) {
      ADD_FAILURE() << "not the folder chooser";
      return modal->close(), void();
    }
    EXPECT_EQ(chooser->windowTitle(), u"查找目录"_qs);
    EXPECT_TRUE(child<FolderList>(chooser, "folderList")->setPath(folder));
    if (confirm) {
      press(chooser, "okButton");
    } else {
      chooser->close();
    }
  });
  press(&dialog, "chooseSaveFolderButton");
}

// The chooser's OK fills the box; only the dialog's OK applies it. Closing
// the dialog (Esc, the close box, 取消) leaves the save folder as it was.
TEST_F(WindowTest, ChooserOkFillsTheBoxAndClosingTheDialogAppliesNothing) {
  writeSettings(kDialogFile);
  const QString chosen = makeFolder(u"chosen"_qs);
  for (const char* how : {"Esc", "close box", "cancelButton"}) {
    SettingsDialog dialog(state_);
    dialog.show();
    chooseFolder(dialog, chosen, true);
    EXPECT_EQ(box(&dialog, "saveFolderEdit")->text(), chosen);
    EXPECT_EQ(fromFsPath(state_.saveDir), u"/before"_qs) << "nothing applied before OK";
    if (how == std::string_view("Esc")) {
      QTest::keyClick(&dialog, Qt::Key_Escape);
    } else if (how == std::string_view("close box")) {
      dialog.close();
    } else {
      press(&dialog, how);
    }
    EXPECT_FALSE(dialog.isVisible()) << how;
    EXPECT_EQ(fromFsPath(state_.saveDir), u"/before"_qs) << how;
    EXPECT_EQ(readSettings(), kDialogFile) << how;
  }
}

TEST_F(WindowTest, ChooserOkThenDialogOkWritesTheFolder) {
  writeSettings(kDialogFile);
  const QString chosen = makeFolder(u"输出"_qs);
  SettingsDialog dialog(state_);
  chooseFolder(dialog, chosen, true);
  press(&dialog, "okButton");
  EXPECT_EQ(fromFsPath(readStartupSettings(settingsPlace(state_.data), "/app").saveDir), chosen);
  EXPECT_EQ(fromFsPath(state_.saveDir), chosen);
}

TEST_F(WindowTest, ChooserCloseBoxChangesNothing) {
  SettingsDialog dialog(state_);
  box(&dialog, "saveFolderEdit")->setText(u"/typed"_qs);
  chooseFolder(dialog, makeFolder(u"ignored"_qs), false);
  EXPECT_EQ(fromFsPath(state_.saveDir), u"/before"_qs);
  EXPECT_EQ(box(&dialog, "saveFolderEdit")->text(), u"/typed"_qs);
}

// The chooser opens on the folder in the dialog's box, else on the save
// folder in use.
TEST_F(WindowTest, ChooserOpensOnTheSaveFolder) {
  const QString typed = makeFolder(u"typed"_qs);
  state_.saveDir = toFsPath(makeFolder(u"in use"_qs));
  const struct {
    QString box, opened;
  } cases[] = {{typed, typed}, {u""_qs, fromFsPath(state_.saveDir)}};
  for (const auto& c : cases) {
    SettingsDialog dialog(state_);
    box(&dialog, "saveFolderEdit")->setText(c.box);
    QString opened;
    whenModal([&opened](QWidget* modal) {
      opened = child<FolderList>(modal, "folderList")->path();
      EXPECT_GE(child<QComboBox>(modal, "driveList")->currentIndex(), 0) << "its drive is chosen";
      modal->close();
    });
    press(&dialog, "chooseSaveFolderButton");
    EXPECT_EQ(opened, QDir::toNativeSeparators(c.opened));
  }
}

// A folder that cannot be opened (removed while the program ran) gives way to
// the current folder, then the home folder, so that OK never gives an empty
// save folder.
TEST_F(WindowTest, ChooserWhoseFolderIsGoneOpensTheCurrentOrTheHomeFolder) {
  const QString here = makeFolder(u"here"_qs);
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(here));
  FolderChooser atCurrent(app_.path() + u"/gone"_qs);
  EXPECT_EQ(child<FolderList>(&atCurrent, "folderList")->path(), QDir::toNativeSeparators(here));
  ASSERT_TRUE(QDir(here).removeRecursively());
  FolderChooser atHome(app_.path() + u"/gone"_qs);
  QDir::setCurrent(previous);
  EXPECT_EQ(child<FolderList>(&atHome, "folderList")->path(),
            QDir::toNativeSeparators(QDir::homePath()));
}

// OK takes the folder the list highlights (one inside the open folder, or
// above it), not the open one; 取消 takes none.
TEST_F(WindowTest, ChooserOkTakesTheHighlightedFolderAndCancelTakesNone) {
  const QString top = makeFolder(u"top"_qs);
  makeFolder(u"top/inner"_qs);
  const struct {
    bool inside;  // highlight the folder inside, else the one above
    const char* button;
    QString chosen;
  } cases[] = {
      {true, "okButton", QDir::toNativeSeparators(top + u"/inner"_qs)},
      {false, "okButton", QDir::toNativeSeparators(app_.path())},
      {true, "cancelButton", QString()},
  };
  for (const auto& c : cases) {
    FolderChooser chooser(top);
    QString chosen;
    QObject::connect(&chooser, &FolderChooser::folderChosen,
                     [&chosen](const QString& f) { chosen = f; });
    chooser.show();
    auto* list = child<FolderList>(&chooser, "folderList");
    QTreeWidgetItem* open = list->currentItem();
    list->setCurrentItem(c.inside ? open->child(0) : open->parent());
    press(&chooser, c.button);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chosen, c.chosen) << c.button;
  }
}

// Enter on a folder opens it and leaves the chooser open; OK then takes it.
TEST_F(WindowTest, EnterOnAFolderEntersItWithoutClosingTheChooser) {
  const QString top = makeFolder(u"top"_qs);
  makeFolder(u"top/inner"_qs);
  FolderChooser chooser(top);
  QString chosen;
  QObject::connect(&chooser, &FolderChooser::folderChosen,
                   [&chosen](const QString& f) { chosen = f; });
  chooser.show();
  auto* list = child<FolderList>(&chooser, "folderList");
  list->setFocus();
  list->setCurrentItem(list->currentItem()->child(0));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_TRUE(chooser.isVisible());
  EXPECT_EQ(list->path(), QDir::toNativeSeparators(top + u"/inner"_qs));
  EXPECT_TRUE(chosen.isEmpty());
  press(&chooser, "okButton");
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_EQ(chosen, QDir::toNativeSeparators(top + u"/inner"_qs));
}

// The open folder with its parents above and its children (no hidden ones)
// inside; activating a child opens it; a folder that cannot be opened is
// refused.
TEST_F(WindowTest, DirectoryListShowsParentsAndChildrenAndOpensOnActivation) {
  const QString top = makeFolder(u"top"_qs);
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
  for (QTreeWidgetItem* up = open->parent(); up != nullptr; up = up->parent()) ++depth;
  EXPECT_EQ(depth, top.count(u'/')) << "every folder above is listed";

  emit list.itemActivated(open->child(1), 0);
  EXPECT_EQ(list.path(), top + u"/b"_qs);

  EXPECT_FALSE(list.setPath(top + u"/missing"_qs));
  EXPECT_EQ(list.path(), top + u"/b"_qs);
}

TEST_F(WindowTest, RootFolderEndsInTheSeparatorAndBadDriveIsIgnored) {
  FolderChooser chooser(app_.path());
  QString chosen;
  QObject::connect(&chooser, &FolderChooser::folderChosen,
                   [&chosen](const QString& f) { chosen = f; });
  const QString top = makeFolder(u"top"_qs);
  ASSERT_TRUE(child<FolderList>(&chooser, "folderList")->setPath(top));
  child<QComboBox>(&chooser, "driveList")->addItem(u"gone"_qs, app_.path() + u"/no-such-drive"_qs);
  child<QComboBox>(&chooser, "driveList")
      ->setCurrentIndex(child<QComboBox>(&chooser, "driveList")->count() - 1);
  EXPECT_EQ(child<FolderList>(&chooser, "folderList")->path(), top)
      << "an unopenable drive leaves the list";

  ASSERT_TRUE(child<FolderList>(&chooser, "folderList")->setPath(QDir::rootPath()));
  press(&chooser, "okButton");
  EXPECT_EQ(chosen, QDir::toNativeSeparators(QDir::rootPath()));
  EXPECT_TRUE(chosen.endsWith(QDir::separator()));
}

// ---- help and About ----

bool hasBoldText(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().fontWeight() >= QFont::Bold) return true;
    }
  }
  return false;
}

QString sourceHelp() { return QStringLiteral(GLOSSA_SOURCE_DATA_DIR "/readme.rtf"); }

TEST_F(WindowTest, HelpIsOneNonModalWindowShowingTheFormattedHelpText) {
  HelpWindow* help = HelpWindow::open(sourceHelp());
  ASSERT_NE(help, nullptr);
  auto* textBox = child<RichTextBox>(help, "helpText");
  EXPECT_TRUE(help->isVisible());
  EXPECT_FALSE(help->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(help->parentWidget(), nullptr);
  EXPECT_EQ(help->windowTitle(), u"使用帮助"_qs);
  EXPECT_TRUE(textBox->text().contains(u"注音"_qs));
  EXPECT_TRUE(hasBoldText(*textBox->document()));

  // The help is read, not edited: typing changes nothing.
  const QString loaded = textBox->text();
  textBox->setFocus();
  QTest::keyClicks(textBox, u"xyz"_qs);
  QTest::keyClick(textBox, Qt::Key_Delete);
  EXPECT_TRUE(textBox->isReadOnly());
  EXPECT_EQ(textBox->text(), loaded);

  // A second call brings the same window forward without loading again.
  textBox->setPlainText(u"typed"_qs);
  EXPECT_EQ(HelpWindow::open(sourceHelp()), help);
  EXPECT_EQ(textBox->text(), u"typed"_qs);

  press(help, "closeButton");
  EXPECT_FALSE(help->isVisible());
  HelpWindow* again = HelpWindow::open(sourceHelp());
  EXPECT_NE(child<RichTextBox>(again, "helpText")->text(), u"typed"_qs) << "loaded anew";
  again->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowTest, HelpWithoutItsDocumentSaysSoInTheBox) {
  HelpWindow* help = HelpWindow::open(app_.file(u"data/readme.rtf"_qs));
  EXPECT_TRUE(child<RichTextBox>(help, "helpText")->text().contains(u"readme.rtf"_qs));
  help->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowTest, AboutIsModalUntilOk) {
  QString title, version;
  bool modalAbout = false;
  whenModal([&](QWidget* modal) {
    auto* about = qobject_cast<AboutWindow*>(modal);
    modalAbout = about != nullptr;
    if (about == nullptr) return modal->close(), void();
    title = about->windowTitle();
    version = child<QLabel>(about, "versionLabel")->text();
    EXPECT_TRUE(child<QLabel>(about, "nameLabel")->text().contains(u"Glossa"_qs));
    EXPECT_FALSE(child<QLabel>(about, "copyrightLabel")->text().isEmpty());
    EXPECT_FALSE(child<QLabel>(about, "noticeLabel")->text().isEmpty());
    press(about, "okButton");
  });
  AboutWindow().exec();
  EXPECT_TRUE(modalAbout);
  EXPECT_EQ(title, u"关于..."_qs);
  EXPECT_EQ(version, u"版本V1.8 "_qs);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace glossa

// The settings dialog, the folder chooser, the help and the About window on
// Qt's offscreen platform. Modal windows are driven from a timer that acts
// once the window is up; file dialogs and message boxes are answered by the
// platform layers' test seams.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/settings_file.h"
#include "forms/about_window.h"
#include "forms/folder_chooser.h"
#include "forms/help_window.h"
#include "forms/settings_dialog.h"
#include "platform/qt/common_dialog.h"
#include "platform/qt/message_box.h"

namespace glossa {
namespace {

// Runs `act` on the modal window as soon as one is shown. A window that never
// turns up fails the test; `act` must close the window it gets.
void WhenModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr && ++*tries < 1000) return;
    timer->stop();
    timer->deleteLater();
    if (modal == nullptr) {
      ADD_FAILURE() << "no modal window was shown";
      return;
    }
    act(modal);
  });
  timer->start();
}

class RecordedMessages : public MessageAnswerer {
 public:
  void Show(const MessageRequest& request) override { shown.push_back(request); }
  std::vector<MessageRequest> shown;
};

class ScriptedFileDialog : public DialogAnswerer {
 public:
  QString AnswerFile(const FileDialogRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  std::optional<QFont> AnswerFont(const QFont&, QWidget*) override { return std::nullopt; }
  QString answer;
  std::vector<FileDialogRequest> requests;
};

// An application folder with data/ and a place for output folders.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(app_.path()).mkpath(u"data"_qs));
    previous_messages_ = SetMessageAnswerer(&messages_);
    previous_dialogs_ = SetDialogAnswerer(&dialogs_);
    state_.AppDir = app_.path();
    state_.SaveDir = u"/before"_qs;
    state_.ScriptPath = u"/before.dat"_qs;
  }
  void TearDown() override {
    SetMessageAnswerer(previous_messages_);
    SetDialogAnswerer(previous_dialogs_);
  }

  QString SettingsPath() const { return app_.path() + u"/data/sysset.dat"_qs; }
  void WriteSettings(const QByteArray& bytes) const {
    QFile f(SettingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray ReadSettings() const {
    QFile f(SettingsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QString MakeFolder(const QString& name) const {
    const QString path = app_.path() + u'/' + name;
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }

  QTemporaryDir app_;
  ModParameter state_;
  RecordedMessages messages_;
  ScriptedFileDialog dialogs_;

 private:
  MessageAnswerer* previous_messages_ = nullptr;
  DialogAnswerer* previous_dialogs_ = nullptr;
};

const QByteArray kDialogFile =
    "reserved\r\ndictpath=/s/RUBETA.DAT\r\nsavepath=/out\r\nenterflag=<e>\r\nlineflag=<l>\r\n";

// ---- the settings dialog ----

TEST_F(WindowTest, DialogShowsTheFileAndOkWritesAppliesAndCloses) {
  WriteSettings(kDialogFile);
  Frmset dialog(state_, app_.path());
  dialog.Load();
  EXPECT_EQ(dialog.Text1()->text(), u"/s/RUBETA.DAT"_qs);
  EXPECT_EQ(dialog.Text2()->text(), u"/out"_qs);
  EXPECT_EQ(dialog.Text3()->text(), u"<e>"_qs);
  EXPECT_EQ(dialog.Text4()->text(), u"<l>"_qs);

  dialog.Text1()->setText(u"  /new/词典.dat  "_qs);
  dialog.Text3()->setText(u" § "_qs);
  dialog.show();
  dialog.Command1()->click();

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(ReadSettings(),
            QByteArray("reserved\r\ndictpath=/new/\xb4\xca\xb5\xe4.dat\r\n"
                       "savepath=/out\r\nenterflag= \xa1\xec \r\nlineflag=<l>\r\n"));
  EXPECT_EQ(state_.ScriptPath, u"/new/词典.dat"_qs);
  EXPECT_EQ(state_.SaveDir, u"/out"_qs);
  EXPECT_EQ(state_.EnterFlag, u" § "_qs);
  EXPECT_EQ(state_.LineFlag, u"<l>"_qs);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(WindowTest, DialogWithoutFileStartsWithInitialContentsAndOkCreatesIt) {
  Frmset dialog(state_, app_.path());
  dialog.Load();
  EXPECT_EQ(dialog.Text1()->text(), u""_qs);
  EXPECT_EQ(dialog.Text2()->text(), u""_qs);
  EXPECT_EQ(dialog.Text3()->text(), u""_qs);
  EXPECT_EQ(dialog.Text4()->text(), u"Text4"_qs);
  dialog.Command1Click();
  EXPECT_EQ(ReadSettings(),
            QByteArray("\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=Text4\r\n"));
}

TEST_F(WindowTest, DialogCloseBoxWritesAndAppliesNothing) {
  WriteSettings(kDialogFile);
  Frmset dialog(state_, app_.path());
  dialog.Load();
  dialog.show();
  dialog.Text1()->setText(u"/other.dat"_qs);
  dialog.close();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(ReadSettings(), kDialogFile);
  EXPECT_EQ(state_.ScriptPath, u"/before.dat"_qs);
  EXPECT_EQ(state_.SaveDir, u"/before"_qs);
}

TEST_F(WindowTest, DialogThatCannotWriteSaysSoStaysOpenAndAppliesNothing) {
  ASSERT_TRUE(QDir(app_.path() + u"/data"_qs).removeRecursively());
  Frmset dialog(state_, app_.path());
  dialog.Load();
  dialog.show();
  dialog.Text1()->setText(u"/x.dat"_qs);
  dialog.Command1Click();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kWarning);
  EXPECT_TRUE(messages_.shown[0].text.contains(u"sysset.dat"_qs))
      << messages_.shown[0].text.toStdString();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(state_.ScriptPath, u"/before.dat"_qs);
}

TEST_F(WindowTest, ScriptChooserTakesTheChosenFileAndKeepsTextOnCancel) {
  Frmset dialog(state_, app_.path());
  dialog.Load();
  dialogs_.answer = u"/home/u/my script.dat"_qs;
  dialog.Image1()->click();
  EXPECT_EQ(dialog.Text1()->text(), u"/home/u/my script.dat"_qs);
  EXPECT_EQ(dialog.CDlg().FileName, u""_qs);
  ASSERT_EQ(dialogs_.requests.size(), 1u);
  EXPECT_EQ(dialogs_.requests[0].kind, FileDialogRequest::Kind::kOpen);
  EXPECT_TRUE(dialogs_.requests[0].qt_filter.startsWith(u"文本文件(*.txt)"_qs));

  dialogs_.answer.clear();
  dialog.Image1Click();
  EXPECT_EQ(dialog.Text1()->text(), u"/home/u/my script.dat"_qs);
}

TEST_F(WindowTest, ShowSettingsDialogIsModalAndAppliesOnOk) {
  WriteSettings(kDialogFile);
  bool was_settings = false;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<Frmset*>(modal);
    was_settings = dialog != nullptr && dialog->windowTitle() == u"设置"_qs;
    if (dialog == nullptr) return modal->close(), void();
    dialog->Text2()->setText(u" /elsewhere "_qs);
    dialog->Command1()->click();
  });
  ShowSettingsDialog(nullptr, state_, app_.path());
  EXPECT_TRUE(was_settings);
  EXPECT_EQ(state_.SaveDir, u"/elsewhere"_qs);
  EXPECT_TRUE(ReadSettings().contains("\r\nsavepath=/elsewhere\r\n"));
}

// ---- the folder chooser ----

// Presses the folder picture of `dialog` and confirms `folder` in the chooser
// (or closes the chooser by its close box when `confirm` is false).
void ChooseFolder(Frmset& dialog, const QString& folder, bool confirm) {
  WhenModal([folder, confirm](QWidget* modal) {
    auto* chooser = qobject_cast<FrmDir*>(modal);
    if (chooser == nullptr) {
      ADD_FAILURE() << "not the folder chooser";
      return modal->close(), void();
    }
    EXPECT_EQ(chooser->windowTitle(), u"查找目录"_qs);
    EXPECT_TRUE(chooser->Dir1()->SetPath(folder));
    if (confirm) {
      chooser->Command1()->click();
    } else {
      chooser->close();
    }
  });
  dialog.Image2()->click();
}

TEST_F(WindowTest, ChooserOkSetsSaveDirAtOnceEvenWhenTheDialogIsClosed) {
  WriteSettings(kDialogFile);
  const QString chosen = MakeFolder(u"chosen"_qs);
  Frmset dialog(state_, app_.path());
  dialog.Load();
  dialog.show();
  ChooseFolder(dialog, chosen, true);
  EXPECT_EQ(state_.SaveDir, chosen);
  EXPECT_EQ(dialog.Text2()->text(), chosen);

  dialog.close();
  EXPECT_EQ(state_.SaveDir, chosen);
  EXPECT_EQ(ReadSettings(), kDialogFile);
}

TEST_F(WindowTest, ChooserOkThenDialogOkWritesTheFolder) {
  WriteSettings(kDialogFile);
  const QString chosen = MakeFolder(u"输出"_qs);
  Frmset dialog(state_, app_.path());
  dialog.Load();
  ChooseFolder(dialog, chosen, true);
  dialog.Command1Click();
  EXPECT_EQ(ReadStartupSettings(app_.path(), u"/app"_qs).save_dir, chosen);
  EXPECT_EQ(state_.SaveDir, chosen);
}

TEST_F(WindowTest, ChooserCloseBoxChangesNothing) {
  Frmset dialog(state_, app_.path());
  dialog.Load();
  dialog.Text2()->setText(u"/typed"_qs);
  ChooseFolder(dialog, MakeFolder(u"ignored"_qs), false);
  EXPECT_EQ(state_.SaveDir, u"/before"_qs);
  EXPECT_EQ(dialog.Text2()->text(), u"/typed"_qs);
}

TEST_F(WindowTest, ChooserOpensOnTheCurrentFolder) {
  const QString here = MakeFolder(u"here"_qs);
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(here));
  FrmDir chooser(state_);
  chooser.Load();
  QDir::setCurrent(previous);
  EXPECT_EQ(chooser.Dir1()->Path(), QDir::toNativeSeparators(here));
  EXPECT_GE(chooser.Drive1()->currentIndex(), 0) << "the current folder's drive is chosen";
}

// A current folder that is gone (removed while the program ran) cannot be
// opened: the chooser opens the home folder instead, so that its OK never
// gives an empty save folder.
TEST_F(WindowTest, ChooserWhoseCurrentFolderIsGoneOpensTheHomeFolder) {
  const QString gone = MakeFolder(u"gone"_qs);
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(gone));
  ASSERT_TRUE(QDir(gone).removeRecursively());
  FrmDir chooser(state_);
  chooser.Load();
  QDir::setCurrent(previous);
  EXPECT_EQ(chooser.Dir1()->Path(), QDir::toNativeSeparators(QDir::homePath()));
  chooser.Command1Click();
  EXPECT_EQ(state_.SaveDir, QDir::toNativeSeparators(QDir::homePath()));
}

// The open folder with its parents above and its children (no hidden ones)
// inside; activating a child opens it; a folder that cannot be opened is
// refused.
TEST_F(WindowTest, DirectoryListShowsParentsAndChildrenAndOpensOnActivation) {
  const QString top = MakeFolder(u"top"_qs);
  MakeFolder(u"top/b"_qs);
  MakeFolder(u"top/a"_qs);
  MakeFolder(u"top/.hidden"_qs);
  DirList list;
  ASSERT_TRUE(list.SetPath(top));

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
  EXPECT_EQ(list.Path(), top + u"/b"_qs);

  EXPECT_FALSE(list.SetPath(top + u"/missing"_qs));
  EXPECT_EQ(list.Path(), top + u"/b"_qs);
}

TEST_F(WindowTest, RootFolderEndsInTheSeparatorAndBadDriveIsIgnored) {
  FrmDir chooser(state_);
  chooser.Load();
  const QString top = MakeFolder(u"top"_qs);
  ASSERT_TRUE(chooser.Dir1()->SetPath(top));
  chooser.Drive1()->addItem(u"gone"_qs, app_.path() + u"/no-such-drive"_qs);
  chooser.Drive1()->setCurrentIndex(chooser.Drive1()->count() - 1);
  EXPECT_EQ(chooser.Dir1()->Path(), top) << "an unopenable drive leaves the list";

  ASSERT_TRUE(chooser.Dir1()->SetPath(QDir::rootPath()));
  chooser.Command1Click();
  EXPECT_EQ(state_.SaveDir, QDir::toNativeSeparators(QDir::rootPath()));
  EXPECT_TRUE(state_.SaveDir.endsWith(QDir::separator()));
}

// ---- help and About ----

bool HasBoldText(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().fontWeight() >= QFont::Bold) return true;
    }
  }
  return false;
}

QString SourceFolder() { return QDir(QStringLiteral(GLOSSA_SOURCE_DATA_DIR "/..")).absolutePath(); }

TEST_F(WindowTest, HelpIsOneNonModalWindowShowingTheFormattedHelpText) {
  QWidget* help = ShowHelpWindow(SourceFolder());
  ASSERT_NE(help, nullptr);
  auto* frm = qobject_cast<FrmHelp*>(help);
  ASSERT_NE(frm, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_FALSE(help->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(help->parentWidget(), nullptr);
  EXPECT_EQ(help->windowTitle(), u"使用帮助"_qs);
  EXPECT_TRUE(frm->RTB1()->Text().contains(u"注音"_qs));
  EXPECT_TRUE(HasBoldText(*frm->RTB1()->document()));

  // A second call brings the same window forward without loading again.
  frm->RTB1()->setPlainText(u"typed"_qs);
  EXPECT_EQ(ShowHelpWindow(SourceFolder()), help);
  EXPECT_EQ(frm->RTB1()->Text(), u"typed"_qs);

  frm->Command1()->click();
  EXPECT_FALSE(help->isVisible());
  QWidget* again = ShowHelpWindow(SourceFolder());
  EXPECT_NE(qobject_cast<FrmHelp*>(again)->RTB1()->Text(), u"typed"_qs) << "loaded anew";
  again->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowTest, HelpWithoutItsDocumentSaysSoInTheBox) {
  auto* frm = qobject_cast<FrmHelp*>(ShowHelpWindow(app_.path()));
  ASSERT_NE(frm, nullptr);
  EXPECT_TRUE(frm->RTB1()->Text().contains(u"readme.rtf"_qs));
  frm->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowTest, AboutIsModalUntilOk) {
  QString title, version;
  bool modal_about = false;
  WhenModal([&](QWidget* modal) {
    auto* about = qobject_cast<FrmAbout*>(modal);
    modal_about = about != nullptr;
    if (about == nullptr) return modal->close(), void();
    title = about->windowTitle();
    version = about->Label2()->text();
    EXPECT_TRUE(about->Label1()->text().contains(u"Glossa"_qs));
    EXPECT_FALSE(about->Label3()->text().isEmpty());
    EXPECT_FALSE(about->Label5()->text().isEmpty());
    about->CmdYes()->click();
  });
  ShowAboutWindow(nullptr);
  EXPECT_TRUE(modal_about);
  EXPECT_EQ(title, u"关于..."_qs);
  EXPECT_EQ(version, u"版本V1.8 "_qs);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace glossa

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

// The windows' languages: under an English locale every caption and message
// is English; under any other the Chinese of the sources stays.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QTranslator>

#include "app/window_program.h"
#include "forms/about_window.h"
#include "forms/folder_chooser.h"
#include "forms/help_window.h"
#include "forms/main_window.h"
#include "forms/settings_dialog.h"
#include "platform/qt/fs_path.h"
#include "platform/qt/message_box.h"
#include "platform/qt/rich_text_box.h"
#include "state/startup.h"
#include "tests/support/qt/window_test_support.h"

namespace glossa {
namespace {

using testing::child;

class TranslationTest : public ::testing::Test {
 protected:
  TranslationTest() { EXPECT_TRUE(startUp(state_, folder_.path(), folder_.locations())); }
  ~TranslationTest() override { uninstall(); }

  void install(const QLocale& locale) {
    uninstall();
    installed_ = installTranslations(locale);
  }
  void uninstall() {
    for (QTranslator* translator : installed_) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
    installed_.clear();
  }

  testing::AppFolder folder_;
  AppState state_;
  testing::RecordingMessages messages_;
  testing::ScriptedDialogs dialogs_;
  QList<QTranslator*> installed_;
};

// The texts a window shows: its title, its actions' and menus' captions and
// tooltips, and the texts of its buttons, labels, frames and lists (not what
// a text box holds: the user's text or the help document).
QStringList shownTexts(const QWidget* window) {
  QStringList texts{window->windowTitle()};
  for (const QAction* action : window->findChildren<QAction*>()) {
    texts << action->text() << action->toolTip();
  }
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    texts << widget->windowTitle() << widget->toolTip();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) texts << frame->title();
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
      for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    }
  }
  return texts;
}

// Han characters and full-width punctuation, apart from 一 and 不, which the
// English list of the scripts names as its subject.
bool showsChinese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'一' || u == u'不') continue;
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) ||
        (u >= 0xFF00 && u <= 0xFFEF)) {
      return true;
    }
  }
  return false;
}

TEST_F(TranslationTest, AnEnglishLocaleShowsEveryWindowAndMessageInEnglish) {
  install(QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_EQ(installed_.size(), 1);
  MainWindow window(state_);
  SettingsDialog settings(state_);
  FolderChooser chooser(fromFsPath(state_.saveDir));
  AboutWindow about;
  HelpWindow help(folder_.file(QStringLiteral("data/readme.rtf")));
  for (const QWidget* shown :
       std::initializer_list<const QWidget*>{&window, &settings, &chooser, &about, &help}) {
    for (const QString& text : shownTexts(shown)) {
      EXPECT_FALSE(showsChinese(text))
          << shown->metaObject()->className() << ": " << text.toStdString();
    }
  }
  EXPECT_EQ(child<QAction>(&window, "openAction")->text(), QStringLiteral("Open File..."));
  EXPECT_EQ(child<QAction>(&window, "annotateAction")->text(), QStringLiteral("Anno&tate"));
  EXPECT_EQ(QCoreApplication::translate("glossa::MessageBox", kMessageTitle),
            QStringLiteral("System Message"));

  // Messages: one of the window's own, one of a failed file, the start-up's.
  child<QAction>(&window, "saveAsAction")->trigger();  // an empty box
  dialogs_.files = {folder_.file(QStringLiteral("missing.txt"))};
  child<QAction>(&window, "openAction")->trigger();
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_TRUE(messages_.shown[0].text.startsWith(QStringLiteral("The box is empty")));
  EXPECT_EQ(messages_.shown[1].text,
            QStringLiteral("The file could not be opened: The text file cannot be found: ") +
                folder_.file(QStringLiteral("missing.txt")));
  EXPECT_TRUE(startupWarningText(Status::NotFound("/x/sysset.dat"), state_)
                  .startsWith(QStringLiteral("The system is damaged.")));

  // A run's closing message.
  child<RichTextBox>(&window, "textEdit")->setPlainText(QStringLiteral("汉字"));
  child<QAction>(&window, "annotateAction")->trigger();
  ASSERT_EQ(messages_.shown.size(), 3u);
  EXPECT_EQ(messages_.shown[2].text,
            QStringLiteral("Annotation finished. The document was saved as:\n") +
                folder_.saveDir() +
                QStringLiteral("/PMOUTPUT.pm6\n\nCharacters set in the documents with their "
                               "pinyin: 2."));
}

TEST_F(TranslationTest, EveryOtherLocaleKeepsTheChineseCaptions) {
  for (const QLocale& locale : {QLocale(QLocale::Chinese, QLocale::China),
                                QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
    install(locale);
    MainWindow window(state_);
    EXPECT_EQ(child<QAction>(&window, "openAction")->text(), QStringLiteral("打开文件..."))
        << locale.name().toStdString();
    EXPECT_EQ(window.windowTitle(), mainWindowTitle());
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("汉字注音排版系统")));
  }
}

}  // namespace
}  // namespace glossa

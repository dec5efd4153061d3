// The main window: its menus and toolbar, Open, Save As, the web link, Exit,
// the pop-up menu with the clipboard, the font command and the picture panel.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "base/version.h"
#include "forms/help_window.h"
#include "forms/main_window.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/twips.h"
#include "tests/shell/shell_fixtures.h"

namespace glossa {
namespace {

using testing::WriteBytes;

using MainWindowTest = testing::WindowTest;

// Drives a real Frmain through menus, toolbar, mouse and clipboard and reads back what it did. The
// WindowTest fixture builds, loads and shows a fresh window for each test, and its answerers stand
// in for the user, recording every message box and dialog request. Answers have to be queued in
// dialogs.files or dialogs.fonts before the command runs, because an empty queue counts as Cancel.
// The clipboard and the URL handler belong to the whole process, so the tests using them set their
// own starting content or remove the handler again.
TEST_F(MainWindowTest, MenuBarFollowsTheTable) {
  QStringList bar;
  for (const QAction* entry : window->menuBar()->actions()) bar << entry->text();
  EXPECT_EQ(bar, (QStringList{"文件(&F)", "字体(&F)", "注音(&T)", "帮助(&H)"}));
  // Comparing pointers shows that the bar holds the very actions the accessors return, so
  // triggering MenuFSet() or MenuNotate() elsewhere is the same as choosing the bar entry.
  EXPECT_EQ(window->menuBar()->actions()[1], window->MenuFSet());
  EXPECT_EQ(window->menuBar()->actions()[2], window->MenuNotate());

  const struct {
    QMenu* menu;
    QStringList captions;  // "-" for a separator
  } menus[] = {
      {window->menuBar()->actions()[0]->menu(),
       {"打开文件...", "另存为...", "设置...", "-", "退出"}},
      {window->menuBar()->actions()[3]->menu(), {"帮助", "-", "关于"}},
      {window->MenuPopout(), {"全选", "-", "复制", "剪切", "-", "粘贴"}},
  };
  for (const auto& m : menus) {
    // ASSERT leaves the whole test, not just this round, so a missing menu is never dereferenced
    // below.
    ASSERT_NE(m.menu, nullptr);
    QStringList captions;
    for (const QAction* item : m.menu->actions()) {
      // Separators are mapped to "-" so that their places in the menu are compared along with the
      // captions.
      captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    EXPECT_EQ(captions, m.captions);
  }
  // A menu enters a menu bar through its menuAction(), so the absence of that action proves the
  // pop-up is reachable only by other means.
  EXPECT_FALSE(window->menuBar()->actions().contains(window->MenuPopout()->menuAction()));

  const struct {
    QAction* action;
    QKeySequence shortcut;
  } shortcuts[] = {
      {window->MenuOpen(), QKeySequence("Ctrl+O")},
      {window->MenuSave(), QKeySequence("Ctrl+S")},
      {window->MenuSettings(), QKeySequence("Ctrl+P")},
      {window->MenuExit(), QKeySequence("Ctrl+E")},
      {window->Menuhlp(), QKeySequence("F1")},
      {window->MenuSelAll(), QKeySequence("Ctrl+A")},
      {window->MenuCopy(), QKeySequence("Ctrl+C")},
      {window->MenuCut(), QKeySequence("Ctrl+X")},
      {window->MenuPaste(), QKeySequence("Ctrl+V")},
  };
  for (const auto& s : shortcuts) {
    EXPECT_EQ(s.action->shortcut(), s.shortcut) << s.action->text().toStdString();
  }
}

TEST_F(MainWindowTest, MenuItemsCarryTheirFixedIndexes) {
  const struct {
    const char* name;
    int index;
  } items[] = {{"MenuFile", 1},  {"MenuOpen", 11}, {"MenuSave", 12},  {"sp1", 13},
               {"MenuExit", 16}, {"MenuFSet", 2},  {"MenuNotate", 3}, {"MenuHelp", 4},
               {"Menuhlp", 31},  {"sp3", 33},      {"MenuAbout", 34}};
  // The lookup goes by object name, so renaming an object breaks this test even if the menu looks
  // the same. An unset "index" property would read as 0, a value no row expects.
  for (const auto& item : items) {
    const QString name = QString::fromLatin1(item.name);
    const QAction* action = window->findChild<QAction*>(name);
    // A QMenu is not itself a QAction; for a name that belongs to a menu, the index is read from
    // the action that represents it.
    if (const QMenu* menu = window->findChild<QMenu*>(name)) action = menu->menuAction();
    ASSERT_NE(action, nullptr) << item.name;
    EXPECT_EQ(action->property("index").toInt(), item.index) << item.name;
  }
}

TEST_F(MainWindowTest, ToolbarFollowsTheTableAndSharesTheMenuActions) {
  const struct {
    int position;
    QAction* action;  // null for a separator
    const char* key;
    QString tooltip;
  } buttons[] = {
      {1, window->MenuExit(), "TbExit", "退出系统"},
      {2, nullptr, "", ""},
      {3, window->MenuOpen(), "TbOpen", "打开文件"},
      {4, window->MenuSave(), "TbSave", "保存文件"},
      {5, nullptr, "", ""},
      {6, window->MenuNotate(), "TbNotate", "注音"},
      {7, nullptr, "", ""},
      {8, window->Menuhlp(), "TbHelp", "帮助"},
  };
  // Separators are actions too: five buttons plus the separators at 2, 5 and 7 make 8.
  EXPECT_EQ(window->Tbar()->actions().size(), 8);
  for (const auto& b : buttons) {
    // Positions count from 1, so 8 is the last entry and 9 is already past the end.
    QAction* entry = window->TbarButton(b.position);
    ASSERT_NE(entry, nullptr) << b.position;
    if (!b.action) {
      EXPECT_TRUE(entry->isSeparator()) << b.position;
      continue;
    }
    EXPECT_EQ(entry, b.action) << b.position;
    // The action's data holds the key that TbarButtonClick() takes, which ties a button to its
    // command.
    EXPECT_EQ(entry->data().toString(), QString::fromLatin1(b.key));
    EXPECT_EQ(entry->toolTip(), b.tooltip);
    auto* button = qobject_cast<QToolButton*>(window->Tbar()->widgetForAction(entry));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Toggling the action makes it report a change, upon which a QToolButton copies icon and text
    // from its default action again. A picture set only on the button would be lost here unless
    // the window puts it back.
    entry->setEnabled(false);
    entry->setEnabled(true);
    EXPECT_FALSE(button->icon().isNull()) << b.key << " keeps its picture";
  }
  // The toolbar shares this action with the menu bar, so the picture has to live on the button; an
  // icon on the action would reach the menu bar as well.
  EXPECT_TRUE(window->MenuNotate()->icon().isNull()) << "the menu bar shows its caption";
  EXPECT_EQ(window->TbarButton(9), nullptr);
}

TEST_F(MainWindowTest, ButtonMenuItemAndKeyRunTheSameOpenCommand) {
  // Position 3 is the Open button. The three calls below take three routes to one command, and
  // each must add exactly one file request.
  auto* button = window->Tbar()->widgetForAction(window->TbarButton(3));
  QTest::mouseClick(button, Qt::LeftButton);
  window->MenuOpen()->trigger();
  window->TbarButtonClick(QStringLiteral("TbOpen"));
  // No answers are queued, so each of the three dialogs is cancelled and the next route starts
  // from the same state.
  ASSERT_EQ(dialogs.file_requests.size(), 3u);
  for (const FileDialogRequest& request : dialogs.file_requests) {
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::kOpen);
    EXPECT_EQ(request.qt_filter, QStringLiteral("文本文件(*.txt)"));
    EXPECT_TRUE(request.file_name.isEmpty()) << "no preset name";
  }
  // Keys match exactly: wrong case, a trailing space, the empty key and an unknown key must all
  // leave the count at 3.
  for (const char* key : {"tbopen", "TbOpen ", "", "TbSep"}) {
    window->TbarButtonClick(QString::fromLatin1(key));
  }
  EXPECT_EQ(dialogs.file_requests.size(), 3u) << "other keys do nothing";
}

TEST_F(MainWindowTest, OpenReplacesTheWholeTextAndCancelOrAnUnreadableFileKeepsIt) {
  const QString file = folder.File(QStringLiteral("in.txt"));
  // The file is written in GBK, so a correct text afterwards also proves that Open decodes that
  // encoding.
  WriteBytes(file, testing::Gbk(u"新的文字"));
  window->RTB()->setPlainText(QStringLiteral("旧的"));
  // One of the two characters is selected on purpose. If Open replaced only the selection, the
  // result would be "新的文字的" instead of "新的文字".
  window->RTB()->SetSelStart(0);
  window->RTB()->SetSelLength(1);

  window->MenuOpenClick();  // Cancel
  EXPECT_EQ(window->RTB()->Text(), QStringLiteral("旧的"));
  // A single answer is queued and used up by the next Open.
  dialogs.files = {file};
  window->MenuOpenClick();
  EXPECT_EQ(window->RTB()->Text(), QStringLiteral("新的文字"));
  // The dialog's name is cleared again after a successful Open, so the next request starts without
  // a preset.
  EXPECT_TRUE(window->CDlg().FileName.isEmpty());
  EXPECT_TRUE(messages.shown.empty());

  // This file is never created, so the dialog succeeds but reading fails: one warning naming the
  // file, with the text loaded before left in place.
  dialogs.files = {folder.File(QStringLiteral("gone.txt"))};
  window->MenuOpenClick();
  EXPECT_EQ(window->RTB()->Text(), QStringLiteral("新的文字"));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kWarning);
  EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("打开文件失败：")));
  EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("gone.txt")));
  EXPECT_TRUE(window->CDlg().FileName.isEmpty());
}

TEST_F(MainWindowTest, SaveAsBeforeAnyRunWritesNothingAndSaysSo) {
  const QString target = folder.File(QStringLiteral("out.pm6"));
  // A usable path is queued although no dialog should ask for it; if Save As did go on, the file
  // would appear and the checks below would fail.
  dialogs.files = {target};
  window->MenuSaveClick();
  EXPECT_FALSE(QFile::exists(target));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kInformation);
  EXPECT_TRUE(dialogs.file_requests.empty()) << "no dialog for a document that does not exist";
}

TEST_F(MainWindowTest, WindowIsAFixedFrameLaidOutInTwips) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Glossa 汉字注音排版系统 V") +
                                       QLatin1String(kShortVersion) +
                                       QStringLiteral(" — PageMaker 版（PC/Mac）"));
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  // Equal minimum and maximum sizes are what stop the user from resizing the window.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  QWidget* client = window->centralWidget();
  EXPECT_EQ(client->size(), TwipsSize(client, 10470, 6930));
  // The expected rectangles pass through the same twips helpers as the numbers in the layout. The
  // parts leave narrow gaps: the box ends at 45 + 8340 = 8385, 30 before the panel at 8415, and at
  // 495 + 6090 = 6585, 30 above the progress bar at 6615.
  EXPECT_EQ(window->RTB()->geometry(), TwipsRect(client, 45, 495, 8340, 6090));
  EXPECT_EQ(window->PB1()->geometry(), TwipsRect(client, 45, 6615, 6945, 285));
  EXPECT_EQ(window->Tbar()->geometry(), TwipsRect(client, 0, 0, 10470, 480));
  EXPECT_EQ(window->Pic1()->geometry(), TwipsRect(client, 8415, 495, 1995, 6090));
  EXPECT_EQ(window->Lblsb()->geometry(), TwipsRect(client, 7020, 6615, 3405, 285));
  // Gif1 stands at 0,0 of the panel's inside, so the panel's border stays whole.
  const QRect gif1 = window->Gif1()->geometry();
  EXPECT_EQ(gif1.size(), TwipsSize(client, 1815, 5955));
  EXPECT_EQ(gif1.topLeft(), window->Pic1()->contentsRect().topLeft());
  EXPECT_TRUE(window->Pic1()->contentsRect().contains(gif1));
  EXPECT_EQ(window->RTB()->FontName(), QStringLiteral("SimSun"));
  EXPECT_FLOAT_EQ(window->RTB()->FontSize(), 9.0f);
  EXPECT_FALSE(window->RTB()->FontBold());
  EXPECT_FALSE(window->RTB1()->isVisible());
  EXPECT_EQ(window->PB1()->minimum(), 0);
  EXPECT_EQ(window->PB1()->maximum(), 100000);
  // The caption starts with a space, which must not become part of the address that a click opens.
  EXPECT_EQ(window->Lblsb()->text(), QStringLiteral(" https://glossa.example.org/"));
  EXPECT_EQ(window->Lblsb()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MainWindowTest, GifPlaysFaceGifAndAMissingFileLeavesThePanelEmpty) {
  // The fixture has already called Load() with no face.gif in the folder, so this is the state
  // after a missing file.
  EXPECT_EQ(window->Gif1()->movie(), nullptr);
  EXPECT_TRUE(window->Gif1()->pixmap().isNull());

  ASSERT_TRUE(QFile::copy(QStringLiteral(GLOSSA_SHELL_RESOURCES "/face.gif"),
                          folder.File(QStringLiteral("face.gif"))));
  // Load() runs a second time on the shown window and must pick up the file that has appeared
  // since.
  window->Load();
  ASSERT_NE(window->Gif1()->movie(), nullptr);
  EXPECT_EQ(window->Gif1()->movie()->state(), QMovie::Running);
  // More than one frame shows that the picture is read as an animation and not as a still image.
  EXPECT_GT(window->Gif1()->movie()->frameCount(), 1);
}

TEST_F(MainWindowTest, RightButtonOpensThePopupAndAnyButtonMarksTheBox) {
  EXPECT_TRUE(window->ActiveBox().isEmpty());
  // The click is sent to the viewport because a scroll area receives its mouse events there.
  QTest::mouseClick(window->RTB()->viewport(), Qt::LeftButton);
  EXPECT_EQ(window->ActiveBox(), QStringLiteral("top"));
  EXPECT_FALSE(window->MenuPopout()->isVisible());
  QTest::mouseClick(window->RTB()->viewport(), Qt::RightButton);
  // The menu is visible once the click has returned, so it opens without blocking until a choice
  // is made.
  EXPECT_TRUE(window->MenuPopout()->isVisible());
  window->MenuPopout()->close();
}

TEST_F(MainWindowTest, PopupCommandsBeforeAnyClickOnlyClearTheClipboard) {
  window->RTB()->setPlainText(QStringLiteral("文字"));
  // With no box marked yet, paste and select-all have no target and change nothing, while copy and
  // cut still write an empty text. The word "earlier" makes that clearing visible.
  SetClipboardText(QStringLiteral("earlier"));
  window->MenuPaste()->trigger();
  EXPECT_EQ(window->RTB()->Text(), QStringLiteral("文字"));
  window->MenuSelAll()->trigger();
  EXPECT_EQ(window->RTB()->SelLength(), 0);
  window->MenuCopy()->trigger();
  EXPECT_TRUE(ClipboardText().isEmpty());
  // Copy has just emptied the clipboard, so it is filled again to let cut prove the same on its
  // own.
  SetClipboardText(QStringLiteral("earlier"));
  window->MenuCut()->trigger();
  EXPECT_TRUE(ClipboardText().isEmpty());
  EXPECT_EQ(window->RTB()->Text(), QStringLiteral("文字"));
}

TEST_F(MainWindowTest, SelectAllCutPasteAndCopyGoThroughTheClipboard) {
  window->RTB()->setPlainText(QStringLiteral("汉字注音"));
  // Marks the box as the active one without simulating a click; without this call the commands
  // below would have no target.
  window->RTBMouseUp(kLeftButton);
  window->MenuSelAll()->trigger();
  EXPECT_EQ(window->RTB()->SelLength(), 4);
  window->MenuCut()->trigger();
  EXPECT_TRUE(window->RTB()->Text().isEmpty());
  EXPECT_EQ(ClipboardText(), QStringLiteral("汉字注音"));

  // The caret stands behind the pasted text, so a second paste appends: 4 + 4 = 8 characters.
  window->MenuPaste()->trigger();
  window->MenuPaste()->trigger();
  EXPECT_EQ(window->RTB()->Text(), QStringLiteral("汉字注音汉字注音"));
  // Characters count from 0, so start 2 and length 2 cover "注音", the third and fourth.
  window->RTB()->SetSelStart(2);
  window->RTB()->SetSelLength(2);
  window->MenuCopy()->trigger();
  EXPECT_EQ(ClipboardText(), QStringLiteral("注音"));
  window->RTB()->SetSelLength(0);
  window->MenuCopy()->trigger();  // an empty selection copies the empty text
  EXPECT_TRUE(ClipboardText().isEmpty());
}

TEST_F(MainWindowTest, FontCommandSetsTheChoiceAndCancelKeepsNameAndSize) {
  QFont chosen(QStringLiteral("DejaVu Sans"));
  chosen.setPointSizeF(15);
  chosen.setBold(true);
  chosen.setItalic(true);
  dialogs.fonts = {chosen};
  window->MenuFSet()->trigger();
  ASSERT_EQ(dialogs.font_presets.size(), 1u);
  // The dialog is preset with the box's current font, here still the one set at loading.
  EXPECT_EQ(dialogs.font_presets[0].family(), QStringLiteral("SimSun"));
  EXPECT_DOUBLE_EQ(dialogs.font_presets[0].pointSizeF(), 9.0);
  EXPECT_EQ(window->CDlg().Flags, 1);
  EXPECT_EQ(window->RTB()->FontName(), QStringLiteral("DejaVu Sans"));
  EXPECT_FLOAT_EQ(window->RTB()->FontSize(), 15.0f);
  EXPECT_TRUE(window->RTB()->FontBold());
  EXPECT_TRUE(window->RTB()->FontItalic());

  // Bold is switched off behind the dialog's back. Cancel leaves name and size alone but applies
  // the style of the last confirmed choice again, so bold returns.
  window->RTB()->SetFontBold(false);
  window->MenuFSet()->trigger();  // Cancel
  EXPECT_EQ(window->RTB()->FontName(), QStringLiteral("DejaVu Sans"));
  EXPECT_FLOAT_EQ(window->RTB()->FontSize(), 15.0f);
  EXPECT_TRUE(window->RTB()->FontBold()) << "the last confirmed choice";
  EXPECT_TRUE(window->RTB()->FontItalic());
}

// Runs `command` and returns the class of the modal window it opened, which
// is closed again at once.
QString ModalWindowOf(const std::function<void()>& command) {
  QString shown;
  // The timer has to be set before the command, which blocks in the modal window's own event loop;
  // that loop is what fires it.
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = QString::fromLatin1(modal->metaObject()->className());
      // Closing the window ends its event loop and lets command() return.
      modal->close();
    }
  });
  command();
  return shown;
}

TEST_F(MainWindowTest, SettingsAndAboutOpenTheirModalWindows) {
  EXPECT_EQ(ModalWindowOf([&] { window->MenuSettings()->trigger(); }),
            QStringLiteral("glossa::Frmset"));
  EXPECT_EQ(ModalWindowOf([&] { window->MenuAbout()->trigger(); }),
            QStringLiteral("glossa::FrmAbout"));
}

// Stands in for the desktop's browser.
class WebAddressCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  // setUrlHandler() finds this method by its name as a string, so it must stay a slot called Open
  // in a Q_OBJECT class, which is also why the .moc file is included at the end.
  void Open(const QUrl& url) { opened << url; }
};

TEST_F(MainWindowTest, WebLinkOpensTheAddressAndLeavesNoShortcutFile) {
  WebAddressCatcher browser;
  // From here on https addresses go to the catcher and no real browser starts.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");
  // A press that the user drags off the label before releasing is no click.
  QTest::mousePress(window->Lblsb(), Qt::LeftButton, {}, QPoint(5, 5));
  // The release lands 20 pixels right of the label and 20 above it, so press and release do not
  // form a click.
  QTest::mouseRelease(window->Lblsb(), Qt::LeftButton, {},
                      QPoint(window->Lblsb()->width() + 20, -20));
  QTest::mouseClick(window->Lblsb(), Qt::RightButton);
  EXPECT_TRUE(browser.opened.isEmpty());
  QTest::mouseClick(window->Lblsb(), Qt::LeftButton);
  // The handler is removed before the first ASSERT, so a failing check cannot leave it pointing at
  // the destroyed catcher.
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(browser.opened.size(), 1);
  EXPECT_EQ(browser.opened[0], QUrl(QStringLiteral("https://glossa.example.org/")));
  EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("temp.url"))));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowTest, ExitClosesTheMainWindowOnlyAndAnOpenHelpWindowStays) {
  window->TbarButtonClick(QStringLiteral("TbHelp"));
  QWidget* help = ShowHelpWindow(folder.path());
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  // Exit must close only its own window; quitting the application would take the help window
  // along.
  window->MenuExit()->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(help->isVisible());
  // A window without a parent that quits on close keeps the process running.
  EXPECT_EQ(help->parentWidget(), nullptr);
  // Qt ends the application when the last parentless window with this attribute closes, so the
  // open help window holds off the quit.
  EXPECT_TRUE(help->testAttribute(Qt::WA_QuitOnClose));
  help->close();
}

}  // namespace
}  // namespace glossa

#include "main_window_test.moc"

// The main window: its menus and toolbar, Open, Save As, the web link, Exit,
// the pop-up menu with the clipboard, the font command and the picture panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMovie>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <memory>

#include "base/version.h"
#include "forms/help_window.h"
#include "forms/main_window.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/web_opener.h"
#include "state/window_memory.h"
#include "tests/forms/main_window_fixture.h"

namespace glossa {
namespace {

using testing::child;
using testing::MainWindowTest;
using testing::writeBytes;

// The bar mixes two kinds of entry: the first and last carry drop-down menus, while the second and
// third are plain actions that run their command straight from the bar. The pop-up menu of the
// text box is checked in the same test but must stay off the bar.
TEST_F(MainWindowTest, MenuBarFollowsTheTable) {
  const QList<QAction*> bar = window_->menuBar()->actions();
  QStringList captions;
  for (const QAction* entry : bar) captions << entry->text();
  EXPECT_EQ(captions, (QStringList{"文件(&F)", "字体(&O)", "注音(&T)", "帮助(&H)"}));
  // Each entry of the menu bar has a key of its own.
  QSet<QChar> keys;
  // The key is the character after the ampersand: in "文件(&F)" the ampersand is at index 3, so
  // caption[4] gives F. The assertion must come first, because without an ampersand indexOf gives
  // -1 and the caption's first character would be taken for the key. Upper case makes &f and &F
  // count as the same key.
  for (const QString& caption : captions) {
    const qsizetype amp = caption.indexOf(u'&');
    ASSERT_GE(amp, 0) << caption.toStdString();
    EXPECT_FALSE(keys.contains(caption[amp + 1].toUpper())) << caption.toStdString();
    keys.insert(caption[amp + 1].toUpper());
  }
  // These compare pointers, not captions: the bar must hold the very QAction found by its object
  // name, so that a shortcut, a test and a click on the bar all reach one command.
  EXPECT_EQ(bar[1], action("fontAction"));
  EXPECT_EQ(bar[2], action("annotateAction"));

  auto* popup = child<QMenu>(window_.get(), "popupMenu");
  const struct {
    QMenu* menu;
    QStringList captions;  // "-" for a separator
  } menus[] = {
      {bar[0]->menu(),
       {"打开文件...", "另存为...", "保存文本...", "导出 PDF...", "导出 HTML...", "导出 Word...",
        "导出 ODT...", "打印...", "版式...", "设置...", "我的词语...", "-", "退出"}},
      {bar[3]->menu(), {"帮助", "-", "关于"}},
      {popup, {"全选", "-", "复制", "剪切", "-", "粘贴"}},
  };
  // Separators are turned into "-" so that their places are compared along with the captions; a
  // moved or missing separator fails the list just as a wrong caption does.
  for (const auto& m : menus) {
    ASSERT_NE(m.menu, nullptr);
    QStringList items;
    for (const QAction* item : m.menu->actions()) {
      items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    EXPECT_EQ(items, m.captions);
  }
  // A QMenu is represented in a bar by its menuAction(), so its absence from the list shows that
  // the pop-up was not added there as a fifth entry.
  EXPECT_FALSE(bar.contains(popup->menuAction()));

  const struct {
    const char* action;
    QKeySequence shortcut;
  } shortcuts[] = {
      {"openAction", QKeySequence("Ctrl+O")},     {"saveAsAction", QKeySequence("Ctrl+S")},
      {"settingsAction", QKeySequence("Ctrl+P")}, {"exitAction", QKeySequence("Ctrl+E")},
      {"helpAction", QKeySequence("F1")},         {"selectAllAction", QKeySequence("Ctrl+A")},
      {"copyAction", QKeySequence("Ctrl+C")},     {"cutAction", QKeySequence("Ctrl+X")},
      {"pasteAction", QKeySequence("Ctrl+V")},
  };
  // The action's name is printed with a mismatch because the loop goes on after one, and several
  // rows can fail in one run.
  for (const auto& s : shortcuts) {
    EXPECT_EQ(action(s.action)->shortcut(), s.shortcut) << s.action;
  }
}

TEST_F(MainWindowTest, ToolbarFollowsTheTableAndSharesTheMenuActions) {
  const struct {
    const char* action;  // null for a separator
    QString tooltip;
  } buttons[] = {
      {"exitAction", "退出系统"},
      {nullptr, ""},
      {"openAction", "打开文件"},
      {"saveAsAction", "保存文件"},
      {nullptr, ""},
      {"annotateAction", "注音"},
      {nullptr, ""},
      {"helpAction", "帮助"},
  };
  const QList<QAction*> entries = toolBar()->actions();
  // This has to stop the test, since the loop below indexes the toolbar's entries by the table's
  // rows and would run past a shorter list.
  ASSERT_EQ(entries.size(), std::size(buttons));
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    QAction* entry = entries[static_cast<qsizetype>(i)];
    // A row without a name ends here; going on would look up an action by a null name and expect a
    // tool button where the toolbar has a separator.
    if (!buttons[i].action) {
      EXPECT_TRUE(entry->isSeparator()) << i;
      continue;
    }
    EXPECT_EQ(entry, action(buttons[i].action)) << i;
    EXPECT_EQ(entry->toolTip(), buttons[i].tooltip);
    auto* button = qobject_cast<QToolButton*>(toolBar()->widgetForAction(entry));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Switching the action off and on makes it announce a change, upon which a QToolButton takes
    // its text and icon from its default action again. A picture set on the button alone would be
    // lost at that moment, so the icon is checked after the switch and not before.
    entry->setEnabled(false);
    entry->setEnabled(true);
    EXPECT_FALSE(button->icon().isNull()) << buttons[i].action << " keeps its picture";
  }
  // The same action sits in the menu bar and on the toolbar. Its button has just been shown to
  // have a picture, so that picture must not come from the action itself, or the bar would get it
  // too.
  EXPECT_TRUE(action("annotateAction")->icon().isNull()) << "the menu bar shows its caption";
}

// No answer is scripted for the file dialog, so the three requests end without a file and the test
// can look at the requests alone.
TEST_F(MainWindowTest, ButtonMenuItemAndShortcutRunTheSameOpenCommand) {
  QTest::mouseClick(button("openAction"), Qt::LeftButton);
  action("openAction")->trigger();
  // A window shortcut is matched only while its window is active, so the key press must wait for
  // the activation; otherwise Ctrl+O could go unnoticed and the count below would be 2.
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  // The key is sent to the text box, where the user's typing goes, so the shortcut has to work
  // while the box has the focus.
  QTest::keyClick(textEdit(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(dialogs_.fileRequests.size(), 3u);
  for (const FileDialogRequest& request : dialogs_.fileRequests) {
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::kOpen);
    EXPECT_EQ(request.qtFilter, QStringLiteral("文本和 RTF 文件(*.txt *.rtf);;文本文件(*.txt);;"
                                               "RTF 文件(*.rtf);;所有文件(*)"));
    EXPECT_TRUE(request.fileName.isEmpty()) << "no preset name";
  }
}

TEST_F(MainWindowTest, OpenReplacesTheWholeTextAndCancelOrAnUnreadableFileKeepsIt) {
  const QString file = folder_.file(QStringLiteral("in.txt"));
  writeBytes(file, testing::gbk(u"新的文字"));
  textEdit()->setPlainText(QStringLiteral("旧的"));
  // With 旧 selected, an Open that merely put the text at the selection would leave "新的文字的". The
  // expected "新的文字" therefore proves that the whole text is replaced.
  textEdit()->setSelectionStart(0);
  textEdit()->setSelectionLength(1);

  action("openAction")->trigger();  // Cancel
  EXPECT_EQ(textEdit()->text(), QStringLiteral("旧的"));
  dialogs_.files = {file};
  action("openAction")->trigger();
  EXPECT_EQ(textEdit()->text(), QStringLiteral("新的文字"));
  // No message up to here means that the single one counted further down belongs to the file that
  // cannot be read.
  EXPECT_TRUE(messages_.shown.empty());

  dialogs_.files = {folder_.file(QStringLiteral("gone.txt"))};
  action("openAction")->trigger();
  EXPECT_EQ(textEdit()->text(), QStringLiteral("新的文字"));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kWarning);
  EXPECT_TRUE(messages_.shown[0].text.startsWith(QStringLiteral("打开文件失败：")));
  EXPECT_TRUE(messages_.shown[0].text.contains(QStringLiteral("gone.txt")));

  // Each dialog opens without the name chosen the time before.
  action("openAction")->trigger();
  // The four requests are the cancelled one, in.txt, gone.txt and the one just made, so both a
  // successful and a failed choice come before a dialog whose name must be empty.
  ASSERT_EQ(dialogs_.fileRequests.size(), 4u);
  for (const FileDialogRequest& request : dialogs_.fileRequests) {
    EXPECT_TRUE(request.fileName.isEmpty()) << request.fileName.toStdString();
  }
}

// The title names the file of the box's text once one is opened or saved,
// and stays the program's own for a typed text and after a failed Open.
TEST_F(MainWindowTest, TheTitleNamesTheFileOfTheText) {
  EXPECT_EQ(window_->windowTitle(), mainWindowTitle());
  textEdit()->setPlainText(QStringLiteral("汉字"));
  // Besides checking that a run leaves the title alone, this gives the last step below a document
  // to save: before any run, Save As shows a message and no dialog.
  action("annotateAction")->trigger();
  EXPECT_EQ(window_->windowTitle(), mainWindowTitle()) << "a typed text";

  const QString poem = folder_.file(QStringLiteral("静夜思.txt"));
  writeBytes(poem, "汉字汉");
  const struct {
    const char* action;
    QString file;   // the dialog's answer
    QString title;  // the title after it
  } steps[] = {
      {"openAction", poem, QStringLiteral("静夜思.txt — Glossa")},
      {"openAction", folder_.file(QStringLiteral("missing.txt")),
       QStringLiteral("静夜思.txt — Glossa")},
      {"saveTextAction", folder_.file(QStringLiteral("copy")), QStringLiteral("copy.txt — Glossa")},
      {"saveAsAction", folder_.file(QStringLiteral("poem.pm6")),
       QStringLiteral("poem.pm6 — Glossa")},
  };
  // The steps build on each other and must keep their order. The missing file is expected to leave
  // the title of the step before it, and the answer "copy" shows that the title carries the name
  // with the .txt added, not the name as typed.
  for (const auto& step : steps) {
    dialogs_.files = {step.file};
    action(step.action)->trigger();
    EXPECT_EQ(window_->windowTitle(), step.title) << step.action;
  }
}

TEST_F(MainWindowTest, SaveAsBeforeAnyRunWritesNothingAndSaysSo) {
  const QString target = folder_.file(QStringLiteral("out.pm6"));
  // An answer is ready although no dialog should appear. If the command asked after all, it would
  // get a real target instead of a Cancel, and the checks on the file and on the requests could
  // catch it.
  dialogs_.files = {target};
  action("saveAsAction")->trigger();
  EXPECT_FALSE(QFile::exists(target));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kInformation);
  EXPECT_TRUE(dialogs_.fileRequests.empty()) << "no dialog for a document that does not exist";
}

// At its first size the box holds 47 Chinese characters across and 23 lines
// of its font, the panel is as wide as the picture and the link shows its
// whole address; the window can be resized, and the box takes what the
// window grows by.
TEST_F(MainWindowTest, WindowOpensAtTheLayoutsSizeAndTheBoxGrowsWithIt) {
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Glossa 汉字注音排版系统 V") +
                                        QLatin1String(kShortVersion) +
                                        QStringLiteral(" — PageMaker 版（PC/Mac）"));
  // Equal minimum and maximum sizes are how Qt expresses a window of fixed size.
  EXPECT_NE(window_->minimumSize(), window_->maximumSize()) << "resizable";
  auto* panel = child<QFrame>(window_.get(), "picturePanel");
  auto* link = child<QLabel>(window_.get(), "productLink");
  // The limits are computed from the metrics of the font really in use, so they hold whichever
  // font the system puts in place of SimSun. One character stands for the rest because Chinese
  // characters normally share one full width.
  const QFontMetrics box = textEdit()->fontMetrics();
  EXPECT_GE(textEdit()->width(), box.horizontalAdvance(QChar(u'字')) * 47);
  EXPECT_GE(textEdit()->height(), box.lineSpacing() * 23);
  EXPECT_GT(panel->contentsRect().width(),
            QImage(QStringLiteral(GLOSSA_SHELL_RESOURCES "/face.gif")).width());
  EXPECT_EQ(panel->height(), textEdit()->height());
  EXPECT_GE(link->contentsRect().width(), link->fontMetrics().horizontalAdvance(link->text()));
  EXPECT_GT(progressBar()->y(), textEdit()->geometry().bottom()) << "a row below the box";
  // QRect::center() works in whole pixels, so two widgets centred on the same row can differ by
  // one when one height is odd and the other even.
  EXPECT_LE(std::abs(progressBar()->geometry().center().y() - link->geometry().center().y()), 1)
      << "the bar and the link share the row";

  // Both sizes are taken before the resize. Growing the window by 200 by 150 must then show up in
  // full in the box, while the link keeps its size; events are processed in between so that the
  // layout has been applied when the sizes are read.
  const QSize boxSize = textEdit()->size();
  const QSize linkSize = link->size();
  window_->resize(window_->size() + QSize(200, 150));
  QApplication::processEvents();
  EXPECT_EQ(textEdit()->size(), boxSize + QSize(200, 150));
  EXPECT_EQ(panel->height(), textEdit()->height());
  EXPECT_EQ(link->size(), linkSize);

  EXPECT_EQ(textEdit()->boxFontName(), QStringLiteral("SimSun"));
  EXPECT_FLOAT_EQ(textEdit()->boxFontSize(), 9.0f);
  EXPECT_FALSE(textEdit()->boxFontBold());
  EXPECT_EQ(progressBar()->minimum(), 0);
  EXPECT_EQ(progressBar()->maximum(), 100000);
  // The label's text starts with a space that is no part of the address, so code that needs the
  // address must use kHomePage and not the label's text.
  EXPECT_EQ(link->text(), QStringLiteral(" ") + QLatin1String(kHomePage));
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
}

// The size, the font of the box and the folder of the last text opened come
// back in the next window.
TEST_F(MainWindowTest, NextWindowRemembersSizeFontAndLastFolder) {
  // Size, font and folder are all changed before close(), and the second window is built from the
  // same state_ only after it. The values differ from the defaults checked elsewhere (SimSun, 9
  // points, not bold), so a window that remembered nothing could not pass.
  window_->resize(760, 560);
  QFont chosen(QStringLiteral("DejaVu Sans"));
  chosen.setPointSizeF(14);
  chosen.setBold(true);
  dialogs_.fonts = {chosen};
  action("fontAction")->trigger();
  QDir(folder_.path()).mkpath(QStringLiteral("texts"));
  const QString text = folder_.file(QStringLiteral("texts/a.txt"));
  writeBytes(text, testing::gbk(u"文字"));
  dialogs_.files = {text};
  action("openAction")->trigger();
  window_->close();

  MainWindow next(state_);
  EXPECT_EQ(next.size(), QSize(760, 560));
  auto* box = child<RichTextBox>(&next, "textEdit");
  EXPECT_EQ(box->boxFontName(), QStringLiteral("DejaVu Sans"));
  EXPECT_FLOAT_EQ(box->boxFontSize(), 14.0f);
  EXPECT_TRUE(box->boxFontBold());
  // No file is scripted for this dialog; the test needs only the folder it was asked to start in,
  // which is that of the newest request.
  child<QAction>(&next, "openAction")->trigger();
  EXPECT_EQ(dialogs_.fileRequests.back().directory, folder_.file(QStringLiteral("texts")));
}

// The next window opens where the last was closed. A place far off every
// screen (kept from a screen since removed) opens it within the screen, and
// a glossa.ini from before places were kept (a size only) still gives the size.
TEST_F(MainWindowTest, NextWindowOpensAtItsPlaceWithinTheScreen) {
  const QRect available = window_->screen()->availableGeometry();
  const QString memoryFile = windowMemoryFile(state_.data);
  // The window is 640 by 420, so this place needs an available area of at least 680 by 450. On a
  // smaller screen the first round would fail too, as the window could not lie within it unmoved.
  const QPoint onScreen = available.topLeft() + QPoint(40, 30);
  for (const QPoint place : {onScreen, available.bottomRight() + QPoint(30000, 20000),
                             available.topLeft() - QPoint(30000, 20000)}) {
    // Both windows live for one round only, so the place that the second one finds is the one at
    // which this round's first window was closed.
    MainWindow last(state_);
    last.show();
    last.resize(640, 420);
    last.move(place);
    last.close();
    MainWindow next(state_);
    next.show();
    EXPECT_EQ(next.size(), QSize(640, 420));
    EXPECT_TRUE(available.contains(next.geometry())) << place.x() << "," << place.y();
    // An exact place is required only for the one on the screen. For the two far off it the test
    // leaves open where the window lands, as long as its geometry lies within the available area.
    if (place == onScreen) {
      EXPECT_EQ(next.pos(), onScreen);
    }
  }

  // The file is removed first so that the size is the only entry left in it. The QSettings object
  // is a temporary, destroyed at the end of its statement, which writes the file out before the
  // next window is built.
  QFile::remove(memoryFile);
  QSettings(memoryFile, QSettings::IniFormat)
      .setValue(QStringLiteral("window/size"), QSize(700, 500));
  MainWindow fromBefore(state_);
  EXPECT_EQ(fromBefore.size(), QSize(700, 500));
}

// The picture plays in the panel, whose inside shows no grey band: what the
// picture leaves free has the picture's own background colour, also when the
// window is taller than the picture.
TEST_F(MainWindowTest, PicturePlaysFaceGifAndFillsThePanelWithoutGreyBands) {
  auto* picture = child<QLabel>(window_.get(), "pictureLabel");
  EXPECT_EQ(picture->movie(), nullptr) << "no face.gif: an empty panel";
  EXPECT_TRUE(picture->pixmap().isNull());

  // The fixture's window was built before the picture was there and serves as the case without
  // one; the case with it needs a second window, built after the copy.
  ASSERT_TRUE(QFile::copy(QStringLiteral(GLOSSA_SHELL_RESOURCES "/face.gif"),
                          folder_.file(QStringLiteral("data/face.gif"))));
  MainWindow withPicture(state_);
  // The extra 120 pixels of height make the panel taller than the picture, which leaves a free
  // area whose colour can be checked.
  withPicture.resize(withPicture.size() + QSize(0, 120));
  withPicture.show();
  QApplication::processEvents();
  const QMovie* movie = child<QLabel>(&withPicture, "pictureLabel")->movie();
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->state(), QMovie::Running);
  EXPECT_GT(movie->frameCount(), 1);

  auto* panel = child<QFrame>(&withPicture, "picturePanel");
  // The points below are used as pixel positions in the grabbed image, which holds at a device
  // pixel ratio of 1. contentsRect() leaves out the panel's frame, so its line is not taken for a
  // band.
  const QImage shown = panel->grab().toImage();
  const QRect inside = panel->contentsRect();
  // The picture's top left pixel counts as its background colour, so a face.gif with something
  // drawn in that corner would change what this test expects.
  const QColor background =
      QImage(QStringLiteral(GLOSSA_SHELL_RESOURCES "/face.gif")).pixelColor(0, 0);
  for (const QPoint corner : {inside.topLeft(), inside.topRight(), inside.bottomLeft(),
                              inside.bottomRight(), QPoint(inside.center().x(), inside.bottom())}) {
    EXPECT_EQ(shown.pixelColor(corner), background) << corner.x() << "," << corner.y();
  }
}

TEST_F(MainWindowTest, RightButtonOpensThePopupAndTheLeftOneDoesNot) {
  auto* popup = child<QMenu>(window_.get(), "popupMenu");
  // In a scroll area the mouse events arrive at the viewport, so the clicks are sent there. The
  // left click comes first, while no pop-up is open that could take it.
  QTest::mouseClick(textEdit()->viewport(), Qt::LeftButton);
  EXPECT_FALSE(popup->isVisible());
  QTest::mouseClick(textEdit()->viewport(), Qt::RightButton);
  EXPECT_TRUE(popup->isVisible());
  popup->close();
}

TEST_F(MainWindowTest, PopupCommandsBeforeAnyClickChangeNothing) {
  textEdit()->setPlainText(QStringLiteral("文字"));
  // A known text on the clipboard makes both directions visible: a paste would add "earlier" to
  // the box, and a copy or cut would overwrite it.
  setClipboardText(QStringLiteral("earlier"));
  action("pasteAction")->trigger();
  EXPECT_EQ(textEdit()->text(), QStringLiteral("文字"));
  action("selectAllAction")->trigger();
  EXPECT_EQ(textEdit()->selectionLength(), 0);
  action("copyAction")->trigger();
  action("cutAction")->trigger();
  EXPECT_EQ(clipboardText(), QStringLiteral("earlier"));
  EXPECT_EQ(textEdit()->text(), QStringLiteral("文字"));
}

TEST_F(MainWindowTest, SelectAllCutPasteAndCopyGoThroughTheClipboardAfterAClick) {
  textEdit()->setPlainText(QStringLiteral("汉字注音"));
  // This click is what separates the test from the one before it: there the same actions run
  // without a click and do nothing. Left out, the first selection check would find 0 and not 4.
  QTest::mouseClick(textEdit()->viewport(), Qt::LeftButton);
  action("selectAllAction")->trigger();
  EXPECT_EQ(textEdit()->selectionLength(), 4);
  action("cutAction")->trigger();
  EXPECT_TRUE(textEdit()->text().isEmpty());
  EXPECT_EQ(clipboardText(), QStringLiteral("汉字注音"));

  action("pasteAction")->trigger();
  // Pasting twice shows that the second paste adds to the first and does not replace it: four
  // characters become eight.
  action("pasteAction")->trigger();
  EXPECT_EQ(textEdit()->text(), QStringLiteral("汉字注音汉字注音"));
  // Start 2 and length 2 cover the third and fourth characters, 注音, which differs from the whole
  // text that the cut left on the clipboard.
  textEdit()->setSelectionStart(2);
  textEdit()->setSelectionLength(2);
  action("copyAction")->trigger();
  EXPECT_EQ(clipboardText(), QStringLiteral("注音"));
  // With nothing selected, copy and cut leave the clipboard as it was.
  textEdit()->setSelectionLength(0);
  action("copyAction")->trigger();
  action("cutAction")->trigger();
  EXPECT_EQ(clipboardText(), QStringLiteral("注音"));
  EXPECT_EQ(textEdit()->text(), QStringLiteral("汉字注音汉字注音"));
}

TEST_F(MainWindowTest, FontCommandSetsTheChoiceAndCancelKeepsNameAndSize) {
  QFont chosen(QStringLiteral("DejaVu Sans"));
  chosen.setPointSizeF(15);
  chosen.setBold(true);
  chosen.setItalic(true);
  dialogs_.fonts = {chosen};
  action("fontAction")->trigger();
  // The preset is the font with which the dialog was opened; it must be the box's own, not the one
  // chosen in it.
  ASSERT_EQ(dialogs_.fontPresets.size(), 1u);
  EXPECT_EQ(dialogs_.fontPresets[0].family(), QStringLiteral("SimSun"));
  EXPECT_DOUBLE_EQ(dialogs_.fontPresets[0].pointSizeF(), 9.0);
  EXPECT_EQ(textEdit()->boxFontName(), QStringLiteral("DejaVu Sans"));
  EXPECT_FLOAT_EQ(textEdit()->boxFontSize(), 15.0f);
  EXPECT_TRUE(textEdit()->boxFontBold());
  EXPECT_TRUE(textEdit()->boxFontItalic());

  // Bold is turned off without the dialog, so the box no longer matches the last confirmed font.
  // Cancel is then expected to bring bold back: it keeps name and size but applies the confirmed
  // style again, and does not simply leave the box untouched.
  textEdit()->setBoxFontBold(false);
  action("fontAction")->trigger();  // Cancel
  EXPECT_EQ(textEdit()->boxFontName(), QStringLiteral("DejaVu Sans"));
  EXPECT_FLOAT_EQ(textEdit()->boxFontSize(), 15.0f);
  EXPECT_TRUE(textEdit()->boxFontBold()) << "the last confirmed choice";
  EXPECT_TRUE(textEdit()->boxFontItalic());
}

TEST_F(MainWindowTest, SettingsAndAboutOpenTheirModalWindows) {
  EXPECT_EQ(testing::modalWindowOf([&] { action("settingsAction")->trigger(); }),
            QStringLiteral("glossa::SettingsDialog"));
  EXPECT_EQ(testing::modalWindowOf([&] { action("aboutAction")->trigger(); }),
            QStringLiteral("glossa::AboutWindow"));
}

// Stands in for the desktop's browser.
class WebAddressCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  // QDesktopServices calls this by its name, given as the string "open", through the meta-object.
  // It must therefore stay a slot taking a QUrl; a renamed one would still compile, but no address
  // would arrive.
  void open(const QUrl& url) { opened << url; }
};

TEST_F(MainWindowTest, WebLinkOpensTheAddressAndLeavesNoShortcutFile) {
  WebAddressCatcher browser;
  // The handler is registered for https alone, so the click is caught here only while kHomePage is
  // an https address.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
  auto* link = child<QLabel>(window_.get(), "productLink");
  // A press that the user drags off the label before releasing is no click.
  QTest::mousePress(link, Qt::LeftButton, {}, QPoint(5, 5));
  // The release point lies 20 pixels beyond the right edge and 20 above the top, outside the
  // label.
  QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 20, -20));
  QTest::mouseClick(link, Qt::RightButton);
  EXPECT_TRUE(browser.opened.isEmpty());
  QTest::mouseClick(link, Qt::LeftButton);
  // The handler is taken away before the first assertion that can end the test, so that Qt does
  // not keep a pointer to the local browser object after an early return.
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(browser.opened.size(), 1);
  EXPECT_EQ(browser.opened[0], QUrl(QString::fromLatin1(kHomePage)));
  EXPECT_FALSE(QFile::exists(folder_.file(QStringLiteral("temp.url"))));
  EXPECT_TRUE(messages_.shown.empty());
}

// Without a browser the link says so, and names the address to open by hand.
TEST_F(MainWindowTest, WebLinkWithoutABrowserSaysSo) {
  // Offscreen, Qt has no opener of its own: as on a desktop without a browser.
  QTest::mouseClick(child<QLabel>(window_.get(), "productLink"), Qt::LeftButton);
  // The failure may be reported only after the click has returned, so the test waits for the
  // message, up to two seconds, instead of looking at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.shown.empty(); }, 2000));
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kWarning);
  EXPECT_TRUE(messages_.shown[0].text.contains(u"浏览器"_qs));
  EXPECT_TRUE(messages_.shown[0].text.contains(QLatin1String(kHomePage)));
}

// The desktop's opener is run and its answer heard: an opener that fails
// (xdg-open finding no browser) or is missing counts as no browser.
TEST(WebOpenerTest, OpenerThatFailsOrIsMissingCountsAsNoBrowser) {
  QTemporaryDir dir;
  const struct {
    const char* script;  // nullptr: no such program
    bool fails;
  } openers[] = {{"#!/bin/sh\nexit 0\n", false}, {"#!/bin/sh\nexit 3\n", true}, {nullptr, true}};
  for (const auto& opener : openers) {
    const QString program = dir.filePath(QStringLiteral("opener"));
    // The script of the round before is readable and executable but not writable, so it is removed
    // rather than overwritten. The last round also relies on this: its program must not exist.
    QFile::remove(program);
    if (opener.script) {
      writeBytes(program, opener.script);
      QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    QObject context;
    bool failed = false;
    bool done = false;
    // Failure is the only outcome reported back. Exit code 3 and the missing program must call
    // this, while exit code 0 shows itself by the call not coming.
    openWithProgram(program, QString::fromLatin1(kHomePage), &context, [&] { failed = true; });
    QTimer::singleShot(800, [&] { done = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed || done; }, 3000));
    EXPECT_EQ(failed, opener.fails) << (opener.script ? opener.script : "missing");
  }
}

TEST_F(MainWindowTest, ExitClosesTheMainWindowOnlyAndAnOpenHelpWindowStays) {
  QTest::mouseClick(button("helpAction"), Qt::LeftButton);
  QWidget* help = HelpWindow::open(folder_.file(QStringLiteral("data/readme.rtf")));
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  QTest::mouseClick(button("exitAction"), Qt::LeftButton);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(help->isVisible());
  // A window without a parent that quits on close keeps the process running.
  EXPECT_EQ(help->parentWidget(), nullptr);
  EXPECT_TRUE(help->testAttribute(Qt::WA_QuitOnClose));
  // Having no parent, the help window is not closed along with the main window, so the test closes
  // it itself.
  help->close();
}

}  // namespace
}  // namespace glossa

#include "main_window_test.moc"

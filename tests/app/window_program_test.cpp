// The start of the window program: its warning, the splash window and its
// timer, the main window it opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/window_program.h"
#include "forms/main_window.h"
#include "forms/splash_window.h"
#include "platform/qt/fs_path.h"
#include "state/startup.h"
#include "tests/support/qt/window_test_support.h"

namespace glossa {
namespace {

using testing::AppFolder;
using testing::child;
using testing::RecordingMessages;

// What a start led to. A null window means none opened in time, and the tick count then stays at
// -1. The test that receives the window deletes it.
struct StartupRun {
  MainWindow* window = nullptr;
  int ticksBeforeOpen = -1;  // ticks of the splash timer that ended before it opened
};

// Starts the window program in `folder` as main() does and waits for its main
// window.
StartupRun runStartup(AppState& state, const QString& folder) {
  StartupRun run;
  // The guarded pointer turns null when the splash is deleted, which the last wait below relies
  // on.
  QPointer<SplashWindow> splash = startWindowProgram(state, folder);
  auto* timer = child<QTimer>(splash, "timer");
  EXPECT_EQ(timer->interval(), 100);
  EXPECT_TRUE(timer->isActive());
  // The two slots below write to locals of this function, so they must not run after it returns;
  // the wait for the splash to be deleted comes before that.
  int ticks = 0;
  // Connected after the splash's own slot, so it counts a tick once the
  // splash has handled it.
  QObject::connect(timer, &QTimer::timeout, [&ticks] { ++ticks; });
  // The signal arrives while the splash is still handling a tick, before the counting slot has run
  // for it. The stored number therefore leaves out the tick that opened the window.
  QObject::connect(splash, &SplashWindow::mainWindowOpened, [&](MainWindow* window) {
    run.window = window;
    run.ticksBeforeOpen = ticks;
  });
  // The wait runs the event loop, without which the timer would not fire. Ten ticks of 100 ms take
  // about a second, so 5000 ms leaves room for a slow machine.
  EXPECT_TRUE(QTest::qWaitFor([&] { return run.window != nullptr; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 1000)) << "splash deleted";
  return run;
}

TEST(StartupTest, MainWindowOpensOnTheTenthTickWithTheStateSet) {
  AppFolder folder;
  RecordingMessages messages;
  AppState state;
  StartupRun run = runStartup(state, folder.path());
  ASSERT_NE(run.window, nullptr);
  EXPECT_EQ(run.ticksBeforeOpen, 9) << "it opens during the tenth tick";
  EXPECT_TRUE(run.window->isVisible());
  EXPECT_FALSE(run.window->isModal());
  // With the settings file in place the start shows no message.
  EXPECT_TRUE(messages.shown.empty());

  EXPECT_EQ(fromFsPath(state.appDir), folder.path());
  // The save folder is the one the test folder's settings name, not the home folder used when they
  // are missing.
  EXPECT_EQ(fromFsPath(state.saveDir), folder.saveDir());
  EXPECT_EQ(fromFsPath(state.scriptPath), folder.file(QStringLiteral("data/RUBETA.DAT")));
  EXPECT_EQ(fromFsPath(state.templatePath), folder.file(QStringLiteral("data/RUBETA.PRO")));
  delete run.window;
}

TEST(StartupTest, MissingSettingsFileWarnsOnceBeforeTheSplashAndSavesToTheHomeFolder) {
  AppFolder folder(AppFolder::Settings::kNone);
  RecordingMessages messages;
  // Starts as true so that the check below fails if the warning never appears and the callback
  // never runs.
  bool splashUpDuringWarning = true;
  // Runs at the moment the message is shown and looks for a splash among the application's
  // top-level windows, which is how the order of the two is seen.
  messages.onShow = [&](const MessageRequest&) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    splashUpDuringWarning = std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
      return qobject_cast<SplashWindow*>(window) != nullptr;
    });
  };
  AppState state;
  StartupRun run = runStartup(state, folder.path());
  ASSERT_NE(run.window, nullptr);
  ASSERT_EQ(messages.shown.size(), 1u);
  const QString home = QDir::toNativeSeparators(QDir::homePath());
  EXPECT_EQ(messages.shown[0].text,
            QStringLiteral("系统已损坏，请和软件供应商联系！\n找不到设置文件：") +
                folder.file(QStringLiteral("data/sysset.dat")) +
                QStringLiteral("\n程序使用初始设置，文档保存在：") + home);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kWarning);
  EXPECT_FALSE(splashUpDuringWarning) << "the splash and its timer start once it is closed";
  EXPECT_EQ(fromFsPath(state.saveDir), home);
  // The missing settings change only where documents are saved: the script is still found in the
  // program's data folder.
  EXPECT_EQ(fromFsPath(state.scriptPath), folder.file(QStringLiteral("data/RUBETA.DAT")));
  delete run.window;
}

TEST(StartupTest, SplashIsFramelessAndShowsThePictureAtItsOwnSize) {
  AppFolder folder;
  AppState state;
  auto* splash = new SplashWindow(state);
  // The splash is built directly here and deleted by the test. Its timer is stopped so that no
  // tick can open a main window or end the splash meanwhile.
  child<QTimer>(splash, "timer")->stop();
  const auto* picture = child<QLabel>(splash, "pictureLabel");
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  // Asserted first, since the size comparison below says nothing about an empty picture.
  ASSERT_FALSE(picture->pixmap().isNull()) << "the splash picture is compiled in";
  EXPECT_EQ(picture->size(), picture->pixmap().size());
  EXPECT_TRUE(splash->rect().contains(picture->geometry()));
  // The difference covers both sides together: around a picture 400 wide the splash may be 401 to
  // 408 wide.
  const QSize margin = splash->size() - picture->size();
  EXPECT_TRUE(margin.width() > 0 && margin.width() <= 8 && margin.height() > 0 &&
              margin.height() <= 8)
      << "a thin margin around the picture";
  delete splash;
}

}  // namespace
}  // namespace glossa

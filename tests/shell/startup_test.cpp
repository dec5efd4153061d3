// The start-up: the splash window, its timer and the settings it reads.
#include <gtest/gtest.h>
#include <QPointer>
#include <QTest>

#include "forms/main_window.h"
#include "forms/splash_window.h"
#include "platform/qt/twips.h"
#include "tests/shell/shell_fixtures.h"

namespace glossa {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;

// Runs the start-up as a user would see it, from the splash window Frmface through its timer ticks
// to the main window, and checks what is left in ModParameter. RunStartup loads and shows the
// splash, waits in the event loop and returns a StartupRun with what it saw. The folder and its
// settings file have to be ready before that call, and the caller deletes the main window it gets
// back.
struct StartupRun {
  Frmain* window = nullptr;
  // Stays -1 if no main window opens.
  int ticks_at_open = -1;
  bool opened_before_tenth_tick = false;
};

// Loads and shows a splash window of `folder` and waits for its main window.
StartupRun RunStartup(ModParameter& state, const QString& folder) {
  StartupRun run;
  // The splash deletes itself; the QPointer then turns null, which is how its end is noticed
  // below.
  QPointer<Frmface> splash = new Frmface(state, folder);
  // Both connections are made before Load() so that no tick or signal is missed.
  QObject::connect(splash, &Frmface::MainWindowOpened, [&](Frmain* window) {
    run.window = window;
    run.ticks_at_open = splash->SplashTicks();
  });
  QObject::connect(splash->Timer1(), &QTimer::timeout, [&] {
    // The splash may already be gone when a tick arrives, hence the null check before its counter
    // is read.
    if (splash && splash->SplashTicks() < Frmface::kTicksToMainWindow && run.window) {
      run.opened_before_tenth_tick = true;
    }
  });
  splash->Load();
  EXPECT_EQ(splash->Timer1()->interval(), 100);
  EXPECT_TRUE(splash->Timer1()->isActive());
  splash->show();
  // Ten ticks of 100 ms take about one second, so 5000 ms leaves ample room on a slow machine.
  EXPECT_TRUE(QTest::qWaitFor([&] { return run.window != nullptr; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 1000)) << "splash unloaded";
  return run;
}

TEST(StartupTest, MainWindowOpensOnTheTenthTickWithTheStateSet) {
  AppFolder folder;
  RecordingMessages messages;
  ModParameter state;
  StartupRun run = RunStartup(state, folder.path());
  ASSERT_NE(run.window, nullptr);
  EXPECT_EQ(run.ticks_at_open, 10);
  EXPECT_FALSE(run.opened_before_tenth_tick);
  EXPECT_TRUE(run.window->isVisible());
  EXPECT_FALSE(run.window->isModal());
  EXPECT_TRUE(messages.shown.empty());

  EXPECT_EQ(state.AppDir, folder.path());
  EXPECT_EQ(state.SaveDir, folder.save_dir());
  EXPECT_EQ(state.ScriptPath, folder.File(QStringLiteral("data/RUBETA.DAT")));
  EXPECT_EQ(state.TemplatePath, folder.File(QStringLiteral("data/RUBETA.PRO")));
  EXPECT_TRUE(state.EnterFlag.isEmpty());
  EXPECT_TRUE(state.LineFlag.isEmpty());
  delete run.window;
}

TEST(StartupTest, MissingSettingsFileWarnsOnceAndLeavesSaveDirEmpty) {
  AppFolder folder(/*with_settings=*/false);
  RecordingMessages messages;
  ModParameter state;
  StartupRun run = RunStartup(state, folder.path());
  ASSERT_NE(run.window, nullptr);
  // Exactly one warning is allowed, and start-up still goes on to open the main window.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, QStringLiteral("系统已损坏，请和软件供应赏联系！"));
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kWarning);
  EXPECT_TRUE(state.SaveDir.isEmpty());
  // The script path does not depend on the settings file here; it falls back to the one in the
  // data folder.
  EXPECT_EQ(state.ScriptPath, folder.File(QStringLiteral("data/RUBETA.DAT")));
  delete run.window;
}

TEST(StartupTest, ScriptChosenInTheSettingsDialogIsTakenAtStart) {
  AppFolder folder;
  // Replaces the settings file that AppFolder wrote. The test creates neither path, so both must
  // be taken over as written, dictpath into ScriptPath and savepath into SaveDir.
  testing::WriteBytes(folder.File(QStringLiteral("data/sysset.dat")),
                      testing::Gbk(u"[Glossa]\r\ndictpath=/srv/my.dat\r\nsavepath=/srv/out\r\n"
                                   u"enterflag=\r\nlineflag=\r\n"));
  RecordingMessages messages;
  ModParameter state;
  StartupRun run = RunStartup(state, folder.path());
  ASSERT_NE(run.window, nullptr);
  EXPECT_EQ(state.ScriptPath, QStringLiteral("/srv/my.dat"));
  EXPECT_EQ(state.SaveDir, QStringLiteral("/srv/out"));
  delete run.window;
}

TEST(StartupTest, SplashIsFramelessAndMeasuresThePicturePlusFifty) {
  AppFolder folder;
  ModParameter state;
  auto* splash = new Frmface(state, folder.path());
  splash->Load();
  // Stopped so that no tick can open a main window or delete the splash during the checks; that
  // leaves the deletion to this test.
  splash->Timer1()->stop();
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  // The picture measures 4560 by 3435 twips, and 50 more each way gives 4610 by 3485: 30 before
  // the picture and 20 after it.
  EXPECT_EQ(splash->size(), TwipsSize(splash, 4610, 3485));
  EXPECT_EQ(splash->Picture1()->geometry(), TwipsRect(splash, 30, 30, 4560, 3435));
  EXPECT_FALSE(splash->Picture1()->pixmap().isNull()) << "the splash picture is compiled in";
  delete splash;
}

}  // namespace
}  // namespace glossa

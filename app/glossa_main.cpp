// The window program: the splash window starts the system; its timer opens
// the main window. The process ends when the last window of the system (the
// main window, or a help window still open after it) is closed.
#include <QApplication>
#include <QIcon>
#include <QLocale>

#include "app/window_program.h"
#include "forms/main_window.h"  // the type the splash window signals with
#include "platform/qt/file_tests.h"
#include "state/app_state.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/glossa.png")));
  glossa::installTranslations(QLocale::system());
  // Until the main window is up, the start-up warning and the splash closing
  // must not end the process.
  QApplication::setQuitOnLastWindowClosed(false);

  glossa::AppState state;  // the application state, alive until the end
  glossa::SplashWindow* splash = glossa::startWindowProgram(state, glossa::programFolder());
  QObject::connect(splash, &glossa::SplashWindow::mainWindowOpened,
                   [] { QApplication::setQuitOnLastWindowClosed(true); });
  return QApplication::exec();
}

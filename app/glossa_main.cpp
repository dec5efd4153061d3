// The window program: the splash window Frmface starts the system; its timer
// opens the main window. The process ends when the last window of the system
// (the main window, or a help window still open after it) is closed.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/app_state.h"
#include "forms/main_window.h"
#include "forms/splash_window.h"
#include "platform/qt/file_tests.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/glossa.png")));
  // The program speaks Chinese whatever the desktop's language, so Qt's own
  // buttons and dialogs ("确定", the file and font dialogs) do too, where
  // Qt's Chinese translations are installed; without them they stay English.
  QTranslator qt_texts;
  if (qt_texts.load(QStringLiteral("qtbase_zh_CN"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qt_texts);
  }
  // Until the main window is up, the start-up warning and the splash closing
  // must not end the process.
  QApplication::setQuitOnLastWindowClosed(false);

  glossa::ModParameter state;  // the application state, alive until the end
  auto* splash = new glossa::Frmface(state, glossa::ProgramFolder());
  QObject::connect(splash, &glossa::Frmface::MainWindowOpened,
                   [] { QApplication::setQuitOnLastWindowClosed(true); });
  splash->Load();
  splash->show();
  return QApplication::exec();
}

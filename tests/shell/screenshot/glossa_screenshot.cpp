// Draws the splash window and the main window, with a short Chinese text in
// the box and the progress bar part way, into PNG files for a person to look
// at: glossa_screenshot OUT_DIR writes OUT_DIR/splash.png and OUT_DIR/main.png.
// The windows use the program's folder as AppDir, so face.gif is found there.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "app/app_dir.h"
#include "app/app_state.h"
#include "forms/main_window.h"
#include "forms/splash_window.h"
#include "platform/qt/file_tests.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: glossa_screenshot OUT_DIR\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QApplication::setQuitOnLastWindowClosed(false);

  glossa::ModParameter state;
  state.AppDir = glossa::AppDirFromProgramFolder(glossa::ProgramFolder());
  auto* splash = new glossa::Frmface(state, glossa::ProgramFolder());
  splash->Load();
  splash->Timer1()->stop();
  splash->show();

  glossa::Frmain window(state, glossa::ProgramFolder());
  window.Load();
  window.RTB()->setPlainText(
      QStringLiteral("汉字注音排版系统把每个汉字和它的拼音一起排进 PageMaker 文档。\n"
                     "春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。"));
  window.PB1()->setValue(40000);

  int status = 0;
  QTimer::singleShot(300, [&] {
    if (!splash->grab().save(out.filePath(QStringLiteral("splash.png")))) status = 1;
    splash->close();
    window.show();
    QTimer::singleShot(700, [&] {
      const QString path = out.filePath(QStringLiteral("main.png"));
      if (!window.grab().save(path)) status = 1;
      std::printf("%s\n%s\n", qPrintable(out.filePath(QStringLiteral("splash.png"))),
                  qPrintable(path));
      QApplication::exit(status);
    });
  });
  return QApplication::exec();
}

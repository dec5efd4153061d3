// Draws the windows into PNG files for a person to look at: the splash
// window, the main window (with a short Chinese text in the box and the
// progress bar part way), its File menu, the settings dialog, the folder
// chooser, the help window, the About window, the preview of the text's
// document (zoomed, a cell clicked) and the print dialog, in the language of
// the locale (app/window_program.h). glossa_screenshot OUT_DIR writes
// OUT_DIR/splash.png, main.png, menu.png, settings.png, chooser.png,
// help.png, about.png, preview.png and print.png. The windows run in the
// program's own folder, so face.gif, the settings file and the help document
// are found there.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/window_program.h"
#include "engine/glossa_engine.h"
#include "forms/about_window.h"
#include "forms/folder_chooser.h"
#include "forms/help_window.h"
#include "forms/main_window.h"
#include "forms/preview_window.h"
#include "forms/settings_dialog.h"
#include "forms/splash_window.h"
#include "platform/qt/file_tests.h"
#include "platform/qt/fs_path.h"
#include "platform/qt/page_view.h"
#include "platform/qt/rich_text_box.h"
#include "pm6/derived_layout.h"
#include "state/app_state.h"
#include "state/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: glossa_screenshot OUT_DIR\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  glossa::installTranslations(QLocale::system());
  QApplication::setQuitOnLastWindowClosed(false);

  const QString programFolder = glossa::programFolder();
  glossa::AppState state;
  if (!glossa::startUp(state, programFolder, glossa::programDataLocations(programFolder))) {
    std::fprintf(stderr, "glossa_screenshot: no settings file beside the program\n");
  }

  auto* splash = new glossa::SplashWindow(state);
  splash->findChild<QTimer*>(QStringLiteral("timer"))->stop();
  glossa::MainWindow window(state);
  window.findChild<glossa::RichTextBox*>(QStringLiteral("textEdit"))
      ->setPlainText(
          QStringLiteral("汉字注音排版系统把每个汉字和它的拼音一起排进 PageMaker 文档。\n"
                         "春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。"));
  window.findChild<QProgressBar*>(QStringLiteral("progressBar"))->setValue(40000);

  // Each window in turn: shown, drawn once it has settled, closed.
  struct Shot {
    const char* file;
    std::function<QWidget*()> open;
  };
  std::unique_ptr<QWidget> secondary;
  QPrinter printer;
  const std::vector<Shot> shots = {
      {"splash.png", [&]() -> QWidget* { return splash; }},
      {"main.png", [&]() -> QWidget* { return &window; }},
      {"menu.png",
       [&]() -> QWidget* {
         auto* menu = window.findChild<QMenu*>(QStringLiteral("fileMenu"));
         menu->popup(window.mapToGlobal(QPoint(0, 0)));
         return menu;
       }},
      {"settings.png",
       [&] {
         secondary = std::make_unique<glossa::SettingsDialog>(state, &window);
         return secondary.get();
       }},
      {"chooser.png",
       [&] {
         secondary =
             std::make_unique<glossa::FolderChooser>(glossa::fromFsPath(state.saveDir), &window);
         return secondary.get();
       }},
      {"help.png",
       [&] {
         secondary.reset();
         return glossa::HelpWindow::open(
             glossa::fromFsPath(glossa::DataFile(state.data, "readme.rtf")));
       }},
      {"about.png",
       [&] {
         secondary = std::make_unique<glossa::AboutWindow>(&window);
         return secondary.get();
       }},
      {"preview.png",
       [&]() -> QWidget* {
         secondary.reset();
         auto* preview = window.findChild<glossa::PreviewWindow*>(QStringLiteral("previewWindow"));
         const QString text =
             window.findChild<glossa::RichTextBox*>(QStringLiteral("textEdit"))->text();
         auto script = glossa::LoadScript(state.scriptPath);
         auto templ = glossa::LoadTemplate(state.templatePath, glossa::SpliceLayout());
         if (script.ok() && templ.ok()) {
           const glossa::pm6::DerivedLayout derived = glossa::pm6::DeriveLayout(templ.value());
           auto run = glossa::AnnotateDocuments(script.value(), templ.value(), derived.layout,
                                                text.toStdU16String(), {}, nullptr);
           if (run.ok()) {
             preview->showDocuments({run->documents.Document(0)}, QStringLiteral("PMOUTPUT.pm6"));
           }
         }
         preview->resize(900, 700);
         auto* view = preview->findChild<glossa::PageView*>(QStringLiteral("pageView"));
         view->setZoom(1.5);
         const QPointF at = view->cellRect(0, 4).center();
         QMouseEvent click(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(view, &click);
         return preview;
       }},
      {"print.png",
       [&] {
         secondary = std::make_unique<QPrintDialog>(&printer, &window);
         return secondary.get();
       }},
  };

  int status = 0;
  std::size_t next = 0;
  std::function<void()> takeNext = [&] {
    if (next == shots.size()) {
      QApplication::exit(status);
      return;
    }
    const Shot& shot = shots[next++];
    QWidget* shown = shot.open();
    shown->show();
    QTimer::singleShot(500, [&, shown, file = shot.file] {
      const QString path = out.filePath(QString::fromLatin1(file));
      if (shown->grab().save(path)) {
        std::printf("%s\n", qPrintable(path));
      } else {
        status = 1;
      }
      if (shown == splash || qobject_cast<QMenu*>(shown)) shown->close();
      takeNext();
    });
  };
  QTimer::singleShot(0, takeNext);
  return QApplication::exec();
}

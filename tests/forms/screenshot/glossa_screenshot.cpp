// Draws the windows into PNG files for a person to look at: the splash
// window, the main window (with a short Chinese text in the box and the
// progress bar part way), its File menu, the settings dialog, the folder
// chooser, the help window, the About window, the preview of the text's
// document (zoomed, a cell clicked), the print dialog, the page design
// dialog with each cell style and the known characters' list, in the
// language of the locale (app/window_program.h); and the corrections of a
// reading. glossa_screenshot OUT_DIR writes OUT_DIR/splash.png, main.png,
// menu.png, settings.png, chooser.png, help.png, about.png, preview.png,
// print.png, design-plain.png, design-tian.png, design-mi.png,
// design-refused.png (每行字数 99, refused under the preview) and known.png;
// marks.png (the preview with the doubtful readings of a script marked for
// 觉, 处, 落 and 少 underlined), readings.png (the readings menu of one of
// them), scope.png (the words its 以后都这样读 offers) and words.png (the word
// list dialog). The windows run in the program's own folder, so face.gif, the
// settings file and the help document are found there.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/window_program.h"
#include "base/file_io.h"
#include "base/gbk_codec.h"
#include "engine/glossa_engine.h"
#include "forms/about_window.h"
#include "forms/folder_chooser.h"
#include "forms/help_window.h"
#include "forms/known_characters_dialog.h"
#include "forms/main_window.h"
#include "forms/page_design_dialog.h"
#include "forms/preview_window.h"
#include "forms/readings_menu.h"
#include "forms/settings_dialog.h"
#include "forms/splash_window.h"
#include "forms/word_list_dialog.h"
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
  // The page design dialog on the named design `design`, with the cells
  // `cells` and 四线三格 as `lines`; its preview follows the choice.
  const auto designDialog = [&](const QString& design, const QString& cells, bool lines) {
    auto dialog = std::make_unique<glossa::PageDesignDialog>(state, &window);
    auto* list = dialog->findChild<QComboBox*>(QStringLiteral("designList"));
    for (int i = 0; i < list->count(); ++i) {
      if (!list->itemText(i).startsWith(design)) continue;
      list->setCurrentIndex(i);
      emit list->activated(i);
    }
    auto* cellList = dialog->findChild<QComboBox*>(QStringLiteral("cellStyleList"));
    cellList->setCurrentIndex(cellList->findData(cells));
    dialog->findChild<QCheckBox*>(QStringLiteral("pinyinLinesCheckBox"))->setChecked(lines);
    secondary = std::move(dialog);
    return secondary.get();
  };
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
             preview->showDocuments(std::vector<std::string>{run->documents.Document(0)},
                                    QStringLiteral("PMOUTPUT.pm6"), QStringLiteral("PMOUTPUT"));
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
      {"marks.png",
       [&]() -> QWidget* {
         secondary.reset();
         auto* preview = window.findChild<glossa::PreviewWindow*>(QStringLiteral("previewWindow"));
         auto bytes = glossa::ReadFileBytes(state.scriptPath);
         auto templ = glossa::LoadTemplate(state.templatePath, glossa::SpliceLayout());
         if (!bytes.ok() || !templ.ok()) return preview;
         // The shipped script with four defaults marked doubtful.
         std::u16string text = glossa::gbk::Decode(bytes.value());
         for (const auto& [from, to] : std::vector<std::pair<std::u16string, std::u16string>>{
                  {u"\r\n觉\r\njué\r\n", u"\r\n觉\r\njué ? jiào\r\n"},
                  {u"\r\n处\r\nchù\r\n", u"\r\n处\r\nchù ? chǔ\r\n"},
                  {u"\r\n落\r\nluò\r\n", u"\r\n落\r\nluò ? là lào\r\n"},
                  {u"\r\n少\r\nshǎo\r\n", u"\r\n少\r\nshǎo ? shào\r\n"}}) {
           if (const auto at = text.find(from); at != std::u16string::npos)
             text.replace(at, from.size(), to);
         }
         const glossa::Script script = glossa::Script::FromText(text);
         const glossa::pm6::DerivedLayout derived = glossa::pm6::DeriveLayout(templ.value());
         auto run = glossa::AnnotateDocuments(
             script, templ.value(), derived.layout,
             u"春眠不觉晓，处处闻啼鸟。\n夜来风雨声，花落知多少。\n他们还没有到，一觉睡到天亮。",
             {}, nullptr);
         if (!run.ok()) return preview;
         preview->showDocuments(std::vector<std::string>{run->documents.Document(0)},
                                QStringLiteral("PMOUTPUT.pm6"), QStringLiteral("PMOUTPUT"));
         preview->markReadings(
             glossa::DoubtsByDocument(run->report.doubts, {run->documents.placed(0)}),
             {run->documents.placed(0)});
         preview->setOtherReadings(
             [script](char16_t c) { return glossa::KnownReadings(script, c); });
         preview->resize(900, 500);
         preview->findChild<glossa::PageView*>(QStringLiteral("pageView"))->setZoom(1.5);
         return preview;
       }},
      {"readings.png",
       [&]() -> QWidget* {
         auto* preview = window.findChild<glossa::PreviewWindow*>(QStringLiteral("previewWindow"));
         auto* view = preview->findChild<glossa::PageView*>(QStringLiteral("pageView"));
         const std::vector<std::size_t> marked = view->markedCells(0);
         const QPointF at = view->cellRect(0, marked.empty() ? 3 : marked.front()).center();
         QMouseEvent click(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(view, &click);
         auto* menu = preview->findChild<glossa::ReadingsMenu*>(QStringLiteral("readingsMenu"));
         if (!menu) return preview;
         // The first reading's scope, opened as a user pointing at it would.
         menu->setActiveAction(menu->actions().front());
         return menu;
       }},
      {"scope.png",
       [&]() -> QWidget* {
         // The scope of the first reading, and the words of 以后都这样读.
         auto* preview = window.findChild<glossa::PreviewWindow*>(QStringLiteral("previewWindow"));
         auto* menu = preview->findChild<glossa::ReadingsMenu*>(QStringLiteral("readingsMenu"));
         QMenu* scope = menu ? menu->actions().front()->menu() : nullptr;
         if (!scope) return preview;
         menu->hide();
         scope->popup(QPoint(200, 200));
         QMenu* words = scope->findChild<QMenu*>(QStringLiteral("everywhereMenu"));
         words->popup(QPoint(200 + scope->sizeHint().width(), 220));
         return words;
       }},
      {"words.png",
       [&]() -> QWidget* {
         const std::filesystem::path list =
             std::filesystem::temp_directory_path() / "glossa-screenshot-words.txt";
         (void)glossa::WriteFileAtomically(
             list, "# 我的更正\n银行 yín háng\n还 hái\n一觉 yí jiào\n行 xíng\n");
         auto dialog = std::make_unique<glossa::WordListDialog>(list, &window);
         secondary = std::move(dialog);
         return secondary.get();
       }},
      {"print.png",
       [&] {
         secondary = std::make_unique<QPrintDialog>(&printer, &window);
         return secondary.get();
       }},
      {"design-plain.png",
       [&] { return designDialog(QStringLiteral("标准"), QStringLiteral("plain"), false); }},
      {"design-tian.png",
       [&] { return designDialog(QStringLiteral("二年级"), QStringLiteral("田字格"), true); }},
      {"design-mi.png",
       [&] { return designDialog(QStringLiteral("一年级"), QStringLiteral("米字格"), false); }},
      {"design-refused.png",
       [&] {
         // Too many characters a row: the refusal under the preview.
         QWidget* dialog = designDialog(QStringLiteral("二年级"), QStringLiteral("田字格"), true);
         auto* columns = dialog->findChild<QLineEdit*>(QStringLiteral("columnsEdit"));
         columns->setText(QStringLiteral("99"));
         emit columns->textEdited(columns->text());
         return dialog;
       }},
      {"known.png",
       [&] {
         secondary = std::make_unique<glossa::KnownCharactersDialog>(state, &window);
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

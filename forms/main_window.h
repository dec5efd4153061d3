// The main window: the text box, the progress bar, the picture panel, the
// toolbar, the product link and the menu bar. Every command is one QAction,
// shared by its menu item and its toolbar button, whose slot runs to its end
// inside the event that triggered it: open a text file, Save As, settings,
// exit, the font of the text box, annotate, help, About, the product page,
// and the text box's pop-up menu (select all, copy, cut, paste).
//
// The window is resizable; the text box grows with it. It opens where it was
// last closed, at that size and maximised or not, within the screens as they
// are now (centred at the layout's default size the first time), and
// remembers its place, the font of the box and the folder of the last text
// opened (state/window_memory.h).
//
// No work is lost without a question: Exit, the close box, Open and a drop
// ask before they throw away a text that was typed or changed since it was
// last opened, annotated or saved (Save As, 保存文本); Save As and 保存文本
// ask before they replace a file (取消 goes back to the file dialog), and
// Save As saves the document of what the box shows.
//
// The window's title is the program's full title (mainWindowTitle()) while
// the box holds a typed text; once a text file is opened, or the box is
// saved (Save As, 保存文本), it names that file: "静夜思.txt — Glossa"
// (Save As: the first document written). It keeps that name while the text
// is edited, until another file is opened or the box saved elsewhere.
// 保存文本 writes the box as a UTF-8 text file (atomically; .txt added to a
// name without an extension; asked before a file is replaced).
//
// Its controls and actions carry object names, by which tests find them: the
// text box "textEdit", the progress bar "progressBar", the toolbar "toolBar",
// the picture panel "picturePanel" with its picture "pictureLabel", the
// product link "productLink", the pop-up menu "popupMenu", the menus
// "fileMenu" and "helpMenu", and the actions "openAction", "saveAsAction",
// "saveTextAction", "settingsAction", "pageDesignAction", "exitAction",
// "fontAction", "annotateAction", "helpAction", "aboutAction",
// "selectAllAction", "copyAction", "cutAction", "pasteAction".
#pragma once

#include <QAction>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QString>
#include <QToolBar>
#include <string>

#include "engine/annotate.h"
#include "forms/preview_window.h"
#include "forms/reading_corrections.h"
#include "job/job.h"
#include "platform/qt/common_dialog.h"
#include "platform/qt/rich_text_box.h"
#include "pm6/derived_layout.h"
#include "state/app_state.h"

namespace glossa {

// The window caption: system, edition, version and target program.
QString mainWindowTitle();

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `state`: the application state as the start-up set it, which the
  // commands read and the settings change. The window plays face.gif (of the
  // program's folder, else of the data folders) in its picture panel (a
  // missing picture leaves the panel empty) and stands centred on the screen.
  explicit MainWindow(AppState& state, QWidget* parent = nullptr);

  // The File menu, for commands that other parts of the window add.
  QMenu* fileMenu() const { return fileMenu_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Asks before a text would be lost; remembers the window's place.
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void openFile();
  void openDroppedFile(const QString& path);
  void saveAs();
  void saveText();
  void openSettings();
  void openPageDesign();
  void chooseFont();
  void annotate();
  void showHelp();
  void showAbout();
  void openProductPage();
  void selectAll();
  void copy();
  void cut();
  void paste();
  // Any mouse button released over the text box; the right one opens the
  // pop-up menu.
  void textEditMouseReleased(int button);

 private:
  QAction* createAction(const char* name, const QString& caption,
                        const QList<QKeySequence>& shortcuts = {});
  void createActions();
  void createMenus();
  void createToolBar();
  void createControls();
  void startPicture();
  // The remembered font, folder and place; false when no place was kept
  // (the window then has its default or its remembered size only).
  bool restoreMemory();
  void rememberFont();

  // Loads `path` into the box after asking, when the box holds a text that
  // would be lost; reports a file that cannot be opened.
  void openPath(const QString& path);
  // Names `path` as the file of the box's text, in the title too.
  void showTextFile(const QString& path);
  // PMOUTPUT.pm6 in the save folder (in the root folder when the save folder
  // is empty: no settings file was found).
  QString documentPath() const;
  // True when the box holds a text that was never opened, annotated or
  // saved as it stands now.
  bool holdsUnsavedText() const;
  // Runs the job of `text` with the progress bar, by the settings of the
  // state (script, template, marks, rows), writing its documents as the
  // series whose first is `document` (none when empty); on success the
  // documents become the last run's and the preview shows them. Reports a
  // failure and returns false.
  // With `markedUp`, the documents are filled from it as it is (a reading
  // corrected), and the box's text is still the run's.
  bool runJob(const QString& text, const QString& document, job::JobReport* out,
              const std::u16string* markedUp = nullptr);
  void correctReading(const ReadingCorrection& correction);
  void undoCorrection();
  // True when the last run's documents are of the text the box holds.
  bool runIsCurrent() const;
  // Annotates the box (writing nothing) when it holds a text the last run
  // was not of, so that what is exported or printed is what the box shows.
  // False when that run failed (it said why).
  bool makeRunCurrent();
  // The closing lines of a run: how many characters reached the documents,
  // then what did not.
  QString runSummary(const AnnotateReport& report) const;

  AppState& state_;
  // The pop-up commands act on the text box only once a mouse button has
  // been released over it.
  bool textEditClicked_ = false;
  // The documents of the last run that succeeded, for Save As; none before.
  DocumentSeries documents_;
  QString documentText_;     // the text of the box that documents_ were made from
  std::u16string markedUp_;  // the marked-up text that documents_ were filled from
  QString runDocument_;      // where documents_ were written; empty: kept in memory
  std::unique_ptr<ReadingCorrections> corrections_;
  // Why the last run could not keep its compiled script in the cache folder.
  std::optional<CacheRefusal> cacheRefusal_;
  // Why the last run's template had no rows that could be read.
  pm6::RowsUnknown rowsUnknown_ = pm6::RowsUnknown::kKnown;
  QString keptText_;    // the text of the box when it was last opened, annotated or saved
  QString lastFolder_;  // the folder of the last text opened
  // The file the box's text was opened from or last saved to; empty for a
  // typed text.
  QString textFile_;
  CommonDialog commonDialog_;
  // The pages of the last document written; its export and print commands
  // stand in the File menu.
  PreviewWindow* preview_ = nullptr;

  RichTextBox* textEdit_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QFrame* picturePanel_ = nullptr;
  QLabel* pictureLabel_ = nullptr;
  QLabel* productLink_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* popupMenu_ = nullptr;

  QAction* openAct_ = nullptr;
  QAction* saveAsAct_ = nullptr;
  QAction* saveTextAct_ = nullptr;
  QAction* settingsAct_ = nullptr;
  QAction* pageDesignAct_ = nullptr;
  QAction* exitAct_ = nullptr;
  QAction* fontAct_ = nullptr;
  QAction* annotateAct_ = nullptr;
  QAction* helpAct_ = nullptr;
  QAction* aboutAct_ = nullptr;
  QAction* selectAllAct_ = nullptr;
  QAction* copyAct_ = nullptr;
  QAction* cutAct_ = nullptr;
  QAction* pasteAct_ = nullptr;
};

}  // namespace glossa

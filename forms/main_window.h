// The main window: the text box, the progress bar, the picture panel, the
// toolbar, the product link and the menu bar. Every command is one QAction,
// shared by its menu item and its toolbar button, whose slot runs to its end
// inside the event that triggered it: open a text file, Save As the last
// document, settings, exit, the font of the text box, annotate, help, About,
// the product page, and the text box's pop-up menu (select all, copy, cut,
// paste).
//
// Its controls and actions carry object names, by which tests find them: the
// text box "RTB", the progress bar "PB1", the toolbar "Tbar", the picture
// panel "Pic1" with its picture "Gif1", the product link "Lblsb", the pop-up
// menu "MenuPopout", the menus "MenuFile" and "MenuHelp", and the actions
// "MenuOpen", "MenuSave", "MenuSettings", "MenuExit", "MenuFSet",
// "MenuNotate", "Menuhlp", "MenuAbout", "MenuSelAll", "MenuCopy", "MenuCut",
// "MenuPaste".
#pragma once

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QString>
#include <QToolBar>
#include <filesystem>
#include <string>

#include "app/app_state.h"
#include "engine/annotate.h"
#include "forms/preview_window.h"
#include "platform/qt/common_dialog.h"
#include "platform/qt/rich_text_box.h"

namespace glossa {

// The product's home page, shown by the product link and opened by a click on
// it. The product has no home page of its own yet; this placeholder stands
// until it has.
inline constexpr char kProductAddress[] = "https://glossa.example.org/";

// The window caption: system, edition, version and target program.
QString mainWindowTitle();

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `state`: the application state as the start-up set it, which the
  // commands read and the settings change; `programFolder`: the program's
  // folder as the platform reports it (for the help window and the settings
  // dialog). The window plays appDir/face.gif in its picture panel (a missing
  // picture leaves the panel empty) and stands centred on the screen.
  MainWindow(AppState& state, QString programFolder, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void openFile();
  void saveAs();
  void openSettings();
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
                        const QKeySequence& shortcut = {});
  void createActions();
  void createMenus();
  void createToolBar();
  void createControls(QWidget* client);
  void startPicture();
  // Reads the script and the template, annotates `text` and writes the
  // document to `output`; on success the document is kept for Save As.
  Result<AnnotatedDocument> annotateFiles(const std::u16string& text,
                                          const std::filesystem::path& output, Progress& progress);

  AppState& state_;
  QString programFolder_;
  // The pop-up commands act on the text box only once a mouse button has
  // been released over it.
  bool textEditClicked_ = false;
  std::string document_;  // the document of the last run that succeeded, for Save As; empty before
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
  QMenu* popupMenu_ = nullptr;

  QAction* openAct_ = nullptr;
  QAction* saveAsAct_ = nullptr;
  QAction* settingsAct_ = nullptr;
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

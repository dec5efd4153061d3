// The main window Frmain: the text box RTB with its pop-up menu, the hidden
// RTB1, the progress bar PB1, the picture panel Pic1 with Gif1, the toolbar
// Tbar, the web link Lblsb and the menu bar. Every command is one QAction,
// shared by its menu item and its toolbar button, whose handler runs to its
// end inside the event that triggered it.
//
// Commands: Open, Save As, Settings, Exit, Font, Annotate, Help, About, the
// web link and the pop-up menu's select all, copy, cut and paste.
#pragma once

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMovie>
#include <QProgressBar>
#include <QString>
#include <QToolBar>
#include <filesystem>
#include <string>

#include "app/app_state.h"
#include "engine/annotate.h"
#include "platform/qt/common_dialog.h"
#include "platform/qt/rich_text_box.h"

namespace glossa {

// The product's home page, shown by Lblsb and opened by a click on it. The
// product has no home page of its own yet; this placeholder stands until it has.
inline constexpr char kProductAddress[] = "https://glossa.example.org/";

// The window caption: system, edition, version and target program.
QString MainWindowTitle();

class Frmain : public QMainWindow {
  Q_OBJECT

 public:
  // `program_folder`: the program's folder as the platform reports it (for
  // the help window and the settings dialog); `startup_script_path`: the
  // script the settings file names, or empty for the default.
  Frmain(ModParameter& state, QString program_folder, QString startup_script_path = {},
         QWidget* parent = nullptr);

  // The main-window load: PB1's minimum, ScriptPath, TemplatePath, and Gif1
  // playing AppDir/face.gif (a missing picture leaves the panel empty).
  void Load();

  // The commands, as their actions run them.
  void MenuOpenClick();
  void MenuSaveClick();
  void MenuSettingsClick();
  void MenuExitClick();
  void MenuFSetClick();
  void MenuNotateClick();
  void MenuhlpClick();
  void MenuAboutClick();
  void LblsbClick();
  void MenuSelAllClick();
  void MenuCopyClick();
  void MenuCutClick();
  void MenuPasteClick();
  // Mouse-button release over RTB with its button code.
  void RTBMouseUp(int button);
  // A toolbar button's key: "TbExit", "TbOpen", "TbSave", "TbNotate" or
  // "TbHelp" run their command; any other key does nothing.
  void TbarButtonClick(const QString& key);

  RichTextBox* RTB() const { return rtb_; }
  RichTextBox* RTB1() const { return rtb1_; }
  QProgressBar* PB1() const { return pb1_; }
  QToolBar* Tbar() const { return tbar_; }
  QFrame* Pic1() const { return pic1_; }
  QLabel* Gif1() const { return gif1_; }
  QLabel* Lblsb() const { return lblsb_; }
  QMenu* MenuPopout() const { return menu_popout_; }
  CommonDialog& CDlg() { return cdlg_; }
  // The toolbar's entry at `position` (from 1, separators counted), or null.
  QAction* TbarButton(int position) const;

  QAction* MenuOpen() const { return menu_open_; }
  QAction* MenuSave() const { return menu_save_; }
  QAction* MenuSettings() const { return menu_settings_; }
  QAction* MenuExit() const { return menu_exit_; }
  QAction* MenuFSet() const { return menu_fset_; }
  QAction* MenuNotate() const { return menu_notate_; }
  QAction* Menuhlp() const { return menuhlp_; }
  QAction* MenuAbout() const { return menu_about_; }
  QAction* MenuSelAll() const { return menu_sel_all_; }
  QAction* MenuCopy() const { return menu_copy_; }
  QAction* MenuCut() const { return menu_cut_; }
  QAction* MenuPaste() const { return menu_paste_; }

  const QString& ActiveBox() const { return active_box_; }
  // The document of the last run that succeeded; empty before the first.
  const std::string& Document() const { return document_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* NewAction(const char* name, int index, const QString& caption,
                     const QKeySequence& shortcut, void (Frmain::*handler)());
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateControls(QWidget* client);
  // Reads the script and the template, annotates `text` and writes the
  // document to `output`; on success the document is kept for Save As.
  Result<AnnotatedDocument> AnnotateFiles(const std::u16string& text,
                                          const std::filesystem::path& output, Progress& progress);

  ModParameter& state_;
  QString program_folder_;
  QString startup_script_path_;
  QString active_box_;
  std::string document_;
  CommonDialog cdlg_;

  RichTextBox* rtb_ = nullptr;
  RichTextBox* rtb1_ = nullptr;
  QProgressBar* pb1_ = nullptr;
  QToolBar* tbar_ = nullptr;
  QFrame* pic1_ = nullptr;
  QLabel* gif1_ = nullptr;
  QMovie* gif1_movie_ = nullptr;
  QLabel* lblsb_ = nullptr;
  QMenu* menu_popout_ = nullptr;

  QAction* menu_open_ = nullptr;
  QAction* menu_save_ = nullptr;
  QAction* menu_settings_ = nullptr;
  QAction* menu_exit_ = nullptr;
  QAction* menu_fset_ = nullptr;
  QAction* menu_notate_ = nullptr;
  QAction* menuhlp_ = nullptr;
  QAction* menu_about_ = nullptr;
  QAction* menu_sel_all_ = nullptr;
  QAction* menu_copy_ = nullptr;
  QAction* menu_cut_ = nullptr;
  QAction* menu_paste_ = nullptr;
};

}  // namespace glossa

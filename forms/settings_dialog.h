// The settings dialog Frmset: the replacement script (Text1, chosen by the
// file dialog behind Image1), the default save folder (Text2, chosen by the
// folder chooser behind Image2) and the two line-break marks (Text3, Text4).
// Loading reads the settings file; OK (Command1) writes all five lines, gives
// the values to the application state and closes; the close box closes
// without writing or applying anything. The folder chooser's own OK sets
// SaveDir at once, whatever the dialog does afterwards.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>

#include "app/app_state.h"
#include "platform/qt/common_dialog.h"

namespace glossa {

class Frmset : public QDialog {
  Q_OBJECT

 public:
  // `app_folder`: the program's folder as the platform reports it; the
  // settings file is its data/sysset.dat.
  Frmset(ModParameter& state, QString app_folder, QWidget* parent = nullptr);

  // Loading: the boxes and the reserved line from the settings file. A file
  // that exists but cannot be read is reported, and the dialog keeps its
  // initial contents.
  void Load();

  // Image1: the script file by the open dialog; Cancel leaves Text1 as it is.
  void Image1Click();
  // Image2: the folder chooser, modal; its OK puts the folder into Text2.
  void Image2Click();
  // OK: writes the file, applies the values, closes. A file that cannot be
  // written is reported; the dialog then stays open and nothing is applied.
  void Command1Click();

  QLineEdit* Text1() const { return text1_; }
  QLineEdit* Text2() const { return text2_; }
  QLineEdit* Text3() const { return text3_; }
  QLineEdit* Text4() const { return text4_; }
  QToolButton* Image1() const { return image1_; }
  QToolButton* Image2() const { return image2_; }
  QPushButton* Command1() const { return command1_; }
  CommonDialog& CDlg() { return cdlg_; }

 private:
  ModParameter& state_;
  QString app_folder_;
  QString reserved_;  // line 1 of the file as read at loading
  QLineEdit* text1_;
  QLineEdit* text2_;
  QLineEdit* text3_;
  QLineEdit* text4_;
  QToolButton* image1_;
  QToolButton* image2_;
  QPushButton* command1_;
  CommonDialog cdlg_;
};

// Loads the settings dialog and shows it modally over `parent`; returns when
// it is closed.
void ShowSettingsDialog(QWidget* parent, ModParameter& state, const QString& app_folder);

}  // namespace glossa

// The settings dialog: the replacement script (box "Text1", chosen by the file
// dialog behind the folder picture "Image1"), the default save folder
// ("Text2", chosen by the folder chooser behind "Image2") and the two
// line-break marks ("Text3", "Text4"); the object names are what tests find
// them by. It opens with the settings file's values; OK ("Command1") writes
// all five lines, gives the values to the application state and closes; the
// close box closes without writing or applying anything. The folder chooser's
// own OK sets saveDir at once, whatever the dialog does afterwards.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>

#include "app/app_state.h"
#include "platform/qt/common_dialog.h"

namespace glossa {

class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // `appFolder`: the program's folder as the platform reports it; the
  // settings file is its data/sysset.dat. The boxes and the reserved line
  // come from that file; a file that exists but cannot be read is reported,
  // and the dialog keeps its initial contents.
  SettingsDialog(AppState& state, QString appFolder, QWidget* parent = nullptr);

 private slots:
  // The script file by the open dialog; Cancel leaves the box as it is.
  void chooseScript();
  // The folder chooser, modal; its OK puts the folder into the box.
  void chooseSaveFolder();
  // OK: writes the file, applies the values, closes. A file that cannot be
  // written is reported; the dialog then stays open and nothing is applied.
  void saveSettings();

 private:
  void loadSettings();

  AppState& state_;
  QString appFolder_;
  QString reserved_;  // line 1 of the file as read
  QLineEdit* scriptEdit_;
  QLineEdit* saveDirEdit_;
  QLineEdit* enterFlagEdit_;
  QLineEdit* lineFlagEdit_;
  QToolButton* chooseScriptButton_;
  QToolButton* chooseSaveFolderButton_;
  QPushButton* okButton_;
  CommonDialog commonDialog_;
};

}  // namespace glossa

// The settings dialog: the replacement script (a DataFileChooser: the list
// of shipped scripts "scriptList", the box "scriptEdit" with the setting, the
// folder picture "chooseScriptButton" that picks any file, the line
// "scriptFileLabel" that names the file in use), the template (another:
// "templateList", "templateEdit", "chooseTemplateButton",
// "templateFileLabel"), the default save folder ("saveFolderEdit", chosen by
// the folder chooser behind "chooseSaveFolderButton"), whether each line of
// the text starts a new row ("lineRowsCheckBox"), the two line-break marks
// ("rowMarkEdit", "rowEndMarkEdit"), the page design (the button
// "pageDesignButton" opens the page design dialog), pinyin only over the
// characters not known ("knownOnlyCheckBox", off by default, with the list
// behind "knownCharactersButton"), and where the settings file and the
// user's own copies of the data are ("locationsLabel"); the object names are
// what tests find them by. It opens with the values of the settings file in
// force; OK ("okButton") refuses a save folder that does not exist or in
// which no file can be made, else writes the settings file, gives the values to
// the application state and closes; 取消 ("cancelButton"), Esc and the close
// box close without writing or applying anything, the folder chosen in the
// folder chooser included.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>

#include "forms/data_file_chooser.h"
#include "state/app_state.h"
#include "state/settings_file.h"

namespace glossa {

class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // The boxes and the reserved line come from the settings file in force
  // (state/settings_file.h); a file that exists but cannot be read is reported,
  // and the dialog keeps its initial contents.
  explicit SettingsDialog(AppState& state, QWidget* parent = nullptr);

 private slots:
  // The folder chooser, modal, on the folder of the box (else the save
  // folder in use); its OK puts the folder into the box.
  void chooseSaveFolder();
  // OK: checks the save folder, writes the file, applies the values, closes.
  // A folder that does not exist or takes no new file, or a settings file
  // that cannot be written, is reported; the dialog then stays open and
  // nothing is applied.
  void saveSettings();
  // The page design dialog; what it keeps is in force at once.
  void openPageDesign();
  void openKnownCharacters();

 private:
  void loadSettings();

  AppState& state_;
  // The file's values as read, for those the dialog's boxes do not show
  // (line 1, the design and the tones), written back as they are.
  DialogSettings read_;
  DataFileChooser* scriptChooser_;
  DataFileChooser* templateChooser_;
  QLineEdit* saveDirEdit_;
  QCheckBox* lineRowsBox_;
  QLineEdit* enterFlagEdit_;
  QLineEdit* lineFlagEdit_;
  QCheckBox* knownOnlyBox_;
  QToolButton* chooseSaveFolderButton_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace glossa

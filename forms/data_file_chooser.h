// A chooser of one data file, for the settings dialog: a list of the shipped
// files by what they are for, with "其他文件..." for any file of the user's
// own; the setting as it is stored, in a box the user may also type into;
// a folder picture that picks a file with the file dialog; and a line that
// says which file the setting names on this machine (the user's edited copy
// or the shipped one, base/data_location.h).
//
// The setting is what the settings file stores: empty for the default (the
// first shipped file), a shipped file's bare name, or the path of any other
// file. The list follows the box and the box the list.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <span>

#include "base/data_location.h"
#include "platform/qt/common_dialog.h"
#include "state/shipped_files.h"

namespace glossa {

// A closed-folder picture that acts as a button, with the tooltip `tip`: the
// choosers' button that opens a file or folder dialog.
QToolButton* newFolderButton(const QString& tip, QWidget* parent);

class DataFileChooser : public QWidget {
  Q_OBJECT

 public:
  struct Names {
    const char* list;    // object name of the list
    const char* box;     // of the box with the setting
    const char* button;  // of the folder picture
    const char* found;   // of the line that names the file
  };

  // `shipped` lists the shipped files, the default first; `filter` is the
  // file dialog's ("description|pattern|..."). The lists and `locations`
  // must outlive the chooser.
  DataFileChooser(std::span<const ShippedFile> shipped, const DataLocations& locations,
                  QString filter, const Names& names, QWidget* parent = nullptr);

  QString setting() const { return box_->text(); }
  void setSetting(const QString& setting);

  // The file the setting names (the user's copy first).
  QString resolvedFile() const;

 private slots:
  void listChosen(int index);
  // The file dialog, on the folder of the file now named, that folder's
  // .dat files listed first; Cancel leaves the setting as it is.
  void pickFile();
  void settingEdited();

 private:
  int otherEntry() const { return static_cast<int>(shipped_.size()); }
  // The list entry and the found line for the box's setting.
  void showSetting();

  std::span<const ShippedFile> shipped_;
  const DataLocations& locations_;
  QString filter_;
  QComboBox* list_;
  QLineEdit* box_;
  QToolButton* button_;
  QLabel* found_;
  CommonDialog commonDialog_;
};

}  // namespace glossa

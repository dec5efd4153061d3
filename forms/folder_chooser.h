// The folder chooser FrmDir: a drive list Drive1, a directory list Dir1 and
// the OK button Command1. It opens on the process's current folder; OK makes
// the open folder of Dir1 the save folder at once (SaveDir) and hands it to
// whoever listens to FolderConfirmed; the close box changes nothing.
//
// On Linux the "drives" are the mounted file systems that can be listed.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>

#include "app/app_state.h"

namespace glossa {

// The directory list: one open folder, shown with the folders above it and
// the folders inside it (hidden ones left out). Double-clicking a folder, or
// Enter on it, makes it the open folder.
class DirList : public QTreeWidget {
  Q_OBJECT

 public:
  explicit DirList(QWidget* parent = nullptr);

  // The open folder with native separators; a root folder ends in the
  // separator, any other folder does not.
  QString Path() const { return path_; }

  // Makes `path` the open folder. Returns false and changes nothing when it
  // is not a folder whose entries can be listed.
  bool SetPath(const QString& path);

 private:
  void ItemActivated(QTreeWidgetItem* item);

  QString path_;
};

class FrmDir : public QDialog {
  Q_OBJECT

 public:
  FrmDir(ModParameter& state, QWidget* parent = nullptr);

  // Loading: lists the drives and opens the process's current folder (the
  // home folder when the current one cannot be opened).
  void Load();

  // Drive1 Change: opens the chosen drive's root folder; a drive that cannot
  // be opened is ignored (the list stays where it was).
  void Drive1Change(int index);
  // OK: SaveDir becomes the open folder, FolderConfirmed tells it, the
  // chooser closes.
  void Command1Click();

  QComboBox* Drive1() const { return drive1_; }
  DirList* Dir1() const { return dir1_; }
  QPushButton* Command1() const { return command1_; }

 signals:
  void FolderConfirmed(const QString& path);

 private:
  ModParameter& state_;
  QComboBox* drive1_;
  DirList* dir1_;
  QPushButton* command1_;
};

}  // namespace glossa

// The folder chooser: a drive list ("driveList"), a folder list
// ("folderList"), the OK button ("okButton") and 取消 ("cancelButton"); the
// object names are what tests find them by. It opens on the folder it is
// given (the current save folder); OK hands the highlighted folder of the
// list to whoever listens to folderChosen and closes; 取消, Esc and the close
// box change nothing. It sets no state of its own: the settings dialog
// applies the folder on its own OK.
//
// On Linux the "drives" are the mounted file systems that can be listed.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>

namespace glossa {

// The folder list: one open folder, shown with the folders above it and the
// folders inside it (hidden ones left out). Double-clicking a folder, or
// Enter on it, makes it the open folder; Enter goes no further (it does not
// press the chooser's OK).
class FolderList : public QTreeWidget {
  Q_OBJECT

 public:
  explicit FolderList(QWidget* parent = nullptr);

  // The open folder with native separators; a root folder ends in the
  // separator, any other folder does not.
  QString path() const { return path_; }

  // Makes `path` the open folder. Returns false and changes nothing when it
  // is not a folder whose entries can be listed.
  bool setPath(const QString& path);

  // The highlighted folder (the open one, a folder above it or one inside
  // it), written as path() is; the open folder when none is highlighted.
  QString highlightedPath() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private slots:
  void openItem(QTreeWidgetItem* item);

 private:
  QString path_;
};

class FolderChooser : public QDialog {
  Q_OBJECT

 public:
  // Lists the drives and opens `startFolder` (when it cannot be opened, the
  // process's current folder, then the home folder, then the root).
  explicit FolderChooser(const QString& startFolder, QWidget* parent = nullptr);

 signals:
  void folderChosen(const QString& path);

 private slots:
  // Opens the chosen drive's root folder; a drive that cannot be opened is
  // ignored (the list stays where it was).
  void openDrive(int index);
  // OK: folderChosen tells the highlighted folder, the chooser closes.
  void confirmFolder();

 private:
  void fillLists(const QString& startFolder);

  QComboBox* driveList_;
  FolderList* folderList_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace glossa

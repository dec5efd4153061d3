// The help window FrmHelp: the help document data/readme.rtf of the program's
// folder in the rich text box RTB1, with its formatting, and the close button
// Command1. It is not modal and has no parent, so the main window stays usable
// while it is open; there is at most one, and opening help again brings it to
// the front without loading the document again.
#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

#include "platform/qt/rich_text_box.h"

namespace glossa {

class FrmHelp : public QWidget {
  Q_OBJECT

 public:
  explicit FrmHelp(QString app_folder);

  // Loading: RTB1 shows the help document; a document that cannot be read
  // leaves a short note in the box that names it.
  void Load();
  // Close button: unloads the window.
  void Command1Click();

  // The help document of `app_folder`: its data/readme.rtf.
  static QString DocumentPath(const QString& app_folder);

  RichTextBox* RTB1() const { return rtb1_; }
  QPushButton* Command1() const { return command1_; }

 private:
  QString app_folder_;
  RichTextBox* rtb1_;
  QPushButton* command1_;
};

// Shows the help window of `app_folder`: created and loaded on the first call
// (and after it was closed), brought to the front otherwise. Returns it.
QWidget* ShowHelpWindow(const QString& app_folder);

}  // namespace glossa

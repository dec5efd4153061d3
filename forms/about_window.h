// The About window: the program's icon ("Pic1"), name ("Label1"), version
// "版本V1.8 " ("Label2"), ownership notice ("Label3"), an etched rule, a
// notice on lawful use ("Label5") and the OK button ("CmdYes"); the object
// names are what tests find them by. Shown modally (exec()): the main window
// waits until it is closed.
#pragma once

#include <QDialog>

namespace glossa {

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  // Centred on the screen of `parent` (the primary screen without one).
  explicit AboutWindow(QWidget* parent = nullptr);
};

}  // namespace glossa

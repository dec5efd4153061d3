// The About window: the program's icon ("iconLabel"), name ("nameLabel"),
// version "版本V1.8 " ("versionLabel"), ownership notice ("copyrightLabel"), an
// etched rule, a notice on lawful use ("noticeLabel") and the OK button
// ("okButton"); the object names are what tests find them by. Shown modally
// (exec()): the main window waits until it is closed.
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

// The About window FrmAbout: the program's icon (Pic1), name (Label1),
// version "版本V1.8 " (Label2), ownership notice (Label3), an etched rule, a
// notice on lawful use (Label5) and the OK button CmdYes. Modal: the main
// window waits until it is closed.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace glossa {

class FrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit FrmAbout(QWidget* parent = nullptr);

  // OK: unloads the window.
  void CmdYesClick();

  QLabel* Pic1() const { return pic1_; }
  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }
  QLabel* Label3() const { return label3_; }
  QLabel* Label5() const { return label5_; }
  QPushButton* CmdYes() const { return cmd_yes_; }

 private:
  QLabel* pic1_;
  QLabel* label1_;
  QLabel* label2_;
  QLabel* label3_;
  QLabel* label5_;
  QPushButton* cmd_yes_;
};

// Shows the About window modally over `parent`; returns when it is closed.
void ShowAboutWindow(QWidget* parent);

}  // namespace glossa

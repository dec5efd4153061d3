// The splash window Frmface: the first window of the process. Its load fixes
// AppDir, reads SaveDir (and a chosen script) from the settings file, warns
// when that file is missing and sizes itself to its picture; its timer Timer1
// opens the main window on the tenth tick of 100 ms and closes the splash.
#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "app/app_state.h"

namespace glossa {

class Frmain;

class Frmface : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTickMs = 100;
  static constexpr int kTicksToMainWindow = 10;

  // `program_folder`: the program's folder as the platform reports it.
  Frmface(ModParameter& state, QString program_folder, QWidget* parent = nullptr);

  // The splash load: size and picture, AppDir, the settings file (with the
  // start-up warning when it is missing), then Timer1 starts. The warning is
  // part of the load, so ticks count only once it has been closed.
  void Load();

  qint16 SplashTicks() const { return splash_ticks_; }
  QTimer* Timer1() { return &timer1_; }
  QLabel* Picture1() { return picture1_; }

 signals:
  // The main window has been loaded and shown; the splash is closing.
  void MainWindowOpened(glossa::Frmain* window);

 private:
  void Timer1Timer();

  ModParameter& state_;
  QString program_folder_;
  QString startup_script_path_;
  QLabel* picture1_;
  QTimer timer1_;
  qint16 splash_ticks_ = 0;
};

}  // namespace glossa

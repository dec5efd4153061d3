// The splash window: the first window of the process, frameless, showing the
// splash picture ("pictureLabel"). Its timer ("timer", a tick every 100 ms,
// running from the window's creation) opens the main window on the tenth
// tick and closes the splash, which then deletes itself.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include "state/app_state.h"

namespace glossa {

class MainWindow;

class SplashWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTickMs = 100;
  static constexpr int kTicksToMainWindow = 10;

  // `state` goes to the main window it opens; the splash itself only shows
  // its picture, centred on the screen.
  explicit SplashWindow(AppState& state, QWidget* parent = nullptr);

 signals:
  // The main window has been created and shown; the splash is closing.
  void mainWindowOpened(glossa::MainWindow* window);

 private slots:
  void tick();

 private:
  AppState& state_;
  QTimer* timer_;
  int ticks_ = 0;
};

}  // namespace glossa

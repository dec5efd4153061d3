/*
 * Shows a picture for about a second, then opens the main window. The constructor starts timer_,
 * and tick counts its timeouts: ticks 1 to 9 return at once, and the tenth, at 10 × 100 ms, opens
 * the window and closes this one.
 */
#include "forms/splash_window.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "forms/main_window.h"
#include "platform/qt/window_placement.h"

namespace glossa {
namespace {

// The thin margin around the picture, in pixels.
constexpr int kPictureMargin = 2;

}  // namespace

SplashWindow::SplashWindow(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      state_(state),
      timer_(new QTimer(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("pictureLabel"));
  picture->setPixmap(QPixmap(QStringLiteral(":/pictures/splash.jpg")));
  // The window is the picture at its own size and the margin.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kPictureMargin, kPictureMargin, kPictureMargin, kPictureMargin);
  layout->addWidget(picture);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  centreOnScreen(this);

  timer_->setObjectName(QStringLiteral("timer"));
  timer_->setInterval(kTickMs);
  connect(timer_, &QTimer::timeout, this, &SplashWindow::tick);
  timer_->start();
}

void SplashWindow::tick() {
  ++ticks_;
  if (ticks_ != kTicksToMainWindow) return;
  timer_->stop();
  // The new window has no parent, so it outlives the splash; it deletes itself when closed.
  auto* window = new MainWindow(state_);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  // The signal goes out before close, while the splash still exists.
  emit mainWindowOpened(window);
  close();
}

}  // namespace glossa

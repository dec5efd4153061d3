#include "forms/splash_window.h"

#include <QLabel>
#include <QPixmap>

#include "forms/main_window.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_placement.h"

namespace glossa {
namespace {

// The picture in twips: 4560 by 3435, 30 from the top and left, in a window
// 50 larger each way.
constexpr int kPictureWidth = 4560;
constexpr int kPictureHeight = 3435;
constexpr int kPictureMargin = 30;
constexpr int kWindowExtra = 50;

}  // namespace

SplashWindow::SplashWindow(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      state_(state),
      timer_(new QTimer(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(twipsSize(this, kPictureWidth + kWindowExtra, kPictureHeight + kWindowExtra));
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("pictureLabel"));
  picture->setScaledContents(true);
  picture->setPixmap(QPixmap(QStringLiteral(":/pictures/splash.jpg")));
  picture->setGeometry(
      twipsRect(this, kPictureMargin, kPictureMargin, kPictureWidth, kPictureHeight));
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
  auto* window = new MainWindow(state_);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  emit mainWindowOpened(window);
  close();
}

}  // namespace glossa

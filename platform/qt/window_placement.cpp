#include "platform/qt/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace glossa {

void centreOnScreen(QWidget* window) {
  const QWidget* parent = window->parentWidget();
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  window->move(screen->availableGeometry().center() - window->rect().center());
}

QPoint placeBeside(const QRect& anchor, const QSize& size, const QRect& screen) {
  constexpr int kGap = 8;  // pixels between the two frames
  const int right = anchor.right() + 1 + kGap;
  const int left = anchor.left() - kGap - size.width();
  int x;
  if (right + size.width() <= screen.right() + 1) {
    x = right;
  } else if (left >= screen.left()) {
    x = left;
  } else {
    const bool moreRoomRight = screen.right() - anchor.right() >= anchor.left() - screen.left();
    x = moreRoomRight ? right : left;
  }
  // A window larger than the screen keeps its top-left corner on it.
  x = std::max(std::min(x, screen.right() + 1 - size.width()), screen.left());
  const int y = std::max(std::min(anchor.top(), screen.bottom() + 1 - size.height()), screen.top());
  return QPoint(x, y);
}

}  // namespace glossa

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

QRect placeBeside(const QRect& anchor, const QSize& size, const QRect& screen, int narrowestWidth) {
  constexpr int kGap = 8;  // pixels between the two frames
  const int roomRight = screen.right() - anchor.right() - kGap;
  const int roomLeft = anchor.left() - screen.left() - kGap;
  int width = size.width();
  bool right = true;
  if (roomRight < width) {
    right = roomLeft < width ? roomRight >= roomLeft : false;
    if (roomLeft < width && roomRight < width) {
      width = std::max(std::min(std::max(roomRight, roomLeft), width), narrowestWidth);
    }
  }
  int x = right ? anchor.right() + 1 + kGap : anchor.left() - kGap - width;
  // A window larger than the screen keeps its top-left corner on it.
  x = std::max(std::min(x, screen.right() + 1 - width), screen.left());
  const int y = std::max(std::min(anchor.top(), screen.bottom() + 1 - size.height()), screen.top());
  return QRect(x, y, width, size.height());
}

}  // namespace glossa

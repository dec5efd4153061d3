/*
 * Works out window positions in screen pixels. One function moves the window itself to the middle
 * of the available area; the other only calculates and returns both frames for the caller to
 * apply. When space is short it gives up width, never height.
 */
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

SideBySide placeBeside(const QRect& anchor, const QSize& size, const QRect& screen,
                       int narrowestWidth) {
  constexpr int kGap = 8;  // pixels between the two frames
  SideBySide placed{anchor, {}};
  QRect& moved = placed.anchor;
  const int roomRight = screen.right() - anchor.right() - kGap;
  const int roomLeft = anchor.left() - screen.left() - kGap;
  int width = size.width();
  bool right = true;
  if (roomRight < width) {
    right = roomLeft < width ? roomRight >= roomLeft : false;
    const int room = std::max(roomRight, roomLeft);
    if (room < width) {
      // Capped at the window's own width, so that a narrower window is not widened.
      const int narrowest = std::min(narrowestWidth, width);
      // The room the screen leaves beside the anchor at one of its edges.
      const int freed = screen.width() - anchor.width() - kGap;
      if (room >= narrowest) {
        width = room;
      } else if (freed >= narrowest) {
        width = std::min(width, freed);
        // With 292 pixels free on both sides, 592 freed and a width of 500, the anchor moves 208
        // to the left.
        const int shift = width - room;
        moved.translate(right ? -shift : shift, 0);
      } else {
        width = narrowest;
      }
    }
  }
  int x = right ? moved.right() + 1 + kGap : moved.left() - kGap - width;
  // The left edge is applied last, so it wins when the window is wider than the screen.
  x = std::max(std::min(x, screen.right() + 1 - width), screen.left());
  const int y = std::max(std::min(moved.top(), screen.bottom() + 1 - size.height()), screen.top());
  placed.window = QRect(x, y, width, size.height());
  return placed;
}

}  // namespace glossa

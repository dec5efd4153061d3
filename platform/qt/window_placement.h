// Where a window opens: centred on the screen of its parent window, or on the
// primary screen when it has none; or beside another window. Call them once
// the window has its size.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace glossa {

void centreOnScreen(QWidget* window);

// Two frames side by side: the anchor's (moved or where it was) and the
// window's placed beside it.
struct SideBySide {
  QRect anchor;
  QRect window;
};

// Where a window of `size` (its frame included) stands beside the window
// whose frame is `anchor`, on a screen whose available area is `screen`, so
// that neither covers the other: to the anchor's right where the screen has
// room for it, else to its left, else on the side with more room, narrowed
// to that room where it is at least `narrowestWidth`. Where neither side has
// that much, the anchor moves along the screen, away from the side with
// more room, until the window stands there as wide as it is or as the
// screen leaves it. Only a screen too narrow for the anchor and the
// narrowest window together leaves them over each other: the window then
// stands `narrowestWidth` wide (or as wide as it is) at the screen's edge on
// the side with more room. Level with the anchor's top, as far as the screen
// allows; a window larger than the screen keeps its top-left corner on it.
SideBySide placeBeside(const QRect& anchor, const QSize& size, const QRect& screen,
                       int narrowestWidth);

}  // namespace glossa

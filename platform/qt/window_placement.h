// Where a window opens: centred on the screen of its parent window, or on the
// primary screen when it has none; or beside another window. Call them once
// the window has its size.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace glossa {

void centreOnScreen(QWidget* window);

// Where a window of `size` (its frame included) stands beside the window
// whose frame is `anchor`, on a screen whose available area is `screen`: to
// the anchor's right where the screen has room for it, else to its left,
// else on the side with more room, narrowed to that room but not below
// `narrowestWidth`, and moved onto the screen as far as it takes (over the
// anchor). Level with the anchor's top, as far as the screen allows.
QRect placeBeside(const QRect& anchor, const QSize& size, const QRect& screen, int narrowestWidth);

}  // namespace glossa

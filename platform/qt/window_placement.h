// Where a window opens: centred on the screen of its parent window, or on the
// primary screen when it has none. Call it once the window has its size.
#pragma once

class QWidget;

namespace glossa {

void centreOnScreen(QWidget* window);

}  // namespace glossa

// Sizes and places given in twips (1440 to the inch) in pixels of a screen of
// the given logical resolution: 15 twips a pixel at 96 dpi.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace glossa {

inline constexpr int kTwipsPerInch = 1440;

int twipsToPixels(int twips, double dotsPerInch);

// Converted at the logical resolution of the screen `widget` stands on.
QRect twipsRect(const QWidget* widget, int left, int top, int width, int height);
QSize twipsSize(const QWidget* widget, int width, int height);

}  // namespace glossa

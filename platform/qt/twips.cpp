/*
 * Scales twips to whole pixels, horizontal values by the widget's horizontal dpi and vertical ones
 * by its vertical dpi.
 */
#include "platform/qt/twips.h"

#include <QWidget>
#include <cmath>

namespace glossa {

int twipsToPixels(int twips, double dotsPerInch) {
  // The product is a double, so it cannot overflow int; halves round away from zero.
  return static_cast<int>(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

QRect twipsRect(const QWidget* widget, int left, int top, int width, int height) {
  const double x = widget->logicalDpiX();
  const double y = widget->logicalDpiY();
  return QRect(twipsToPixels(left, x), twipsToPixels(top, y), twipsToPixels(width, x),
               twipsToPixels(height, y));
}

QSize twipsSize(const QWidget* widget, int width, int height) {
  return QSize(twipsToPixels(width, widget->logicalDpiX()),
               twipsToPixels(height, widget->logicalDpiY()));
}

}  // namespace glossa

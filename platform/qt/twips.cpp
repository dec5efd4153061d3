#include "platform/qt/twips.h"

#include <QWidget>
#include <cmath>

namespace glossa {

int TwipsToPixels(int twips, double dots_per_inch) {
  return static_cast<int>(std::lround(twips * dots_per_inch / kTwipsPerInch));
}

QRect TwipsRect(const QWidget* widget, int left, int top, int width, int height) {
  const double x = widget->logicalDpiX();
  const double y = widget->logicalDpiY();
  return QRect(TwipsToPixels(left, x), TwipsToPixels(top, y), TwipsToPixels(width, x),
               TwipsToPixels(height, y));
}

QSize TwipsSize(const QWidget* widget, int width, int height) {
  return QSize(TwipsToPixels(width, widget->logicalDpiX()),
               TwipsToPixels(height, widget->logicalDpiY()));
}

}  // namespace glossa

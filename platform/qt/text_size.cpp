/*
 * Multiplies the advance of one sample glyph, and for Chinese also the font's line spacing, by the
 * counts asked for, adding no margins.
 */
#include "platform/qt/text_size.h"

#include <QFontMetrics>
#include <QWidget>

namespace glossa {

int latinTextWidth(const QWidget* widget, int characters) {
  return widget->fontMetrics().horizontalAdvance(QLatin1Char('x')) * characters;
}

QSize chineseTextSize(const QWidget* widget, int columns, int lines) {
  const QFontMetrics metrics = widget->fontMetrics();
  return QSize(metrics.horizontalAdvance(QChar(u'字')) * columns, metrics.lineSpacing() * lines);
}

}  // namespace glossa

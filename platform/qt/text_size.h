// Sizes of controls given in text of the widget's own font, so that they
// follow the font and the screen: characters across and lines down.
#pragma once

#include <QSize>

class QWidget;

namespace glossa {

// The width of `characters` Latin letters ("x") of `widget`'s font: for
// boxes that hold paths and names.
int latinTextWidth(const QWidget* widget, int characters);

// `columns` Chinese characters ("字") across and `lines` lines down of
// `widget`'s font: for boxes that hold Chinese text.
QSize chineseTextSize(const QWidget* widget, int columns, int lines);

}  // namespace glossa

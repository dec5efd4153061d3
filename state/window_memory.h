// What the main window remembers from one run to the next: its place and
// size (QWidget::saveGeometry), the font of its text box and the folder of
// the last text opened. It lives in the user's config folder
// (base/data_location.h) as glossa.ini, apart from the settings file, whose
// five-line format stays as it is. With no config folder nothing is
// remembered. Qt Core only.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include "base/data_location.h"

namespace glossa {

struct WindowMemory {
  QByteArray geometry;  // QWidget::saveGeometry(); empty: none kept
  QSize size;           // the size alone, as files from before geometry kept it; invalid: none
  QString fontName;     // empty: the box's default font
  double fontSize = 0;  // points; 0 with an empty fontName
  bool fontBold = false;
  bool fontItalic = false;
  QString lastFolder;  // empty: none yet
};

// The memory file: user_config/glossa.ini, or empty without a config folder.
QString windowMemoryFile(const DataLocations& locations);

// What was remembered; the defaults when nothing was, or when the file
// cannot be read. Values that make no sense (a size below 1, a font size
// outside 1..500) are dropped. A file that keeps a geometry gives no size.
WindowMemory loadWindowMemory(const DataLocations& locations);

// Remembers `memory`, creating the config folder when needed. A file that
// cannot be written leaves nothing remembered and loses no work, so it is not
// reported: returns false.
bool saveWindowMemory(const DataLocations& locations, const WindowMemory& memory);

}  // namespace glossa

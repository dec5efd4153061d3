/*
 * Keeps the main window's state in an INI file through QSettings. Loading and saving both take the
 * path from windowMemoryFile and stop early when it is empty. They share the same key names, so a
 * key changed in one must change in the other. Saving merges into the existing file: an empty
 * geometry, font name or folder leaves the earlier run's value in place.
 */
#include "state/window_memory.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "platform/qt/fs_path.h"

namespace glossa {
namespace {

constexpr double kLargestFont = 500;

}  // namespace

QString windowMemoryFile(const DataLocations& locations) {
  if (locations.user_config.empty()) return {};
  return fromFsPath(locations.user_config / "glossa.ini");
}

WindowMemory loadWindowMemory(const DataLocations& locations) {
  WindowMemory memory;
  const QString file = windowMemoryFile(locations);
  if (file.isEmpty() || !QFileInfo(file).isFile()) return memory;
  QSettings ini(file, QSettings::IniFormat);
  memory.geometry = ini.value(QStringLiteral("window/geometry")).toByteArray();
  const QSize size = ini.value(QStringLiteral("window/size")).toSize();
  if (memory.geometry.isEmpty() && size.width() > 0 && size.height() > 0) memory.size = size;
  const QString fontName = ini.value(QStringLiteral("font/name")).toString();
  const double fontSize = ini.value(QStringLiteral("font/size")).toDouble();
  // The font is taken whole or not at all: a missing or non-numeric size reads as 0, fails the
  // range, and drops the name, bold and italic with it.
  if (!fontName.isEmpty() && fontSize >= 1 && fontSize <= kLargestFont) {
    memory.fontName = fontName;
    memory.fontSize = fontSize;
    memory.fontBold = ini.value(QStringLiteral("font/bold")).toBool();
    memory.fontItalic = ini.value(QStringLiteral("font/italic")).toBool();
  }
  memory.lastFolder = ini.value(QStringLiteral("files/lastFolder")).toString();
  return memory;
}

bool saveWindowMemory(const DataLocations& locations, const WindowMemory& memory) {
  const QString file = windowMemoryFile(locations);
  // mkpath also succeeds when the folder already exists.
  if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).path())) return false;
  QSettings ini(file, QSettings::IniFormat);
  if (!memory.geometry.isEmpty()) {
    ini.setValue(QStringLiteral("window/geometry"), memory.geometry);
    ini.remove(QStringLiteral("window/size"));  // the geometry holds it
  } else if (memory.size.isValid()) {
    ini.setValue(QStringLiteral("window/size"), memory.size);
  }
  if (!memory.fontName.isEmpty()) {
    ini.setValue(QStringLiteral("font/name"), memory.fontName);
    ini.setValue(QStringLiteral("font/size"), memory.fontSize);
    ini.setValue(QStringLiteral("font/bold"), memory.fontBold);
    ini.setValue(QStringLiteral("font/italic"), memory.fontItalic);
  }
  if (!memory.lastFolder.isEmpty()) {
    ini.setValue(QStringLiteral("files/lastFolder"), memory.lastFolder);
  }
  // setValue only changes QSettings' memory; sync writes the file, so a failed write shows in
  // status() only after it.
  ini.sync();
  return ini.status() == QSettings::NoError;
}

}  // namespace glossa

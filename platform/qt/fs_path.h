// A path of the windows (a QString) as a path of the engine. Header-only and
// Qt Core only, so that the settings logic, which has no windows, shares it.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

namespace glossa {

inline std::filesystem::path ToFsPath(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.toStdWString());
#else
  // The file system's own encoding of names, as QFile uses it.
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace glossa

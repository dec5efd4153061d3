// Paths between the windows (QString) and the engine (std::filesystem). Header-only and
// Qt Core only, so that the settings logic, which has no windows, shares it.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

namespace glossa {

inline std::filesystem::path toFsPath(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.toStdWString());
#else
  // The file system's own encoding of names, as QFile uses it.
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// A path of the engine as a path of the windows.
inline QString fromFsPath(const std::filesystem::path& path) {
#ifdef _WIN32
  return QString::fromStdWString(path.wstring());
#else
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

}  // namespace glossa

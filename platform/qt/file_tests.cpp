#include "platform/qt/file_tests.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace glossa {

QString ProgramFolder() { return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()); }

bool IsOrdinaryFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile() && !info.isHidden();
}

std::filesystem::path ToFsPath(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.toStdWString());
#else
  // The file system's own encoding of names, as QFile uses it.
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString FromU16(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace glossa

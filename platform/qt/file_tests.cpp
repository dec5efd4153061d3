#include "platform/qt/file_tests.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace glossa {

QString programFolder() { return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()); }

bool isOrdinaryFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile() && !info.isHidden();
}

bool canCreateFilesIn(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return false;
  // A hidden name no other file has; the file goes when the probe does.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".glossa-probe-XXXXXX")));
  return probe.open();
}

}  // namespace glossa

/*
 * Answers where the program runs from and whether a path names a visible file; a link to a missing
 * file counts as missing.
 */
#include "platform/qt/file_tests.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace glossa {

QString programFolder() { return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()); }

bool isOrdinaryFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile() && !info.isHidden();
}

}  // namespace glossa

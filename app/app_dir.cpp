/*
 * Drops one trailing slash or backslash from a folder name longer than one character.
 */
#include "app/app_dir.h"

namespace glossa {

QString AppDirFromProgramFolder(const QString& program_folder) {
  if (program_folder.size() > 1 &&
      (program_folder.endsWith(u'/') || program_folder.endsWith(u'\\'))) {
    return program_folder.chopped(1);
  }
  return program_folder;
}

}  // namespace glossa

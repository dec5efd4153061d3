// The application folder AppDir from the program's folder as the platform
// reports it: one trailing separator is removed, unless that would leave
// nothing (the root "/" stays "/"; "C:\" becomes "C:").
#pragma once

#include <QString>

namespace glossa {

QString AppDirFromProgramFolder(const QString& program_folder);

}  // namespace glossa

// File tests and paths between Qt and the engine.
#pragma once

#include <QString>
#include <string>

#include "platform/qt/fs_path.h"

namespace glossa {

// The folder of the program file as the platform reports it, with native
// separators (a root folder keeps its separator).
QString programFolder();

// True for an existing ordinary file that is not hidden; a folder, a missing
// file or a hidden one counts as missing.
bool isOrdinaryFile(const QString& path);

// True when a new file can be made in the folder `folder` now: a file is
// created there and removed again, since permissions alone do not tell (a
// folder of a read-only or pseudo file system, or any folder for root).
bool canCreateFilesIn(const QString& folder);

}  // namespace glossa

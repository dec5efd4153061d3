// File tests and paths between Qt and the engine.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace glossa {

// The folder of the program file as the platform reports it, with native
// separators (a root folder keeps its separator).
QString ProgramFolder();

// True for an existing ordinary file that is not hidden; a folder, a missing
// file or a hidden one counts as missing.
bool IsOrdinaryFile(const QString& path);

// A path of the engine from a path of the windows, and the reverse.
std::filesystem::path ToFsPath(const QString& path);
QString FromU16(const std::u16string& text);

}  // namespace glossa

// The start-up of the window program, before its first window opens: the
// application folder from the program's folder, where the data and the
// user's files are, the save folder and a chosen script from the settings
// file, and the paths of the script and the template. Plain logic over
// QString and files, with no windows.
#pragma once

#include <QString>
#include <filesystem>

#include "base/data_location.h"
#include "base/status.h"
#include "state/app_state.h"

namespace glossa {

// The start-up warning when the settings file is missing or unusable; a line
// naming the file and what is wrong with it, and one naming the save folder
// in force, follow it. The source text of its translation (UTF-8).
inline constexpr char kStartupWarning[] =
    QT_TRANSLATE_NOOP("glossa::StartUp", "系统已损坏，请和软件供应商联系！");

// The application folder from the program's folder as the platform reports
// it: one trailing separator is removed, unless that would leave nothing (the
// root "/" stays "/"; "C:\" becomes "C:").
QString appDirFromProgramFolder(const QString& programFolder);

// The data locations of the program in `programFolder`, with the user's
// folders from the environment (base/data_location.h).
DataLocations programDataLocations(const QString& programFolder);

// The save folder an empty setting stands for: the program's folder as the
// platform reports it when the program keeps its files beside itself, else
// the user's documents folder (the home folder when there is none).
std::filesystem::path defaultSaveFolder(const DataLocations& data, const QString& programFolder);

// Sets up `state` for the program in `programFolder` (the program's folder as
// the platform reports it) whose data `data` gives: appDir from the folder;
// saveDir as the settings file in force gives it (readStartupSettings), the
// user's home folder without a usable file; scriptPath the script the file
// names, or else RUBETA.DAT; templatePath the template it names, or else
// RUBETA.PRO (both found the user's copy first); the two line-break marks,
// flow, the design, the known option and the tones as the file has them
// (empty, off and tone marks without it). Returns false when
// there is no usable settings file: the start-up warning is then due, and
// `problem`, when given, is set to why (readStartupSettings' problem, naming
// the file).
[[nodiscard]] bool startUp(AppState& state, const QString& programFolder, const DataLocations& data,
                           Status* problem = nullptr);

// The start-up warning's text for the settings problem `problem` that startUp
// gave: what is wrong with which file, and the save folder `state` uses now.
QString startupWarningText(const Status& problem, const AppState& state);

}  // namespace glossa

// The start-up of the window program, before its first window opens: the
// application folder from the program's folder, the save folder and a chosen
// script from the settings file, and the default paths of the script and the
// template. Plain logic over QString and files, with no windows.
#pragma once

#include <QString>

#include "app/app_state.h"

namespace glossa {

// The warning the start-up gives when the settings file is missing or
// unusable.
inline constexpr char16_t kStartupWarning[] = u"系统已损坏，请和软件供应赏联系！";

// The application folder from the program's folder as the platform reports
// it: one trailing separator is removed, unless that would leave nothing (the
// root "/" stays "/"; "C:\" becomes "C:").
QString appDirFromProgramFolder(const QString& programFolder);

// Sets up `state` for the program in `programFolder` (the program's folder as
// the platform reports it): appDir from it; saveDir as the settings file of
// appDir gives it (readStartupSettings), empty without a usable file;
// scriptPath the script the file names, or else appDir/data/RUBETA.DAT;
// templatePath appDir/data/RUBETA.PRO. The two line-break marks stay empty.
// Returns false when there is no usable settings file: the start-up warning
// is then due.
[[nodiscard]] bool startUp(AppState& state, const QString& programFolder);

}  // namespace glossa

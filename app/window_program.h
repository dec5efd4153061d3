// The start of the window program, between main()'s QApplication and its
// event loop.
#pragma once

#include <QString>

#include "forms/splash_window.h"
#include "state/app_state.h"

namespace glossa {

// Sets up `state` for the program in `programFolder` (startUp, with the data
// locations of that folder and the user's), gives the start-up warning when
// the settings file is missing (a message box, naming the file, that must be
// closed before anything goes on), then shows the splash window, whose
// timer opens the main window. `state` must outlive every window. Returns the
// splash window, which deletes itself when it closes.
SplashWindow* startWindowProgram(AppState& state, const QString& programFolder);

}  // namespace glossa

#include "app/window_program.h"

#include "platform/qt/message_box.h"
#include "state/startup.h"

namespace glossa {

SplashWindow* startWindowProgram(AppState& state, const QString& programFolder) {
  Status problem;
  if (!startUp(state, programFolder, programDataLocations(programFolder), &problem)) {
    showMessage(nullptr, startupWarningText(problem, state), MessageIcon::kWarning);
  }
  auto* splash = new SplashWindow(state);
  splash->show();
  return splash;
}

}  // namespace glossa

#include "app/window_program.h"

#include "app/startup.h"
#include "platform/qt/message_box.h"

namespace glossa {

SplashWindow* startWindowProgram(AppState& state, const QString& programFolder) {
  if (!startUp(state, programFolder)) {
    showMessage(nullptr, QString::fromUtf16(kStartupWarning), MessageIcon::kWarning);
  }
  auto* splash = new SplashWindow(state, programFolder);
  splash->show();
  return splash;
}

}  // namespace glossa

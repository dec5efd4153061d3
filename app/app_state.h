// The application state: six texts that live from process start to process
// end. The start-up (app/startup.h) sets appDir, saveDir, scriptPath and
// templatePath; the settings dialog sets scriptPath, saveDir, enterFlag and
// lineFlag, the folder chooser saveDir. main() owns the one instance and hands
// it to the windows by reference.
#pragma once

#include <QString>

namespace glossa {

struct AppState {
  QString appDir;        // the program's folder, without a trailing separator
  QString scriptPath;    // the replacement script
  QString templatePath;  // the template document
  QString saveDir;       // the folder of PMOUTPUT.pm6
  QString enterFlag;     // line-break control mark of the settings (stored only)
  QString lineFlag;      // auxiliary line-break mark of the settings (stored only)
};

}  // namespace glossa

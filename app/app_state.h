// The application state: six texts that live from process start to process
// end, empty at start. The start-up sets AppDir and SaveDir, the main window's
// load sets ScriptPath and TemplatePath, the settings dialog sets ScriptPath,
// SaveDir, EnterFlag and LineFlag. main() owns the one instance and hands it
// to the windows by reference.
#pragma once

#include <QString>

namespace glossa {

struct ModParameter {
  QString AppDir;        // the program's folder, without a trailing separator
  QString ScriptPath;    // the replacement script
  QString TemplatePath;  // the template document
  QString SaveDir;       // the folder of PMOUTPUT.pm6
  QString EnterFlag;     // line-break control mark of the settings (stored only)
  QString LineFlag;      // auxiliary line-break mark of the settings (stored only)
};

}  // namespace glossa

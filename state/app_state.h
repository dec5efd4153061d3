// The application state: the texts that live from process start to process
// end. The start-up (state/startup.h) sets appDir, data, defaultSaveDir,
// saveDir, scriptPath, templatePath, the marks and flow from the settings
// file; the settings dialog sets them again. main() owns the one instance and hands it
// to the windows by reference.
#pragma once

#include <QString>

#include "base/data_location.h"

namespace glossa {

struct AppState {
  QString appDir;          // the program's folder, without a trailing separator
  DataLocations data;      // the shipped data, the user's copies and config folder
  QString defaultSaveDir;  // the save folder an empty setting stands for
  QString scriptPath;      // the replacement script
  QString templatePath;    // the template document
  QString saveDir;         // the folder of PMOUTPUT.pm6
  QString enterFlag;       // line-break control mark: starts a new row, not placed
  QString lineFlag;        // auxiliary line-break mark: placed, then a new row
  bool flow = false;       // the text runs on: its line breaks start no new row
};

}  // namespace glossa

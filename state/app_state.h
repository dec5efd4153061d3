// The application state: the paths and texts that live from process start
// to process end. Paths are the engine's (std::filesystem::path); a window
// turns one into a QString only where a widget shows it (platform/qt/fs_path.h). The start-up
// (state/startup.h) sets appDir, data, defaultSaveDir, saveDir, scriptPath, templatePath, the
// marks, flow, the design, the known option and the tones from the settings file; the settings
// dialog sets them again. main() owns the one instance and hands it to the windows by reference.
#pragma once

#include <QString>
#include <filesystem>

#include "base/data_location.h"
#include "render/pinyin_marks.h"

namespace glossa {

struct AppState {
  std::filesystem::path appDir;          // the program's folder, without a trailing separator
  DataLocations data;                    // the shipped data, the user's copies and config folder
  std::filesystem::path defaultSaveDir;  // the save folder an empty setting stands for
  std::filesystem::path scriptPath;      // the replacement script
  std::filesystem::path templatePath;    // the template document
  std::filesystem::path saveDir;         // the folder of PMOUTPUT.pm6
  QString enterFlag;                     // line-break control mark: starts a new row, not placed
  QString lineFlag;                      // auxiliary line-break mark: placed, then a new row
  bool flow = false;                     // the text runs on: its line breaks start no new row
  // The page design in force (a design file, pm6/design_file.h): the runs
  // use its template in place of templatePath. Empty: none.
  std::filesystem::path designPath;
  bool knownOnly = false;  // pinyin only over the characters not in the user's known list
  render::ToneStyle tones = render::ToneStyle::kMarks;  // the preview's and the exports' tones
};

}  // namespace glossa

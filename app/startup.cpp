/*
 * Fills the application state from the program's folder. The data locations are worked out first
 * and handed to startUp, because the save folder, the settings, the script and the template are
 * all resolved from them. The warning text later reads the same locations back from the state.
 */
#include "app/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/settings_file.h"
#include "platform/qt/fs_path.h"

namespace glossa {

QString appDirFromProgramFolder(const QString& programFolder) {
  if (programFolder.size() > 1 && (programFolder.endsWith(u'/') || programFolder.endsWith(u'\\'))) {
    return programFolder.chopped(1);
  }
  return programFolder;
}

DataLocations programDataLocations(const QString& programFolder) {
  return FindDataLocations(toFsPath(programFolder), GLOSSA_SOURCE_DATA_DIR,
                           UserFoldersFromEnvironment());
}

std::filesystem::path defaultSaveFolder(const DataLocations& data, const QString& programFolder) {
  if (data.in_program_folder) return toFsPath(programFolder);
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The platform can name a Documents folder that does not exist, so it counts only when it is
  // there; otherwise the home folder is used.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
    return toFsPath(QDir::toNativeSeparators(documents));
  }
  return toFsPath(QDir::toNativeSeparators(QDir::homePath()));
}

bool startUp(AppState& state, const QString& programFolder, const DataLocations& data) {
  state.appDir = toFsPath(appDirFromProgramFolder(programFolder));
  state.data = data;
  state.defaultSaveDir = defaultSaveFolder(data, programFolder);
  const StartupSettings settings = readStartupSettings(settingsPlace(data), state.defaultSaveDir);
  // Without a usable settings file the save folder stays empty, not defaultSaveDir; the fields
  // below are taken from the settings either way.
  state.saveDir = settings.found ? settings.saveDir : std::filesystem::path();
  state.scriptPath = resolveScript(data, settings.scriptPath);
  state.templatePath = resolveTemplate(data, settings.templatePath);
  state.enterFlag = settings.enterFlag;
  state.lineFlag = settings.lineFlag;
  state.flow = settings.flow;
  return settings.found;
}

QString startupWarningText(const AppState& state) {
  // Reads state.data, so startUp must have run, even if it returned false.
  return QCoreApplication::translate("glossa::StartUp", kStartupWarning) +
         QCoreApplication::translate("glossa::StartUp", "\n设置文件缺失或无法读取：") +
         fromFsPath(settingsFileInForce(settingsPlace(state.data)));
}

}  // namespace glossa

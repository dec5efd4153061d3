/*
 * Fills the application state at process start from the program's folder and the settings file.
 * The data locations are found first and passed to startUp(), which reads the settings in force
 * and resolves them into paths. A false return means no usable file; the status it hands out then
 * goes to startupWarningText(), together with the state already filled, since the warning names
 * the save folder.
 */
#include "state/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/qt/fs_path.h"
#include "state/settings_file.h"

namespace glossa {

QString appDirFromProgramFolder(const QString& programFolder) {
  // The size test keeps a lone "/" whole: "/opt/x/" becomes "/opt/x", but "/" does not become
  // empty.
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
  // The documents folder may be reported without existing, so it counts only when it is there;
  // otherwise the home folder serves.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
    return toFsPath(QDir::toNativeSeparators(documents));
  }
  return toFsPath(QDir::toNativeSeparators(QDir::homePath()));
}

bool startUp(AppState& state, const QString& programFolder, const DataLocations& data,
             Status* problem) {
  state.appDir = toFsPath(appDirFromProgramFolder(programFolder));
  state.data = data;
  // Must precede the read, which puts this folder in place of an empty save setting.
  state.defaultSaveDir = defaultSaveFolder(data, programFolder);
  const StartupSettings settings = readStartupSettings(settingsPlace(data), state.defaultSaveDir);
  // Without a usable file the documents go to the home folder, which the
  // user can write, and never to a folder taken from a damaged file.
  state.saveDir = settings.found ? settings.saveDir : toFsPath(QDir::homePath());
  // Without a usable file the setting is empty, which resolves to the default script; the template
  // follows the same rule.
  state.scriptPath = resolveScript(data, settings.scriptPath);
  state.templatePath = resolveTemplate(data, settings.templatePath);
  state.enterFlag = settings.enterFlag;
  state.lineFlag = settings.lineFlag;
  state.flow = settings.flow;
  state.designPath = toFsPath(trimSetting(settings.designPath));
  state.knownOnly = settings.knownOnly;
  state.tones = settings.tones;
  if (problem != nullptr) *problem = settings.problem;
  return settings.found;
}

QString startupWarningText(const Status& problem, const AppState& state) {
  const QString file = fromFsPath(problem.path());
  QString what;
  switch (problem.code()) {
    case ErrorCode::kNotFound:
      what = QCoreApplication::translate("glossa::StartUp", "找不到设置文件：%1").arg(file);
      break;
    case ErrorCode::kInvalidData:
      what = QCoreApplication::translate("glossa::StartUp", "设置文件已损坏：%1").arg(file);
      break;
    default:
      what = QCoreApplication::translate("glossa::StartUp", "设置文件无法读取：%1").arg(file);
      break;
  }
  // Each arg() binds to its own translated piece before the joining, so a "%1" within the file's
  // path is not replaced by the save folder.
  return QCoreApplication::translate("glossa::StartUp", kStartupWarning) + u'\n' + what +
         QCoreApplication::translate("glossa::StartUp", "\n程序使用初始设置，文档保存在：%1")
             .arg(fromFsPath(state.saveDir));
}

}  // namespace glossa

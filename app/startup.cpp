#include "app/startup.h"

#include "app/settings_file.h"
#include "base/paths.h"

namespace glossa {
namespace {

QString appFile(const QString& appDir, std::initializer_list<std::u16string_view> parts) {
  return QString::fromStdU16String(JoinPath(appDir.toStdU16String(), parts));
}

}  // namespace

QString appDirFromProgramFolder(const QString& programFolder) {
  if (programFolder.size() > 1 && (programFolder.endsWith(u'/') || programFolder.endsWith(u'\\'))) {
    return programFolder.chopped(1);
  }
  return programFolder;
}

bool startUp(AppState& state, const QString& programFolder) {
  state.appDir = appDirFromProgramFolder(programFolder);
  const StartupSettings settings = readStartupSettings(state.appDir, programFolder);
  state.saveDir = settings.found ? settings.saveDir : QString();
  state.scriptPath = settings.scriptPath.isEmpty() ? appFile(state.appDir, {u"data", u"RUBETA.DAT"})
                                                   : settings.scriptPath;
  state.templatePath = appFile(state.appDir, {u"data", u"RUBETA.PRO"});
  return settings.found;
}

}  // namespace glossa

// The settings file as the start-up and the settings dialog read it, from any
// bytes: reading never fails on a file that is there, and what the dialog
// writes back reads as it was written (the values it trims stay trimmed).
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "app/settings_file.h"
#include "platform/qt/fs_path.h"

namespace {

bool Same(const glossa::DialogSettings& a, const glossa::DialogSettings& b) {
  return a.reserved == b.reserved && a.scriptPath == b.scriptPath && a.saveDir == b.saveDir &&
         a.enterFlag == b.enterFlag && a.lineFlag == b.lineFlag;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  QFile file(folder.filePath(QStringLiteral("sysset.dat")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
      static_cast<qint64>(size)) {
    std::abort();
  }
  file.close();

  const glossa::SettingsPlace place(glossa::toFsPath(folder.path()));
  (void)glossa::readStartupSettings(place, "/default");
  glossa::Result<glossa::DialogSettings> loaded = glossa::loadDialogSettings(place);
  if (!loaded.ok()) std::abort();
  const glossa::DialogSettings once =
      glossa::parseDialogSettings(glossa::dialogSettingsLines(loaded.value()));
  const glossa::DialogSettings twice =
      glossa::parseDialogSettings(glossa::dialogSettingsLines(once));
  if (!Same(once, twice)) std::abort();
  return 0;
}

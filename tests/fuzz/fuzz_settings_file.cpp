// The settings file as the start-up and the settings dialog read it, from any
// bytes: reading fails on a file that is there only when it is damaged, and
// then for the start-up and the dialog alike; no value taken holds a control
// character; and what the dialog writes back reads as it was written (the
// values it trims stay trimmed).
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "platform/qt/fs_path.h"
#include "state/settings_file.h"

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
  const glossa::StartupSettings start = glossa::readStartupSettings(place, "/default");
  if (start.found == !start.problem.ok()) std::abort();
  glossa::Result<glossa::DialogSettings> loaded = glossa::loadDialogSettings(place);
  if (!loaded.ok()) {
    // Only a damaged file, which the start-up does not take either.
    if (loaded.status().code() != glossa::ErrorCode::kInvalidData || start.found) std::abort();
    return 0;
  }
  // No value taken holds NUL or another control character but the tab.
  const QString saveDir = glossa::fromFsPath(start.saveDir);
  for (const QString* value :
       {&saveDir, &start.scriptPath, &start.enterFlag, &start.lineFlag, &start.templatePath}) {
    for (const QChar c : *value) {
      if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F) std::abort();
    }
  }
  const glossa::DialogSettings once =
      glossa::parseDialogSettings(glossa::dialogSettingsLines(loaded.value()));
  const glossa::DialogSettings twice =
      glossa::parseDialogSettings(glossa::dialogSettingsLines(once));
  if (!Same(once, twice)) std::abort();
  return 0;
}

/*
 * Chooses the translator for the windows, and fills the state before the splash window opens; a
 * failed start-up only adds a warning first.
 */
#include "app/window_program.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include "platform/qt/message_box.h"
#include "state/startup.h"

namespace glossa {

QList<QTranslator*> installTranslations(const QLocale& locale) {
  auto* own = new QTranslator(QCoreApplication::instance());
  if (own->load(locale, QStringLiteral("glossa"), QStringLiteral("_"),
                QStringLiteral(":/translations"))) {
    QCoreApplication::installTranslator(own);
    return {own};
  }
  // Its parent would otherwise keep the translator that loaded nothing until the application ends.
  delete own;
  auto* qt = new QTranslator(QCoreApplication::instance());
  if (qt->load(QStringLiteral("qtbase_zh_CN"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt);
    return {qt};
  }
  delete qt;
  return {};
}

SplashWindow* startWindowProgram(AppState& state, const QString& programFolder) {
  Status problem;
  if (!startUp(state, programFolder, programDataLocations(programFolder), &problem)) {
    // The text is translated as it is built, so translators must be installed before this call.
    showMessage(nullptr, startupWarningText(problem, state), MessageIcon::kWarning);
  }
  auto* splash = new SplashWindow(state);
  splash->show();
  return splash;
}

}  // namespace glossa

// The start of the window program, between main()'s QApplication and its
// event loop.
#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include "forms/splash_window.h"
#include "state/app_state.h"

namespace glossa {

// Installs the language of the windows for `locale` (QLocale::system() in
// the program). The windows' own texts are Chinese, the default; a locale
// for which the program carries a translation (English: glossa_en, among the
// resources under :/translations) gets it, and Qt's own buttons and dialogs
// stay in Qt's English. Every other locale keeps the Chinese and gets Qt's
// Chinese translations ("确定", the file and font dialogs) where Debian's
// qt6-translations-l10n installs them. Returns the translators installed,
// children of the application, for a caller that removes them again.
QList<QTranslator*> installTranslations(const QLocale& locale);

// Sets up `state` for the program in `programFolder` (startUp, with the data
// locations of that folder and the user's), gives the start-up warning when
// the settings file is missing (a message box, naming the file, that must be
// closed before anything goes on), then shows the splash window, whose
// timer opens the main window. `state` must outlive every window. Returns the
// splash window, which deletes itself when it closes.
SplashWindow* startWindowProgram(AppState& state, const QString& programFolder);

}  // namespace glossa

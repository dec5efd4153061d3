// The settings file data/sysset.dat: five GBK text lines, each a key, "=" and
// a value, written whole by the settings dialog and read at start-up.
//
//   1  a reserved line, kept as read and never interpreted
//   2  "dictpath="  the replacement script       (value from the 10th character)
//   3  "savepath="  the default save folder       (value from the 10th character)
//   4  "enterflag=" the line-break control mark   (value from the 11th character)
//   5  "lineflag="  the auxiliary line-break mark (value from the 10th character)
//
// Values are taken by position, not by key: a line shorter than its key gives
// the empty value. Lines are read up to CR LF, a lone CR or a lone LF (a file
// edited on Linux); every line written ends with CR LF. Everything here is plain logic over QString
// and files, with no windows, so that the start-up, the dialog and the tests share it.
#pragma once

#include <QString>
#include <vector>

#include "app/app_state.h"
#include "base/status.h"

namespace glossa {

// The settings file of the application folder `app_dir` (with or without a
// trailing separator): an ordinary file in `app_dir`/data whose name is
// "sysset.dat" regardless of case, so that "sysset.dat" and "Sysset.dat" reach
// the one file on a case-sensitive file system too. When several names match,
// "sysset.dat" itself wins, then the first in code-point order. When none
// exists, `app_dir`/data/sysset.dat.
QString SettingsFilePath(const QString& app_dir);

// What the start-up takes from the settings file.
struct StartupSettings {
  bool found = false;   // false: no usable file; SaveDir stays empty
  QString save_dir;     // the value for SaveDir when found
  QString script_path;  // non-empty: the value for ScriptPath instead of the default
};

// Reads the settings file of `app_dir`. Two forms are understood:
//  - the dialog's form, whose line 2 begins with "dictpath=": the save folder
//    is line 3 from its 10th character and the script path line 2 from its
//    10th character;
//  - the older form: the save folder is line 2 from its 10th character, and
//    no script path is read.
// The save folder then follows the start-up's value rules: a non-empty value
// loses one trailing separator; an empty value becomes `reported_app_folder`
// (the program's folder as the platform reports it, kept as it is). Emptiness
// is tested before the separator is removed, so a lone separator gives "".
// A missing file, one that cannot be read, or one of fewer than two lines
// gives found == false.
StartupSettings ReadStartupSettings(const QString& app_dir, const QString& reported_app_folder);

// The settings as the dialog holds them: the reserved line and the texts of
// its four boxes. The defaults are those of a dialog without a file.
struct DialogSettings {
  QString reserved;                             // line 1 as read; empty without a file
  QString script_path;                          // box of the replacement script
  QString save_dir;                             // box of the default save folder
  QString enter_flag;                           // box of the line-break control mark
  QString line_flag = QStringLiteral("Text4");  // box of the auxiliary mark
};

// The dialog's reading of the lines of a settings file: line 1 is the reserved
// line; each of lines 2 to 5 that is not empty sets its box to the line from
// its value position; an empty or missing line leaves the box at its default.
// A file in the older form (line 2 does not begin with "dictpath=") is read
// the way the start-up reads it: line 2 gives the save folder, the script box
// stays empty and line 3 is not read, so that OK turns it into the dialog's
// form without moving the save folder into the script path.
DialogSettings ParseDialogSettings(const std::vector<std::u16string>& lines);

// The five lines that the dialog's OK writes: the reserved line, "dictpath="
// and the trimmed script path, "savepath=" and the trimmed save folder,
// "enterflag=" and "lineflag=" with their marks exactly as typed. Trimming
// removes white space (blanks, tabs, the ideographic space) at both ends.
std::vector<std::u16string> DialogSettingsLines(const DialogSettings& settings);

// Reads the settings file of `app_folder` for the dialog. A missing file gives
// the defaults; a file that exists but cannot be read gives its error.
Result<DialogSettings> LoadDialogSettings(const QString& app_folder);

// Replaces the settings file of `app_folder` whole with DialogSettingsLines.
// On failure (no data folder, no permission, a character without a GBK form)
// the file is as it was.
Status SaveDialogSettings(const QString& app_folder, const DialogSettings& settings);

// Gives the dialog's values to the application state: ScriptPath the trimmed
// script path, SaveDir the trimmed save folder, EnterFlag and LineFlag the
// marks as typed. An empty script path gives the default script
// (AppDir/data/RUBETA.DAT) and an empty save folder `reported_app_folder`, the
// same meanings the next start gives the file just written.
void ApplyDialogSettings(const DialogSettings& settings, const QString& reported_app_folder,
                         ModParameter& state);

// The trimming of the script path and the save folder.
QString TrimSetting(const QString& text);

// The replacement script used when no other is set: `app_dir`/data/RUBETA.DAT.
QString DefaultScriptPath(const QString& app_dir);

}  // namespace glossa

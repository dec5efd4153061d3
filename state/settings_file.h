// The settings file sysset.dat: GBK text lines, each a key, "=" and a
// value, written whole by the settings dialog and read at start-up.
//
//   1  a reserved line, kept as read and never interpreted
//   2  "dictpath="  the replacement script       (value from the 10th character)
//   3  "savepath="  the default save folder       (value from the 10th character)
//   4  "enterflag=" the line-break control mark   (value from the 11th character)
//   5  "lineflag="  the auxiliary line-break mark (value from the 10th character)
//   6  "template="  the template document         (value from the 10th character)
//   7  "flow="      "1" when the text runs on, its line breaks starting no row
//                   (value from the 6th character)
//   8  "design="    the page design file in force, whose template the runs
//                   use in place of the template (value from the 8th character)
//   9  "known="     "1" when only the characters not in the user's known list
//                   get their pinyin (value from the 7th character)
//  10  "tones="     the tone style of the preview and the exports: "numbers"
//                   or "none"; anything else is tone marks (value from the 7th)
//
// The first five lines are those of the original five-line file, which a
// reader of five lines still reads; a file that ends after them has the
// defaults for lines 6 to 10 (the shipped template, one line a row, no
// design, every character with its pinyin, tone marks).
//
// Values are taken by position, not by key: a line shorter than its key gives
// the empty value. Lines are read up to CR LF, a lone CR or a lone LF (a file
// edited on Linux); every line written ends with CR LF. Everything here is plain logic over
// paths, QString and files, with no windows, so that the start-up, the dialog and the tests
// share it. Paths are std::filesystem::path; the settings' texts, as the file and the dialog's
// boxes hold them, are QString.
//
// The file lies in the settings folder (base/data_location.h): the program's
// own data folder when it can be written, else the user's config folder,
// where the shipped file is only the default that is read while the user has
// none of their own.
#pragma once

#include <QString>
#include <filesystem>
#include <vector>

#include "base/data_location.h"
#include "base/status.h"
#include "state/app_state.h"

namespace glossa {

// Where the settings file is read and written, and the folder of the default
// read while `folder` has none (the same folder when the program keeps its
// settings beside itself).
struct SettingsPlace {
  // One folder that is both (a program that keeps its settings beside itself).
  SettingsPlace(std::filesystem::path own) : folder(own), defaultFolder(std::move(own)) {}
  SettingsPlace(std::filesystem::path own, std::filesystem::path fallback)
      : folder(std::move(own)), defaultFolder(std::move(fallback)) {}
  std::filesystem::path folder;
  std::filesystem::path defaultFolder;
};

// The settings place of a program whose data `locations` gives.
SettingsPlace settingsPlace(const DataLocations& locations);

// The settings file of `folder` (with or without a trailing separator): an
// ordinary file in it whose name is "sysset.dat" regardless of case, so that
// "sysset.dat" and "Sysset.dat" reach the one file on a case-sensitive file
// system too. When several names match, "sysset.dat" itself wins, then the
// first in code-point order. When none exists, `folder`/sysset.dat.
std::filesystem::path settingsFilePath(const std::filesystem::path& folder);

// The file whose settings are in force: the place's own file when it exists,
// else the default's.
std::filesystem::path settingsFileInForce(const SettingsPlace& place);

// What the start-up takes from the settings file.
struct StartupSettings {
  bool found = false;             // false: no usable file; saveDir stays empty
  Status problem;                 // when not found, why, naming the file (FileRole::kSettings)
  std::filesystem::path saveDir;  // the value for AppState::saveDir when found
  QString scriptPath;             // the script setting as written; non-empty: it names the script
  QString enterFlag;              // the marks, lines 4 and 5 of the dialog's form
  QString lineFlag;
  QString templatePath;  // the template setting as written; non-empty: it names the template
  bool flow = false;
  QString designPath;  // the design setting as written; non-empty: it names the design file
  bool knownOnly = false;
  render::ToneStyle tones = render::ToneStyle::kMarks;
};

// Reads the settings file in force at `place`. Two forms are understood:
//  - the dialog's form, whose line 2 begins with "dictpath=": the save folder
//    is line 3 from its 10th character and the script path line 2 from its
//    10th character, and lines 4 to 10 give the marks, the template, the
//    flow, the design, the known option and the tones;
//  - the older form: the save folder is line 2 from its 10th character, and
//    no script path is read.
// The save folder then follows the start-up's value rules: a non-empty value
// loses one trailing separator; an empty value becomes `defaultSaveFolder`
// (AppState::defaultSaveDir, kept as it is). Emptiness is tested before the
// separator is removed, so a lone separator gives "". A missing file
// (kNotFound), one that cannot be read (its read error), one of fewer than
// two lines, and a damaged one give found == false and the problem
// (kInvalidData). A file is damaged when one of lines 2 to 7, whose values
// the start-up or the dialog reads, holds NUL or another control character
// but the tab: a file of random bytes is such a file, and none of its values
// is taken. (Lines 8 to 10 are checked the same way.)
StartupSettings readStartupSettings(const SettingsPlace& place,
                                    const std::filesystem::path& defaultSaveFolder);

// The settings as the dialog holds them: the reserved line and the texts of
// its four boxes. The defaults are those of a dialog without a file.
struct DialogSettings {
  QString reserved;                            // line 1 as read; empty without a file
  QString scriptPath;                          // box of the replacement script
  QString saveDir;                             // box of the default save folder
  QString enterFlag;                           // box of the line-break control mark
  QString lineFlag = QStringLiteral("Text4");  // box of the auxiliary mark
  QString templatePath;                        // box of the template
  bool flow = false;                           // line breaks start no new row
  QString designPath;                          // the page design file; empty: none
  bool knownOnly = false;                      // pinyin only over characters not known
  render::ToneStyle tones = render::ToneStyle::kMarks;
};

// The dialog's reading of the lines of a settings file: line 1 is the reserved
// line; each of lines 2 to 6 that is not empty sets its box to the line from
// its value position; an empty or missing line leaves the box at its default;
// line 7 sets flow when its value is "1"; line 8 gives the design, line 9
// sets knownOnly when its value is "1", line 10 gives the tones.
// A file in the older form (line 2 does not begin with "dictpath=") is read
// the way the start-up reads it: line 2 gives the save folder, the script box
// stays empty and line 3 is not read, so that OK turns it into the dialog's
// form without moving the save folder into the script path.
DialogSettings parseDialogSettings(const std::vector<std::u16string>& lines);

// The lines that the dialog's OK writes: the reserved line, "dictpath=" and
// the trimmed script path, "savepath=" and the trimmed save folder,
// "enterflag=" and "lineflag=" with their marks exactly as typed; then, when
// a template is set or the text runs on, "template=" and the trimmed template
// and "flow=" and "1" or nothing; then, when a design is set, the known
// option is on or the tones are not marks, "design=" and the trimmed design,
// "known=" and "1" or nothing, and "tones=" and "numbers", "none" or nothing
// (lines 6 and 7 are then written too, since values are taken by position).
// With the defaults the file keeps its five lines. Trimming removes white space (blanks, tabs, the
// ideographic space) at both ends.
std::vector<std::u16string> dialogSettingsLines(const DialogSettings& settings);

// Reads the settings file in force at `place` for the dialog. No file at all
// gives the defaults; a file that exists but cannot be read, or is damaged as
// readStartupSettings() says, gives its error.
Result<DialogSettings> loadDialogSettings(const SettingsPlace& place);

// Replaces the settings file of `place.folder` whole with
// dialogSettingsLines(), creating the folder first when it is not the
// default's (the user's config folder on a first save). On failure (no data
// folder, no permission, a character without a GBK form) the file is as it
// was.
Status saveDialogSettings(const SettingsPlace& place, const DialogSettings& settings);

// Gives the dialog's values to the application state: scriptPath the script
// the trimmed setting names (resolveScript), templatePath the template it
// names (resolveTemplate), saveDir the trimmed save folder, enterFlag and
// lineFlag the marks as typed, flow, designPath the trimmed design, knownOnly
// and the tones. An empty save folder gives
// state.defaultSaveDir, the same meaning the next start gives the file just
// written.
void applyDialogSettings(const DialogSettings& settings, AppState& state);

// The trimming of the script path and the save folder.
QString trimSetting(const QString& text);

// The script a setting names: empty is the default script RUBETA.DAT, a bare
// file name a file of the data folders (the user's copy first), anything else
// a path of its own (base/data_location.h).
std::filesystem::path resolveScript(const DataLocations& locations, const QString& setting);

// The template a setting names, as resolveScript names a script; empty is
// the default template RUBETA.PRO.
std::filesystem::path resolveTemplate(const DataLocations& locations, const QString& setting);

// The file names of the default script and template.
inline constexpr char16_t kDefaultScriptName[] = u"RUBETA.DAT";
inline constexpr char16_t kDefaultTemplateName[] = u"RUBETA.PRO";

}  // namespace glossa

/*
 * Finds, reads and writes the text file that holds the program's settings, and moves its values
 * into the application state. Values go by line number and column: SettingsLines splits the text
 * and ValueFrom cuts at a fixed position. The one key tested is that of the second line, which
 * tells a layout with a script path from one that has the save folder there. Start-up and the
 * dialog interpret the lines in separate functions, so a change of layout concerns both, and
 * DialogSettingsLines, which writes it.
 */
#include "app/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <string>

#include "base/paths.h"
#include "base/text_file.h"
#include "platform/qt/fs_path.h"

namespace glossa {
namespace {

constexpr char16_t kSettingsName[] = u"sysset.dat";
constexpr std::u16string_view kScriptKey = u"dictpath=";

// Value positions of lines 2 to 5, counted from 1: the key's length plus one.
constexpr int kScriptPosition = 10;
constexpr int kSavePosition = 10;
constexpr int kEnterPosition = 11;
constexpr int kLinePosition = 10;

bool IsSeparator(QChar c) {
#ifdef _WIN32
  return c == u'\\' || c == u'/';
#else
  return c == u'/';
#endif
}

// `folder` followed by the separator and `name`; a folder that already ends
// in a separator (a root folder) gets no second one.
QString JoinName(const QString& folder, const QString& name) {
  if (!folder.isEmpty() && IsSeparator(folder.back())) return folder + name;
  return folder + QChar(kPathSeparator) + name;
}

bool EqualsIgnoringAsciiCase(const QString& a, QStringView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

// The line from the 1-based `position` on; empty when the line is shorter.
QString ValueFrom(std::u16string_view line, int position) {
  const std::size_t start = static_cast<std::size_t>(position - 1);
  // For "dictpath=" alone, position 10 gives start 9, equal to the length, so the value is empty.
  if (line.size() <= start) return QString();
  const std::u16string_view value = line.substr(start);
  return QString::fromUtf16(value.data(), static_cast<qsizetype>(value.size()));
}

// The lines of a settings file. A line ends at CR LF, at a lone CR or, since
// the file is edited by hand on Linux too, at a lone LF; the last line may
// lack its end. The writer always ends lines with CR LF.
std::vector<std::u16string> SettingsLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = text.size();
    // Blank lines are kept as empty entries, because callers find values by line number.
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // For "a\r\nb" the end is 1 and start becomes 2, where the LF is; without skipping it a false
    // blank line would shift the later ones.
    if (end < text.size() && text[end] == u'\r' && start < text.size() && text[start] == u'\n') {
      ++start;
    }
  }
  return lines;
}

// The start-up's rules for a save folder read from the file.
QString StartupFolder(QString value, const QString& reported_app_folder) {
  if (value.isEmpty()) return reported_app_folder;
  if (IsSeparator(value.back())) value.chop(1);
  return value;
}

}  // namespace

QString SettingsFilePath(const QString& app_dir) {
  const QString data_dir = JoinName(app_dir, QStringLiteral("data"));
  const QString exact = JoinName(data_dir, QString::fromUtf16(kSettingsName));
  const QFileInfo exact_info(exact);
  if (exact_info.isFile() && !exact_info.isHidden()) return exact;

  // QDir::Files leaves out hidden and system files, which count as missing.
  QStringList matches;
  for (const QString& name : QDir(data_dir).entryList(QDir::Files, QDir::Unsorted)) {
    if (EqualsIgnoringAsciiCase(name, QStringView(kSettingsName))) matches.append(name);
  }
  // With no match the exact name is returned although no such file was found, which gives
  // SaveDialogSettings a path to write to.
  if (matches.isEmpty()) return exact;
  // The listing is unsorted, so taking the smallest name makes the choice among several spellings
  // repeatable; SYSSET.DAT comes before Sysset.dat.
  return JoinName(data_dir, *std::min_element(matches.begin(), matches.end()));
}

QString DefaultScriptPath(const QString& app_dir) {
  return JoinName(JoinName(app_dir, QStringLiteral("data")), QStringLiteral("RUBETA.DAT"));
}

StartupSettings ReadStartupSettings(const QString& app_dir, const QString& reported_app_folder) {
  StartupSettings settings;
  Result<std::u16string> text = ReadTextFile(ToFsPath(SettingsFilePath(app_dir)));
  // A file that cannot be read and one with fewer than two lines both return the settings as
  // constructed, without an error for the caller.
  if (!text.ok()) return settings;
  const std::vector<std::u16string> lines = SettingsLines(text.value());
  if (lines.size() < 2) return settings;

  settings.found = true;
  const std::u16string_view line2 = lines[1];
  if (line2.starts_with(kScriptKey)) {
    const QString save = lines.size() > 2 ? ValueFrom(lines[2], kSavePosition) : QString();
    settings.save_dir = StartupFolder(save, reported_app_folder);
    settings.script_path = ValueFrom(line2, kScriptPosition);
  } else {
    settings.save_dir = StartupFolder(ValueFrom(line2, kSavePosition), reported_app_folder);
  }
  return settings;
}

DialogSettings ParseDialogSettings(const std::vector<std::u16string>& lines) {
  DialogSettings settings;
  const auto line = [&lines](std::size_t index) -> std::u16string_view {
    return index < lines.size() ? std::u16string_view(lines[index]) : std::u16string_view();
  };
  settings.reserved = ValueFrom(line(0), 1);
  const bool dialog_form = line(1).starts_with(kScriptKey);
  const struct {
    std::size_t index;
    int position;
    QString* box;
  } boxes[] = {
      {1, kScriptPosition, dialog_form ? &settings.script_path : &settings.save_dir},
      {2, kSavePosition, dialog_form ? &settings.save_dir : nullptr},
      {3, kEnterPosition, &settings.enter_flag},
      {4, kLinePosition, &settings.line_flag},
  };
  for (const auto& b : boxes) {
    // An absent or empty line leaves its field as constructed, whereas a line with just its key,
    // such as "savepath=", sets the field to empty.
    if (b.box != nullptr && !line(b.index).empty()) *b.box = ValueFrom(line(b.index), b.position);
  }
  return settings;
}

QString TrimSetting(const QString& text) { return text.trimmed(); }

// Writes the layout with the script key in either case, so a file read in the other one changes
// form when saved. The paths are trimmed; the first line and the flags go out as they are held.
std::vector<std::u16string> DialogSettingsLines(const DialogSettings& settings) {
  return {
      settings.reserved.toStdU16String(),
      u"dictpath=" + TrimSetting(settings.script_path).toStdU16String(),
      u"savepath=" + TrimSetting(settings.save_dir).toStdU16String(),
      u"enterflag=" + settings.enter_flag.toStdU16String(),
      u"lineflag=" + settings.line_flag.toStdU16String(),
  };
}

Result<DialogSettings> LoadDialogSettings(const QString& app_folder) {
  Result<std::u16string> text = ReadTextFile(ToFsPath(SettingsFilePath(app_folder)));
  if (!text.ok()) {
    // A missing file counts as default settings; other read errors are passed on, unlike in
    // ReadStartupSettings.
    if (text.status().code() == ErrorCode::kNotFound) return DialogSettings();
    return text.status();
  }
  return ParseDialogSettings(SettingsLines(text.value()));
}

Status SaveDialogSettings(const QString& app_folder, const DialogSettings& settings) {
  return WriteTextFile(ToFsPath(SettingsFilePath(app_folder)), DialogSettingsLines(settings));
}

void ApplyDialogSettings(const DialogSettings& settings, const QString& reported_app_folder,
                         ModParameter& state) {
  const QString script = TrimSetting(settings.script_path);
  const QString save = TrimSetting(settings.save_dir);
  // Trimming comes first, so a path of blanks counts as empty and gets the default. Unlike in
  // StartupFolder, a trailing separator stays on the save folder.
  state.ScriptPath = script.isEmpty() ? DefaultScriptPath(state.AppDir) : script;
  state.SaveDir = save.isEmpty() ? reported_app_folder : save;
  state.EnterFlag = settings.enter_flag;
  state.LineFlag = settings.line_flag;
}

}  // namespace glossa

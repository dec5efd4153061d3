#include "state/settings_file.h"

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

// Value positions of lines 2 to 7, counted from 1: the key's length plus one.
constexpr int kScriptPosition = 10;
constexpr int kSavePosition = 10;
constexpr int kEnterPosition = 11;
constexpr int kLinePosition = 10;
constexpr int kTemplatePosition = 10;
constexpr int kFlowPosition = 6;
constexpr int kDesignPosition = 8;
constexpr int kKnownPosition = 7;
constexpr int kTonesPosition = 7;
constexpr char16_t kFlowOn[] = u"1";
// The lines of the dialog's form that are read; any after them are not.
constexpr std::size_t kLinesRead = 10;

// The tones as line 10 holds them: the names render::ParseToneStyle reads,
// and nothing for the default, tone marks.
std::u16string toneSetting(render::ToneStyle tones) {
  switch (tones) {
    case render::ToneStyle::kNumbers:
      return u"numbers";
    case render::ToneStyle::kNone:
      return u"none";
    case render::ToneStyle::kMarks:
      break;
  }
  return {};
}

render::ToneStyle tonesFromSetting(const QString& value) {
  render::ToneStyle tones = render::ToneStyle::kMarks;
  if (!render::ParseToneStyle(value.toStdString(), &tones)) return render::ToneStyle::kMarks;
  return tones;
}

bool isSeparator(QChar c) {
#ifdef _WIN32
  return c == u'\\' || c == u'/';
#else
  return c == u'/';
#endif
}

// `folder` followed by the separator and `name`; a folder that already ends
// in a separator (a root folder) gets no second one.
QString joinName(const QString& folder, const QString& name) {
  if (!folder.isEmpty() && isSeparator(folder.back())) return folder + name;
  return folder + QChar(kPathSeparator) + name;
}

bool equalsIgnoringAsciiCase(const QString& a, QStringView b) {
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
QString valueFrom(std::u16string_view line, int position) {
  const std::size_t start = static_cast<std::size_t>(position - 1);
  if (line.size() <= start) return QString();
  const std::u16string_view value = line.substr(start);
  return QString::fromUtf16(value.data(), static_cast<qsizetype>(value.size()));
}

// The lines of a settings file. A line ends at CR LF, at a lone CR or, since
// the file is edited by hand on Linux too, at a lone LF; the last line may
// lack its end. The writer always ends lines with CR LF.
std::vector<std::u16string> settingsLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (end < text.size() && text[end] == u'\r' && start < text.size() && text[start] == u'\n') {
      ++start;
    }
  }
  return lines;
}

// A character that no value of the file holds: NUL and the other control
// characters but the tab. A file of random bytes has them on every line; a
// value that held one would name a folder cut at it or a mark no one typed.
bool isControl(char16_t c) { return (c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F); }

// The first line, from 1, of those whose values are read (lines 2 to 7)
// that holds a control character; 0 when none does.
std::size_t firstDamagedLine(const std::vector<std::u16string>& lines) {
  for (std::size_t i = 1; i < std::min(lines.size(), kLinesRead); ++i) {
    if (std::any_of(lines[i].begin(), lines[i].end(), isControl)) return i + 1;
  }
  return 0;
}

// The lines of the settings file `file`; fails as ReadTextFile does, or with
// kInvalidData when a value holds a control character. Errors name the file
// as the settings file.
Result<std::vector<std::u16string>> readSettingsLines(const std::filesystem::path& file) {
  Result<std::u16string> text = ReadTextFile(file);
  if (!text.ok()) return text.status().As(FileRole::kSettings);
  std::vector<std::u16string> lines = settingsLines(text.value());
  if (const std::size_t line = firstDamagedLine(lines); line != 0) {
    return Status::InvalidData("line " + std::to_string(line) + " holds a control character")
        .About(FileRole::kSettings, file);
  }
  return lines;
}

// The start-up's rules for a save folder read from the file.
std::filesystem::path startupFolder(QString value, const std::filesystem::path& defaultSaveFolder) {
  if (value.isEmpty()) return defaultSaveFolder;
  if (isSeparator(value.back())) value.chop(1);
  return toFsPath(value);
}

}  // namespace

SettingsPlace settingsPlace(const DataLocations& locations) {
  return SettingsPlace(SettingsFolder(locations), locations.shipped);
}

std::filesystem::path settingsFilePath(const std::filesystem::path& folder) {
  const QString dataDir = fromFsPath(folder);
  const QString exact = joinName(dataDir, QString::fromUtf16(kSettingsName));
  const QFileInfo exactInfo(exact);
  if (exactInfo.isFile() && !exactInfo.isHidden()) return toFsPath(exact);

  // QDir::Files leaves out hidden and system files, which count as missing.
  QStringList matches;
  for (const QString& name : QDir(dataDir).entryList(QDir::Files, QDir::Unsorted)) {
    if (equalsIgnoringAsciiCase(name, QStringView(kSettingsName))) matches.append(name);
  }
  if (matches.isEmpty()) return toFsPath(exact);
  return toFsPath(joinName(dataDir, *std::min_element(matches.begin(), matches.end())));
}

std::filesystem::path settingsFileInForce(const SettingsPlace& place) {
  std::filesystem::path own = settingsFilePath(place.folder);
  if (place.defaultFolder == place.folder || QFileInfo(fromFsPath(own)).isFile()) return own;
  return settingsFilePath(place.defaultFolder);
}

std::filesystem::path resolveScript(const DataLocations& locations, const QString& setting) {
  return ResolveDataSetting(locations, toFsPath(trimSetting(setting)),
                            toFsPath(QString::fromUtf16(kDefaultScriptName)));
}

std::filesystem::path resolveTemplate(const DataLocations& locations, const QString& setting) {
  return ResolveDataSetting(locations, toFsPath(trimSetting(setting)),
                            toFsPath(QString::fromUtf16(kDefaultTemplateName)));
}

StartupSettings readStartupSettings(const SettingsPlace& place,
                                    const std::filesystem::path& defaultSaveFolder) {
  StartupSettings settings;
  const std::filesystem::path file = settingsFileInForce(place);
  Result<std::vector<std::u16string>> read = readSettingsLines(file);
  if (!read.ok()) {
    settings.problem = read.status();
    return settings;
  }
  const std::vector<std::u16string>& lines = read.value();
  if (lines.size() < 2) {
    settings.problem = Status::InvalidData("fewer than two lines").About(FileRole::kSettings, file);
    return settings;
  }

  settings.found = true;
  const std::u16string_view line2 = lines[1];
  if (line2.starts_with(kScriptKey)) {
    const QString save = lines.size() > 2 ? valueFrom(lines[2], kSavePosition) : QString();
    settings.saveDir = startupFolder(save, defaultSaveFolder);
    settings.scriptPath = valueFrom(line2, kScriptPosition);
    // The rest as the dialog reads it, so that what the dialog shows is what
    // is in force.
    const DialogSettings rest = parseDialogSettings(lines);
    settings.enterFlag = rest.enterFlag;
    settings.lineFlag = lines.size() > 4 ? rest.lineFlag : QString();
    settings.templatePath = rest.templatePath;
    settings.flow = rest.flow;
    settings.designPath = rest.designPath;
    settings.knownOnly = rest.knownOnly;
    settings.tones = rest.tones;
  } else {
    settings.saveDir = startupFolder(valueFrom(line2, kSavePosition), defaultSaveFolder);
  }
  return settings;
}

DialogSettings parseDialogSettings(const std::vector<std::u16string>& lines) {
  DialogSettings settings;
  const auto line = [&lines](std::size_t index) -> std::u16string_view {
    return index < lines.size() ? std::u16string_view(lines[index]) : std::u16string_view();
  };
  settings.reserved = valueFrom(line(0), 1);
  const bool dialogForm = line(1).starts_with(kScriptKey);
  const struct {
    std::size_t index;
    int position;
    QString* box;
  } boxes[] = {
      {1, kScriptPosition, dialogForm ? &settings.scriptPath : &settings.saveDir},
      {2, kSavePosition, dialogForm ? &settings.saveDir : nullptr},
      {3, kEnterPosition, &settings.enterFlag},
      {4, kLinePosition, &settings.lineFlag},
      {5, kTemplatePosition, &settings.templatePath},
      {7, kDesignPosition, &settings.designPath},
  };
  for (const auto& b : boxes) {
    if (b.box != nullptr && !line(b.index).empty()) *b.box = valueFrom(line(b.index), b.position);
  }
  settings.flow = valueFrom(line(6), kFlowPosition) == QString::fromUtf16(kFlowOn);
  settings.knownOnly = valueFrom(line(8), kKnownPosition) == QString::fromUtf16(kFlowOn);
  settings.tones = tonesFromSetting(valueFrom(line(9), kTonesPosition));
  return settings;
}

QString trimSetting(const QString& text) { return text.trimmed(); }

std::vector<std::u16string> dialogSettingsLines(const DialogSettings& settings) {
  std::vector<std::u16string> lines = {
      settings.reserved.toStdU16String(),
      u"dictpath=" + trimSetting(settings.scriptPath).toStdU16String(),
      u"savepath=" + trimSetting(settings.saveDir).toStdU16String(),
      u"enterflag=" + settings.enterFlag.toStdU16String(),
      u"lineflag=" + settings.lineFlag.toStdU16String(),
  };
  const QString templ = trimSetting(settings.templatePath);
  const QString design = trimSetting(settings.designPath);
  const bool pageSettings =
      !design.isEmpty() || settings.knownOnly || settings.tones != render::ToneStyle::kMarks;
  if (!templ.isEmpty() || settings.flow || pageSettings) {
    lines.push_back(u"template=" + templ.toStdU16String());
    lines.push_back(std::u16string(u"flow=") + (settings.flow ? kFlowOn : u""));
  }
  if (pageSettings) {
    lines.push_back(u"design=" + design.toStdU16String());
    lines.push_back(std::u16string(u"known=") + (settings.knownOnly ? kFlowOn : u""));
    lines.push_back(u"tones=" + toneSetting(settings.tones));
  }
  return lines;
}

Result<DialogSettings> loadDialogSettings(const SettingsPlace& place) {
  Result<std::vector<std::u16string>> lines = readSettingsLines(settingsFileInForce(place));
  if (!lines.ok()) {
    if (lines.status().code() == ErrorCode::kNotFound) return DialogSettings();
    return lines.status();
  }
  return parseDialogSettings(lines.value());
}

Status saveDialogSettings(const SettingsPlace& place, const DialogSettings& settings) {
  // The user's config folder is made on the first save; the program's own
  // data folder is never made here (its absence is an error to report).
  if (place.folder != place.defaultFolder) QDir().mkpath(fromFsPath(place.folder));
  return WriteTextFile(settingsFilePath(place.folder), dialogSettingsLines(settings));
}

void applyDialogSettings(const DialogSettings& settings, AppState& state) {
  const QString save = trimSetting(settings.saveDir);
  state.scriptPath = resolveScript(state.data, settings.scriptPath);
  state.templatePath = resolveTemplate(state.data, settings.templatePath);
  state.saveDir = save.isEmpty() ? state.defaultSaveDir : toFsPath(save);
  state.enterFlag = settings.enterFlag;
  state.lineFlag = settings.lineFlag;
  state.flow = settings.flow;
  state.designPath = toFsPath(trimSetting(settings.designPath));
  state.knownOnly = settings.knownOnly;
  state.tones = settings.tones;
}

}  // namespace glossa

// Where the programs find their data and where the user's own files live.
// Plain logic over paths, shared by the window program and the command line.
//
// The shipped data folder (script, template, help, pictures, font, the
// default settings) is found relative to the program file, first of:
//   <program folder>/data            a build tree, or a copy run in place
//   <program folder>/../share/glossa an install prefix (cmake --install, the
//                                    Debian package)
//   the source tree's data/          a build tree run without its copy
// The user's own folders (the XDG base directories on Linux):
//   user data    $XDG_DATA_HOME/glossa, else ~/.local/share/glossa: edited
//                copies of shipped files, found before the shipped ones
//   user config  $XDG_CONFIG_HOME/glossa, else ~/.config/glossa: the settings
//                file whenever the program's own folder cannot take it, and
//                what the window remembers
#pragma once

#include <filesystem>
#include <string>

namespace glossa {

// The user's base folders as the environment gives them; an empty field
// means "not set". Tests pass their own.
struct UserFolders {
  std::filesystem::path home;             // $HOME
  std::filesystem::path xdg_data_home;    // $XDG_DATA_HOME
  std::filesystem::path xdg_config_home;  // $XDG_CONFIG_HOME
};

// Reads HOME, XDG_DATA_HOME and XDG_CONFIG_HOME (on Windows: USERPROFILE,
// LOCALAPPDATA and APPDATA). The XDG folders count only when absolute, as the
// XDG specification asks.
UserFolders UserFoldersFromEnvironment();

struct DataLocations {
  // The shipped data folder; when none of the candidates exists, the first
  // one, so that messages name where the files were expected.
  std::filesystem::path shipped;
  // True when `shipped` is the program's own data/ folder and can be
  // written: a copy run in place keeps its settings there, beside the
  // program, as it always did.
  bool in_program_folder = false;
  // The user's data and config folders for Glossa; empty when neither the
  // XDG variable nor HOME is set. They need not exist.
  std::filesystem::path user_data;
  std::filesystem::path user_config;
};

// The locations for a program in `program_dir`. `source_data_dir` is the
// source tree's data/ (empty when there is none).
DataLocations FindDataLocations(const std::filesystem::path& program_dir,
                                const std::filesystem::path& source_data_dir,
                                const UserFolders& user);

// The data file `name`: the user's copy when it exists as a file, else the
// shipped one (which need not exist; its reader then names it).
std::filesystem::path DataFile(const DataLocations& locations, const std::filesystem::path& name);

// A setting that names a data file: empty means `default_name`; a bare file
// name (no folder part) is a data file, found as DataFile finds it; any other
// value is a path of its own and is returned as it is.
std::filesystem::path ResolveDataSetting(const DataLocations& locations,
                                         const std::filesystem::path& value,
                                         const std::filesystem::path& default_name);

// The folder that holds the settings file the programs read and write: the
// shipped folder when it is the program's own writable folder, else the
// user's config folder. The shipped settings file is then only the default,
// read while the user has none.
std::filesystem::path SettingsFolder(const DataLocations& locations);

// True when the folder exists and the process may create files in it.
bool IsWritableFolder(const std::filesystem::path& folder);

}  // namespace glossa

/*
 * Turns the program's folder and the environment's user folders into one DataLocations value,
 * which the lookups below then read. FindDataLocations probes the disk once for the shipped
 * folder, while DataFile probes again at each call, so a user's copy added later is still found.
 * SettingsFolder relies on in_program_folder to choose between the shipped and the user's side.
 */
#include "base/data_location.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace glossa {
namespace fs = std::filesystem;

namespace {

constexpr char kProgramName[] = "glossa";

fs::path EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? fs::path() : fs::path(value);
}

bool IsFolder(const fs::path& path) {
  // The error_code overload makes a failed lookup count as no folder instead of throwing.
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// `xdg` when it is set and absolute, else `fallback` below the home folder.
fs::path UserFolder(const fs::path& xdg, const fs::path& home, const fs::path& fallback) {
  // A relative value counts as unset: with "cfg" and the home folder /home/u, the config folder is
  // /home/u/.config/glossa.
  if (!xdg.empty() && xdg.is_absolute()) return xdg / kProgramName;
  if (home.empty()) return {};
  return home / fallback / kProgramName;
}

}  // namespace

UserFolders UserFoldersFromEnvironment() {
  UserFolders user;
#ifdef _WIN32
  user.home = EnvironmentPath("USERPROFILE");
  user.xdg_data_home = EnvironmentPath("LOCALAPPDATA");
  user.xdg_config_home = EnvironmentPath("APPDATA");
#else
  user.home = EnvironmentPath("HOME");
  user.xdg_data_home = EnvironmentPath("XDG_DATA_HOME");
  user.xdg_config_home = EnvironmentPath("XDG_CONFIG_HOME");
#endif
  return user;
}

bool IsWritableFolder(const fs::path& folder) {
  if (!IsFolder(folder)) return false;
#ifdef _WIN32
  return _waccess(folder.c_str(), 2) == 0;
#else
  // Creating a file in a folder takes search permission as well as write permission.
  return access(folder.c_str(), W_OK | X_OK) == 0;
#endif
}

DataLocations FindDataLocations(const fs::path& program_dir, const fs::path& source_data_dir,
                                const UserFolders& user) {
  DataLocations locations;
  const fs::path beside = program_dir / "data";
  // For /usr/bin this gives /usr/share/glossa; the ".." is folded in the text alone, without
  // following symbolic links.
  const fs::path prefix = (program_dir / ".." / "share" / kProgramName).lexically_normal();
  if (IsFolder(beside)) {
    locations.shipped = beside;
    // Set in this branch only. A read-only data folder is still the shipped one, but the flag
    // stays false and settings go to the user's config folder.
    locations.in_program_folder = IsWritableFolder(beside);
  } else if (IsFolder(prefix)) {
    locations.shipped = prefix;
  } else if (IsFolder(source_data_dir)) {
    locations.shipped = source_data_dir;
  } else {
    locations.shipped = beside;
  }
  locations.user_data = UserFolder(user.xdg_data_home, user.home, fs::path(".local") / "share");
  locations.user_config = UserFolder(user.xdg_config_home, user.home, ".config");
  return locations;
}

fs::path DataFile(const DataLocations& locations, const fs::path& name) {
  if (!locations.user_data.empty()) {
    const fs::path own = locations.user_data / name;
    std::error_code ec;
    if (fs::is_regular_file(own, ec)) return own;
  }
  return locations.shipped / name;
}

fs::path ResolveDataSetting(const DataLocations& locations, const fs::path& value,
                            const fs::path& default_name) {
  if (value.empty()) return DataFile(locations, default_name);
  // "X.DAT" is looked up as a data file, while "./X.DAT" has a folder part and is returned
  // unchanged.
  if (!value.has_parent_path() && !value.has_root_path()) return DataFile(locations, value);
  return value;
}

fs::path SettingsFolder(const DataLocations& locations) {
  // With no config folder the shipped one is the only choice left, writable or not.
  if (locations.in_program_folder || locations.user_config.empty()) return locations.shipped;
  return locations.user_config;
}

}  // namespace glossa

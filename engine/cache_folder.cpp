/*
 * Finds the user's cache folder from the environment, puts files there and thins out older ones of
 * the same prefix. Pruning comes only after a successful write, so a failed write costs no older
 * file.
 */
#include "engine/cache_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/file_io.h"

namespace glossa {
namespace fs = std::filesystem;

namespace {

// Keeps the `kept` newest files of `folder` whose names start with `prefix`.
void Prune(const fs::path& folder, std::string_view prefix, std::size_t kept) {
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !entry.is_regular_file(ec)) continue;
    // A time that cannot be read comes back as the earliest possible one, so such a file sorts as
    // the oldest.
    files.emplace_back(entry.last_write_time(ec), entry.path());
  }
  if (files.size() <= kept) return;
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  // Newest come first: with 5 files and `kept` 2, indexes 2 to 4 are removed.
  for (std::size_t i = kept; i < files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace

fs::path CacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && fs::path(cache).is_absolute()) return fs::path(cache) / "glossa";
  const char* home = std::getenv("HOME");
  if (home != nullptr && fs::path(home).is_absolute()) return fs::path(home) / ".cache" / "glossa";
  return {};
}

void KeepInCache(const fs::path& folder, std::string_view name, std::string_view bytes,
                 std::string_view prefix, std::size_t kept) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    // Missing parents get the default mode; only the folder itself is made with 0700.
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
    // EEXIST is accepted because another process may make the folder after the test above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
  // Unflushed: a file cut short by a crash fails its checks and is made anew.
  if (!WriteFileAtomically(folder / name, bytes, Durability::kUnflushed).ok()) return;
  Prune(folder, prefix, kept);
}

}  // namespace glossa

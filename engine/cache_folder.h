// The folder where files derived from the user's data are kept between runs
// (compiled scripts, indexes of templates), and how a file is put there.
//
// The folder is $XDG_CACHE_HOME/glossa, or ~/.cache/glossa where
// XDG_CACHE_HOME is unset or not an absolute path. Each kind of file has its
// own name prefix; the folder keeps the newest few files of each kind. A file
// there is only ever replaced by renaming a new one over it, so a reader that
// mapped or opened one keeps the file it opened. Nothing read from the folder
// is trusted: each kind checks its files before use.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace glossa {

// The cache folder as the environment names it; empty when it names none.
std::filesystem::path CacheFolder();

// Writes `bytes` as the file `name` (which starts with `prefix`) in `folder`,
// made (mode 0700) where it is missing, and then removes all but the `kept`
// newest files of `folder` whose names start with `prefix`. A folder that
// cannot be made or written keeps nothing; that is no failure.
void KeepInCache(const std::filesystem::path& folder, std::string_view name, std::string_view bytes,
                 std::string_view prefix, std::size_t kept);

}  // namespace glossa

// Compiled scripts kept between runs, so that a run reads the script's bytes
// only to hash them and maps the compiled form instead of decoding and
// parsing the script again.
//
// A compiled script is kept as one file in the cache folder, named by the
// script's content hash and the format version (script-<hash>-v<version>),
// so that an edited script or a new version of the program finds no file of
// its own and compiles anew. A file there is mapped, never copied, and
// checked before use (Script::FromImage, and the size and hash of the script
// it was made from): one that is damaged, cut short, of another version or
// made from another script is replaced by a new compilation. The folder keeps
// the kScriptsKept most recently compiled scripts.
//
// The cache folder is engine/cache_folder.h's. Where there is no such folder
// and it cannot be made, or a file cannot be written in it, the script is
// compiled in memory for the run and nothing is kept.
#pragma once

#include <cstddef>
#include <filesystem>

#include "base/status.h"
#include "engine/script.h"

namespace glossa {

inline constexpr std::size_t kScriptsKept = 8;

// The script in the file `path`, of at most `max_size` bytes, through the
// cache folder `cache` (empty: no cache). Fails as ReadFileBytes does, with
// the path; a cache that cannot be read or written is no failure.
Result<Script> LoadCompiledScript(const std::filesystem::path& path, std::size_t max_size,
                                  const std::filesystem::path& cache);

}  // namespace glossa

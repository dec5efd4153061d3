// Compiled scripts kept between runs, so that a run maps the compiled form
// instead of decoding and parsing the script again, and most runs do not
// even read the script.
//
// A compiled script is kept as one file in the cache folder
// (engine/cache_folder.h), named by the script's content hash and the format
// version (script-<hash>-v<version>), so that an edited script or a new
// version of the program finds no file of its own and compiles anew. Beside
// it, a small record for the script's path (source-<hash of the path>-v<n>)
// keeps the script file's SourceStamp and content hash as they were when the
// script was last read, and when that was. A run whose script has the
// recorded stamp, and had it long enough before the record was made
// (SourceUnchanged), takes the recorded hash without reading the script; any
// other run reads and hashes the script, so that an edit is always seen: an
// edit changes the change time, and the size, the modification time or the
// inode as well most often, and an edit within the time stamps' granularity
// of the reading, which could leave every one of them as it was, is caught by
// the record not being trusted while the script's times are that close to
// it (the "racy" case of git's index, handled the same way).
//
// The compiled file is checked before use (Script::FromImage, and the size
// and hash of the script it was made from): one that is damaged, cut short,
// of another version or made from another script is replaced by a new
// compilation. The folder keeps the kScriptsKept most recently compiled
// scripts and the kSourcesKept most recent records.
//
// A compiled file is mapped, not read: mapping the shipped script's 10.6 MB
// image and checking its checksums takes about 1.4 ms, reading it into
// memory 3.5 ms with huge pages and 7 to 10 ms without, most of it the first
// touch of the new pages. A mapped file cut short while it is mapped would
// end the run with SIGBUS, so only a file that the user owns, in a folder
// that only the user can write, is mapped, the cache writes its files
// read-only and only ever renames a new file over an old one, and the size
// is checked again once the file is mapped. The mapping is not populated at
// once: the checksums touch every page anyway, and with MAP_POPULATE a whole
// run (bench_annotate) was no faster, 0.2 to 1.3 ms slower at its best.
//
// Where there is no cache folder, it cannot be made or it is refused, or a
// file cannot be written in it, the script is compiled in memory for the run
// and nothing is kept.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "base/status.h"
#include "engine/script.h"
#include "engine/script_compiler.h"

namespace glossa {

inline constexpr std::size_t kScriptsKept = 8;
inline constexpr std::size_t kSourcesKept = 16;

// The script in the file `path`, of at most `max_size` bytes, through the
// cache folder `cache` (empty: no cache). Fails as ReadFileBytes does, with
// the path; a cache that cannot be read or written is no failure.
//
// With `additions` (may be null), the script is compiled with them
// (engine/script_compiler.h) and kept under the hash of the script's and the
// additions' hashes together, so that an image is used only with the
// additions it was made with.
Result<Script> LoadCompiledScript(const std::filesystem::path& path, std::size_t max_size,
                                  const std::filesystem::path& cache,
                                  SectionAdditions* additions = nullptr);

// What a file's status says of its bytes: when any of these differs, the
// file may have changed.
struct SourceStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  timespec modified{};
  timespec changed{};
  static SourceStamp Of(const struct stat& st);
  bool operator==(const SourceStamp& other) const;
};

// Whether a file that had `recorded` just after `read_at` (when it was read
// and hashed) and has `now` still holds the bytes that were hashed: the
// stamps are equal, and the file's last modification and change are older
// than `read_at` by more than the granularity of its time stamps (2 s where
// both times are whole seconds, as on FAT and other file systems that keep
// seconds, else 100 ms, well above the kernel's clock tick that stamps
// files), so that no later edit can have left them as they were.
bool SourceUnchanged(const SourceStamp& recorded, const SourceStamp& now, const timespec& read_at);

}  // namespace glossa

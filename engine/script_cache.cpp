#include "engine/script_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/file_io.h"
#include "engine/content_hash.h"
#include "engine/script_format.h"

namespace glossa {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFilePrefix = "script-";

std::string CacheFileName(const ContentHash& hash) {
  return std::string(kFilePrefix) + hash.Hex() + "-v" + std::to_string(script_format::kVersion);
}

// A file mapped read-only and private, unmapped with its last owner. The
// cache's files are only ever replaced by renaming a new file over them, so
// that a mapping keeps the file it was made of.
class Mapping {
 public:
  // Null when the file is not a regular file of at most `max_size` bytes or
  // cannot be mapped.
  static std::shared_ptr<const Mapping> Open(const fs::path& path, std::size_t max_size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* at = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<std::uint64_t>(st.st_size) <= max_size) {
      // The checksums read every page at once, so they are all read in now.
      at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ,
                  MAP_PRIVATE | MAP_POPULATE, fd, 0);
    }
    ::close(fd);
    if (at == MAP_FAILED) return nullptr;
    return std::shared_ptr<const Mapping>(
        new Mapping(static_cast<const char*>(at), static_cast<std::size_t>(st.st_size)));
  }
  ~Mapping() { ::munmap(const_cast<char*>(data_), size_); }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  std::string_view bytes() const { return {data_, size_}; }

 private:
  Mapping(const char* data, std::size_t size) : data_(data), size_(size) {}
  const char* data_;
  std::size_t size_;
};

// The compiled script kept for the script of `size` bytes hashed as `hash`.
// Its image is never larger than a few times the script: its texts' pieces
// (at most two bytes a byte of the script), their references (four bytes a
// character of two bytes), a few words a section and a fixed table.
Result<Script> FromCache(const fs::path& file, const ContentHash& hash, std::uint64_t size) {
  std::shared_ptr<const Mapping> mapping = Mapping::Open(file, 8 * size + (std::size_t{1} << 20));
  if (mapping == nullptr) return Status::NotFound(file);
  Result<Script> script = Script::FromImage(mapping->bytes(), mapping);
  if (!script.ok()) return script.status();
  if (script->source_hash() != hash || script->source_size() != size) {
    return Status::InvalidData("the compiled script was made from another script");
  }
  return script;
}

// Keeps the kScriptsKept newest compiled scripts of `folder`.
void Prune(const fs::path& folder) {
  std::vector<std::pair<fs::file_time_type, fs::path>> kept;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kFilePrefix) || !entry.is_regular_file(ec)) continue;
    kept.emplace_back(entry.last_write_time(ec), entry.path());
  }
  if (kept.size() <= kScriptsKept) return;
  std::sort(kept.begin(), kept.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = kScriptsKept; i < kept.size(); ++i) fs::remove(kept[i].second, ec);
}

// Stores `script` in `folder`, made (0700) where it is missing; a folder that
// cannot be made or written keeps nothing.
void Store(const fs::path& folder, const Script& script) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
  if (!WriteFileAtomically(folder / CacheFileName(script.source_hash()), script.image()).ok()) {
    return;
  }
  Prune(folder);
}

}  // namespace

fs::path ScriptCacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && fs::path(cache).is_absolute()) return fs::path(cache) / "glossa";
  const char* home = std::getenv("HOME");
  if (home != nullptr && fs::path(home).is_absolute()) return fs::path(home) / ".cache" / "glossa";
  return {};
}

Result<Script> LoadCompiledScript(const fs::path& path, std::size_t max_size,
                                  const fs::path& cache) {
  if (!cache.empty()) {
    ContentHasher hasher;
    std::uint64_t size = 0;
    const Status read = ReadFileInParts(path, max_size, [&](std::string_view part) {
      hasher.Add(part);
      size += part.size();
    });
    if (!read.ok()) return read;
    Result<Script> cached =
        FromCache(cache / CacheFileName(hasher.Finish()), hasher.Finish(), size);
    if (cached.ok()) return cached;
  }
  // Compiled from the bytes read now, and kept under their own hash, in case
  // the file changed since it was hashed.
  Result<std::string> bytes = ReadFileBytes(path, max_size);
  if (!bytes.ok()) return bytes.status();
  Script script = Script::FromBytes(bytes.value());
  bytes = std::string();  // let go of the script's bytes before the image is written
  if (!cache.empty()) Store(cache, script);
  return script;
}

}  // namespace glossa

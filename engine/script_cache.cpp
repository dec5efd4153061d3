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
#include "engine/cache_folder.h"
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

}  // namespace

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
  if (!cache.empty()) {
    KeepInCache(cache, CacheFileName(script.source_hash()), script.image(), kFilePrefix,
                kScriptsKept);
  }
  return script;
}

}  // namespace glossa

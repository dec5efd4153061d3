// The folder where files derived from the user's data are kept between runs
// (compiled scripts, indexes of templates), and how a file is read from it
// and put there.
//
// The folder is $XDG_CACHE_HOME/glossa, or ~/.cache/glossa where
// XDG_CACHE_HOME is unset or not an absolute path. It is made with mode 0700
// and used only while it is the user's alone: the folder itself and every
// entry in it owned by the user (the effective user id), none of them
// writable by group or others, and the folder no symbolic link. A folder
// that is not is neither read nor written (CacheRefusal says why, for the
// one note a front end shows): the checksums of the files kept there find
// damage, not a file that another writer made to pass them, so the folder's
// owner and mode are what keep another writer's files out.
//
// Everything is done through the folder's own descriptor, opened once
// without following a link, so that a folder renamed or replaced while a run
// works is not written into. Files are opened without following links, with
// O_NONBLOCK, and taken only when they are regular files: a link, a FIFO, a
// device or a folder named as a cache file is skipped, never read, and
// replaced by the next file written under its name. A file is written as a
// temporary file of a name that did not exist (O_EXCL), read-only (0400, so
// that no program of the user's cuts it short by accident while a run has it
// mapped), and renamed over its name, so that a reader that opened or mapped
// the file before keeps the file it opened. Each kind of file has its own
// name prefix; the folder keeps the newest few files of each kind.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace glossa {

// The cache folder as the environment names it; empty when it names none.
std::filesystem::path CacheFolder();

// Why a cache folder that exists is not used.
struct CacheRefusal {
  enum class Reason {
    kNotTheUsers,   // `path` (the folder, or an entry in it) is owned by another user
    kOpenToOthers,  // `path` can be written by group or others
    kNotAFolder,    // the folder's name is a symbolic link or a file of another kind
  };
  Reason reason = Reason::kNotTheUsers;
  std::filesystem::path path;
  // One English sentence for the command line: what is wrong, and that
  // nothing is kept.
  std::string Describe() const;
};

// Why the folder `folder` would be refused, without making it; nothing when
// it is usable or does not exist (it is then made by the first file kept).
std::optional<CacheRefusal> CheckCacheFolder(const std::filesystem::path& folder);

// A regular file of the cache folder, open for reading; closed with its
// last owner.
class CacheFile {
 public:
  CacheFile() = default;
  CacheFile(int fd, const struct stat& st) : fd_(fd), stat_(st) {}
  CacheFile(CacheFile&& other) noexcept;
  CacheFile& operator=(CacheFile&& other) noexcept;
  ~CacheFile();

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // As fstat gave it when the file was opened.
  const struct stat& stat() const { return stat_; }
  // The whole file, when it has at most `max_size` bytes and can be read.
  std::optional<std::string> ReadAll(std::size_t max_size) const;

 private:
  int fd_ = -1;
  struct stat stat_ {};
};

// The cache folder opened for one load.
class OpenedCacheFolder {
 public:
  // Opens `folder`, made (0700, its parents as the umask says) where it is
  // missing. Not usable() when there is no folder (empty `folder`), it
  // cannot be made or opened, or it is refused (refusal() says why).
  static OpenedCacheFolder Open(const std::filesystem::path& folder);

  OpenedCacheFolder(OpenedCacheFolder&& other) noexcept;
  OpenedCacheFolder& operator=(OpenedCacheFolder&& other) = delete;
  ~OpenedCacheFolder();

  bool usable() const { return fd_ >= 0; }
  const std::optional<CacheRefusal>& refusal() const { return refusal_; }

  // The regular file `name`, the user's and writable by no one else, open
  // for reading; not open when there is none or the folder is not usable.
  CacheFile OpenFile(std::string_view name) const;

  // Writes `bytes` as the file `name` (which starts with `prefix`) and then
  // removes all but the `kept` newest regular files whose names start with
  // `prefix`, and temporary files that a killed run left. A folder that is
  // not usable or cannot be written keeps nothing; that is no failure.
  void Keep(std::string_view name, std::string_view bytes, std::string_view prefix,
            std::size_t kept) const;

 private:
  OpenedCacheFolder() = default;

  int fd_ = -1;
  std::optional<CacheRefusal> refusal_;
};

}  // namespace glossa

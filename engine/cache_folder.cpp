#include "engine/cache_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace glossa {
namespace fs = std::filesystem;

namespace {

// Temporary files are hidden and share no prefix with a kind of file kept.
constexpr std::string_view kTemporaryPrefix = ".tmp-";
// A temporary file older than this was left by a run that was killed: a
// write takes well under a second.
constexpr std::int64_t kStaleTemporarySeconds = 60;

bool OpenToOthers(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// Why an entry of the folder makes the folder unusable, if it does. A
// symbolic link's own mode is always 0777 and means nothing.
std::optional<CacheRefusal> RefusalOf(const struct stat& st, const fs::path& path) {
  if (st.st_uid != ::geteuid()) return CacheRefusal{CacheRefusal::Reason::kNotTheUsers, path};
  if (!S_ISLNK(st.st_mode) && OpenToOthers(st)) {
    return CacheRefusal{CacheRefusal::Reason::kOpenToOthers, path};
  }
  return std::nullopt;
}

// Calls `entry` with the name and the lstat of each entry of the folder
// `fd` but "." and "..", and of none where the folder cannot be read.
void ForEachEntry(int fd, const std::function<void(const char*, const struct stat&)>& entry) {
  // A description of its own, so that every walk starts at the beginning.
  const int walk = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (walk < 0) return;
  DIR* dir = ::fdopendir(walk);
  if (dir == nullptr) {
    ::close(walk);
    return;
  }
  while (const dirent* d = ::readdir(dir)) {
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) entry(d->d_name, st);
  }
  ::closedir(dir);
}

// The folder `folder` opened as a directory, without following a link, or
// -1; made first where it is missing and `make`. Sets `refusal` when the
// folder exists but is not the user's alone.
int OpenFolder(const fs::path& folder, bool make, std::optional<CacheRefusal>& refusal) {
  if (folder.empty()) return -1;
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(folder.c_str(), kFlags);
  if (fd < 0 && errno == ENOENT && make) {
    std::error_code ec;
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    fd = ::open(folder.c_str(), kFlags);
  }
  if (fd < 0) {
    struct stat st {};
    if ((errno == ELOOP || errno == ENOTDIR) && ::lstat(folder.c_str(), &st) == 0 &&
        !S_ISDIR(st.st_mode)) {
      refusal = CacheRefusal{CacheRefusal::Reason::kNotAFolder, folder};
    }
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return -1;
  }
  refusal = RefusalOf(st, folder);
  if (!refusal) {
    ForEachEntry(fd, [&](const char* name, const struct stat& entry) {
      if (!refusal) refusal = RefusalOf(entry, folder / name);
    });
  }
  if (refusal) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A name for a temporary file that no other writer picks at the same time.
std::string TemporaryName() {
  static std::atomic<std::uint64_t> counter{0};
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  char name[80];
  std::snprintf(name, sizeof name, "%.*s%ld-%llu-%lx", static_cast<int>(kTemporaryPrefix.size()),
                kTemporaryPrefix.data(), static_cast<long>(::getpid()),
                static_cast<unsigned long long>(counter++), static_cast<long>(now.tv_nsec));
  return name;
}

}  // namespace

fs::path CacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && fs::path(cache).is_absolute()) return fs::path(cache) / "glossa";
  const char* home = std::getenv("HOME");
  if (home != nullptr && fs::path(home).is_absolute()) return fs::path(home) / ".cache" / "glossa";
  return {};
}

std::string CacheRefusal::Describe() const {
  std::string why;
  switch (reason) {
    case Reason::kNotTheUsers:
      why = path.string() + " belongs to another user";
      break;
    case Reason::kOpenToOthers:
      why = path.string() + " can be written by other users";
      break;
    case Reason::kNotAFolder:
      why = path.string() + " is a link or no folder";
      break;
  }
  return "the cache folder is not used (" + why +
         "): compiled scripts and template indexes are made anew for each run";
}

std::optional<CacheRefusal> CheckCacheFolder(const fs::path& folder) {
  std::optional<CacheRefusal> refusal;
  const int fd = OpenFolder(folder, /*make=*/false, refusal);
  if (fd >= 0) ::close(fd);
  return refusal;
}

CacheFile::CacheFile(CacheFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), stat_(other.stat_) {}

CacheFile& CacheFile::operator=(CacheFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    stat_ = other.stat_;
  }
  return *this;
}

CacheFile::~CacheFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> CacheFile::ReadAll(std::size_t max_size) const {
  if (fd_ < 0 || static_cast<std::uint64_t>(stat_.st_size) > max_size) return std::nullopt;
  // One byte more than the file had, to see that it did not grow.
  std::string bytes(static_cast<std::size_t>(stat_.st_size) + 1, '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done != bytes.size() - 1) return std::nullopt;
  bytes.resize(done);
  return bytes;
}

OpenedCacheFolder OpenedCacheFolder::Open(const fs::path& folder) {
  OpenedCacheFolder opened;
  opened.fd_ = OpenFolder(folder, /*make=*/true, opened.refusal_);
  return opened;
}

OpenedCacheFolder::OpenedCacheFolder(OpenedCacheFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), refusal_(std::move(other.refusal_)) {}

OpenedCacheFolder::~OpenedCacheFolder() {
  if (fd_ >= 0) ::close(fd_);
}

CacheFile OpenedCacheFolder::OpenFile(std::string_view name) const {
  if (fd_ < 0 || name.empty() || name.find('/') != std::string_view::npos) return {};
  const std::string file(name);
  // Told by its entry first, so that a FIFO or a device is never opened.
  struct stat st {};
  if (::fstatat(fd_, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
    return {};
  }
  // Without following a link and without waiting, in case the entry was
  // replaced since.
  const int fd =
      ::openat(fd_, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      OpenToOthers(st)) {
    ::close(fd);
    return {};
  }
  return CacheFile(fd, st);
}

void OpenedCacheFolder::Keep(std::string_view name, std::string_view bytes, std::string_view prefix,
                             std::size_t kept) const {
  if (fd_ < 0 || name.empty() || name.find('/') != std::string_view::npos) return;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = TemporaryName();
    fd = ::openat(fd_, temporary.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0400);
    if (fd < 0 && errno != EEXIST) return;
  }
  if (fd < 0) return;
  // Unflushed: a file cut short by a crash fails its checks and is made anew.
  const bool written = WriteAll(fd, bytes);
  const bool closed = ::close(fd) == 0;
  const std::string target(name);
  if (!written || !closed || ::renameat(fd_, temporary.c_str(), fd_, target.c_str()) != 0) {
    ::unlinkat(fd_, temporary.c_str(), 0);
    return;
  }

  std::vector<std::pair<timespec, std::string>> files;
  std::vector<std::string> stale;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  ForEachEntry(fd_, [&](const char* entry, const struct stat& st) {
    const std::string_view n = entry;
    if (!S_ISREG(st.st_mode)) return;
    if (n.starts_with(prefix)) files.emplace_back(st.st_mtim, n);
    if (n.starts_with(kTemporaryPrefix) &&
        now.tv_sec - st.st_mtim.tv_sec > kStaleTemporarySeconds) {
      stale.emplace_back(n);
    }
  });
  for (const std::string& n : stale) ::unlinkat(fd_, n.c_str(), 0);
  if (files.size() <= kept) return;
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec > b.first.tv_sec
                                            : a.first.tv_nsec > b.first.tv_nsec;
  });
  for (std::size_t i = kept; i < files.size(); ++i) {
    // Never the file just written, whatever the clock says.
    if (files[i].second != target) ::unlinkat(fd_, files[i].second.c_str(), 0);
  }
}

}  // namespace glossa

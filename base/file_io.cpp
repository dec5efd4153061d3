#include "base/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

namespace glossa {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryPrefix = ".glossa-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryLetters = 8;
// A temporary file this much older than its last write, and unlocked, is
// left from a run that was killed.
constexpr std::time_t kStaleSeconds = 60;
// Symbolic links followed before a write gives up (as the system's own limit).
constexpr int kMaxLinks = 40;

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kFile;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISFIFO(mode)) return FileKind::kFifo;
  if (S_ISCHR(mode)) return FileKind::kCharacterDevice;
  if (S_ISBLK(mode)) return FileKind::kBlockDevice;
  if (S_ISSOCK(mode)) return FileKind::kSocket;
  return FileKind::kOther;
}

// A file descriptor, closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes now; the errno of a failed close, or 0.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

Status StatusOfOpen(const fs::path& path, int error) {
  if (error == ENOENT || error == ENOTDIR) return Status::NotFound(path);
  return Status::ReadFailed(path, error);
}

// Asks the system to give the whole pages of [data, data + size) their
// memory at once, before they are written: one call in place of a page fault
// for each page, which a large read into fresh memory would otherwise take
// (a 1.7 MB template is 425 of them). Where the system cannot, the pages are
// given one fault at a time, as without it.
void PrepareForWriting(char* data, std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)size;
#endif
}

// Appends what `fd` gives up to its end; kTooLarge once that passes
// `max_size` bytes.
Status ReadToEnd(int fd, const fs::path& path, std::size_t max_size, std::string* out) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Status::ReadFailed(path, errno);
    }
    if (got == 0) return Status::Ok();
    const auto n = static_cast<std::size_t>(got);
    if (n > max_size - std::min(max_size, out->size())) {
      return Status::TooLarge(out->size() + n, max_size).About(FileRole::kUnnamed, path);
    }
    out->append(buffer, n);
  }
}

// Opens `path` for reading once its kind allows it; `size` is the size of a
// regular file, 0 for a stream.
Result<int> OpenForReading(const fs::path& path, StreamInput streams, std::size_t* size) {
  struct stat st {};
  // The kind is told before the open, which would wait for a writer on a FIFO.
  if (::stat(path.c_str(), &st) != 0) return StatusOfOpen(path, errno);
  const FileKind kind = KindOfMode(st.st_mode);
  const bool stream = kind == FileKind::kFifo || kind == FileKind::kCharacterDevice;
  if (kind != FileKind::kFile && !(stream && streams == StreamInput::kAccepted)) {
    return Status::NotAFile(path, kind);
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return StatusOfOpen(path, errno);
  // What was opened may have been replaced since the stat.
  if (::fstat(fd, &st) != 0 || KindOfMode(st.st_mode) != kind) {
    ::close(fd);
    return Status::ReadFailed(path, EAGAIN);
  }
  *size = kind == FileKind::kFile ? static_cast<std::size_t>(st.st_size) : 0;
  return fd;
}

// Writes `pieces` one after the other, at `offset` (pwritev) or, when it is
// negative, where the file stands (writev), as many at a time as the system
// takes; false with errno set when a write fails.
bool WritePieces(int fd, std::span<const std::string_view> pieces, off_t offset = -1) {
  std::vector<iovec> vectors;
  vectors.reserve(std::min<std::size_t>(pieces.size(), IOV_MAX));
  std::size_t next = 0;  // the first piece not yet in `vectors`
  while (next < pieces.size() || !vectors.empty()) {
    while (vectors.size() < IOV_MAX && next < pieces.size()) {
      const std::string_view piece = pieces[next++];
      if (!piece.empty()) vectors.push_back({const_cast<char*>(piece.data()), piece.size()});
    }
    if (vectors.empty()) break;
    const int count = static_cast<int>(vectors.size());
    const ssize_t put = offset < 0 ? ::writev(fd, vectors.data(), count)
                                   : ::pwritev(fd, vectors.data(), count, offset);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (offset >= 0) offset += put;
    // Drops what was written whole; a piece written in part stays with its rest.
    auto left = static_cast<std::size_t>(put);
    std::size_t done = 0;
    while (done < vectors.size() && left >= vectors[done].iov_len) left -= vectors[done++].iov_len;
    vectors.erase(vectors.begin(), vectors.begin() + static_cast<std::ptrdiff_t>(done));
    if (left > 0) {
      vectors.front().iov_base = static_cast<char*>(vectors.front().iov_base) + left;
      vectors.front().iov_len -= left;
    }
  }
  return true;
}

std::size_t SizeOf(std::span<const std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  return size;
}

// fsync, where a device or file system that cannot flush (EINVAL) is no error.
int Flush(int fd) {
  if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS) return 0;
  return errno;
}

void FlushFolder(const fs::path& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.ok()) Flush(dir.get());
}

// The file a write of `path` goes to: `path` with every symbolic link
// followed. A dangling link gives its target, which the write creates.
Result<fs::path> FollowLinks(const fs::path& path) {
  fs::path at = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::error_code ec;
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) return Status::WriteFailed(path, ec.value());
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return Status::WriteFailed(path, ELOOP);
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryLetters + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return false;
  }
  const std::string_view letters = name.substr(kTemporaryPrefix.size(), kTemporaryLetters);
  for (char c : letters) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// Removes the temporary files that killed runs left in `folder`: ours by
// name and owner, not written to for a minute, and not locked by the run that
// writes them.
void RemoveStaleTemporaries(const fs::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dir_fd = ::dirfd(dir);
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    struct stat st {};
    if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() || now - st.st_mtime < kStaleSeconds) {
      continue;
    }
    Descriptor file(::openat(dir_fd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.ok() && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(dir_fd, name, 0);
  }
  ::closedir(dir);
}

// Creates a temporary file of ours in `folder`, locked while it lives; its
// mode is 0666 less the umask, as a new file's would be.
Result<int> CreateTemporary(const fs::path& folder, fs::path* name) {
  static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string file(kTemporaryPrefix);
    for (std::size_t i = 0; i < kTemporaryLetters; ++i) file += kLetters[random() % 36];
    file += kTemporarySuffix;
    *name = folder / file;
    const int fd = ::open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX);
      return fd;
    }
    if (errno != EEXIST) return Status::WriteFailed(*name, errno);
  }
  return Status::WriteFailed(*name, EEXIST);
}

// Writes a device or a pipe as it is.
Status WriteStreamInPlace(const fs::path& target, const fs::path& path,
                          std::span<const std::string_view> pieces) {
  Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.ok()) return Status::WriteFailed(path, errno);
  if (!WritePieces(fd.get(), pieces)) return Status::WriteFailed(path, errno);
  if (const int error = Flush(fd.get()); error != 0) return Status::WriteFailed(path, error);
  if (const int error = fd.Close(); error != 0) return Status::WriteFailed(path, error);
  return Status::Ok();
}

// Rewrites a regular file in place, so that its hard links, owner and every
// other attribute stay; when the write fails, the old bytes are put back.
Status RewriteInPlace(const fs::path& target, const fs::path& path,
                      std::span<const std::string_view> pieces) {
  Descriptor fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (!fd.ok()) return Status::WriteFailed(path, errno);
  std::string old;
  if (!ReadToEnd(fd.get(), path, kMaxFileBytes, &old).ok()) {
    return Status::WriteFailed(path, EFBIG);  // too large to be put back on failure
  }
  int error = 0;
  if (!WritePieces(fd.get(), pieces, 0)) {
    error = errno;
  } else if (::ftruncate(fd.get(), static_cast<off_t>(SizeOf(pieces))) != 0) {
    error = errno;
  } else {
    error = Flush(fd.get());
  }
  if (error != 0) {
    // The old bytes fit where they were.
    const std::string_view was = old;
    WritePieces(fd.get(), std::span(&was, 1), 0);
    if (::ftruncate(fd.get(), static_cast<off_t>(old.size())) == 0) Flush(fd.get());
    return Status::WriteFailed(path, error);
  }
  if (const int closed = fd.Close(); closed != 0) return Status::WriteFailed(path, closed);
  return Status::Ok();
}

// Creates a temporary file as CreateTemporary does; where the process has
// run out of descriptors (a group holds one for each file it stages), its
// limit is raised to the most the system allows, once, and the file is
// created again.
Result<int> CreateTemporaryFile(const fs::path& folder, fs::path* name) {
  Result<int> created = CreateTemporary(folder, name);
  if (created.ok() || created.status().system_error() != EMFILE) return created;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return created;
  limit.rlim_cur = limit.rlim_max;
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return created;
  return CreateTemporary(folder, name);
}

}  // namespace

// One write as WriteFileAtomically makes it, in two steps: Stage writes the
// bytes to a temporary file beside the target, or finds that the target is
// written in place; Complete renames the temporary over the target, or
// writes it in place. Until Complete, the target is as it was.
struct AtomicWriteGroup::StagedWrite {
  enum class Way { kReplace, kStream, kInPlace };
  fs::path path;    // as the caller gave it
  fs::path target;  // `path` with its links followed
  fs::path folder;  // the target's
  Way way = Way::kReplace;
  fs::path temporary;  // kReplace: written, flushed and locked by `locked`
  int locked = -1;

  StagedWrite() = default;
  StagedWrite(const StagedWrite&) = delete;
  StagedWrite& operator=(const StagedWrite&) = delete;
  ~StagedWrite() { Abandon(); }

  // Removes the temporary file, if any.
  void Abandon() {
    if (locked < 0) return;
    ::unlink(temporary.c_str());
    ::close(locked);
    locked = -1;
  }

  Status Stage(const fs::path& path_given, std::span<const std::string_view> pieces, bool flushed) {
    path = path_given;
    Result<fs::path> followed = FollowLinks(path);
    if (!followed.ok()) return followed.status();
    target = followed.value();
    folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
      if (S_ISDIR(old.st_mode)) return Status::WriteFailed(path, EISDIR);
      if (!S_ISREG(old.st_mode)) return InPlace(Way::kStream);
      if (old.st_nlink > 1) return InPlace(Way::kInPlace);
    }
    RemoveStaleTemporaries(folder);
    Result<int> created = CreateTemporaryFile(folder, &temporary);
    if (!created.ok()) {
      const int error = created.status().system_error();
      // A folder that takes no new file may still hold a file that can be written.
      if (exists && (error == EACCES || error == EPERM)) return InPlace(Way::kInPlace);
      return Status::WriteFailed(path, error);
    }
    locked = created.value();
    const auto give_up = [&](int error) {
      Abandon();
      return Status::WriteFailed(path, error);
    };
    if (exists) {
      // The new file keeps the old one's owner and mode (the owner first: a
      // change of owner clears the set-user-ID bits).
      struct stat made {};
      if (::fstat(locked, &made) != 0) return give_up(errno);
      if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
        if (::fchown(locked, old.st_uid, old.st_gid) != 0) {
          Abandon();
          return InPlace(Way::kInPlace);
        }
      }
      if (::fchmod(locked, old.st_mode & 07777) != 0) return give_up(errno);
    }
    if (!WritePieces(locked, pieces)) return give_up(errno);
    if (const int error = flushed ? Flush(locked) : 0; error != 0) return give_up(error);
    return Status::Ok();
  }

  // The rename, or the write in place of `pieces`; the folder is not flushed.
  Status Complete(std::span<const std::string_view> pieces) {
    switch (way) {
      case Way::kStream:
        return WriteStreamInPlace(target, path, pieces);
      case Way::kInPlace:
        return RewriteInPlace(target, path, pieces);
      case Way::kReplace:
        break;
    }
    // A file that cannot be closed may not hold its bytes: it replaces
    // nothing.
    if (::close(locked) != 0) {
      const int error = errno;
      locked = -1;
      ::unlink(temporary.c_str());
      return Status::WriteFailed(path, error);
    }
    locked = -1;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
      const int error = errno;
      ::unlink(temporary.c_str());
      return Status::WriteFailed(path, error);
    }
    return Status::Ok();
  }

 private:
  Status InPlace(Way in_place) {
    way = in_place;
    return Status::Ok();
  }
};

Result<std::string> ReadFileBytes(const fs::path& path, std::size_t max_size, StreamInput streams) {
  std::size_t size = 0;
  Result<int> opened = OpenForReading(path, streams, &size);
  if (!opened.ok()) return opened.status();
  Descriptor fd(opened.value());
  if (size > max_size) return Status::TooLarge(size, max_size).About(FileRole::kUnnamed, path);
  std::string bytes;
  bytes.reserve(size);
  PrepareForWriting(bytes.data(), size);
  if (Status read = ReadToEnd(fd.get(), path, max_size, &bytes); !read.ok()) return read;
  return bytes;
}

Result<std::string> ReadFileHead(const fs::path& path, std::size_t count) {
  std::size_t size = 0;
  Result<int> opened = OpenForReading(path, StreamInput::kRefused, &size);
  if (!opened.ok()) return opened.status();
  Descriptor fd(opened.value());
  std::string head(std::min(count, size), '\0');
  std::size_t done = 0;
  while (done < head.size()) {
    const ssize_t got = ::read(fd.get(), head.data() + done, head.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Status::ReadFailed(path, errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  head.resize(done);
  return head;
}

Status ReadFileInParts(const fs::path& path, std::size_t max_size,
                       const std::function<void(std::string_view)>& part) {
  std::size_t size = 0;
  Result<int> opened = OpenForReading(path, StreamInput::kRefused, &size);
  if (!opened.ok()) return opened.status();
  Descriptor fd(opened.value());
  if (size > max_size) return Status::TooLarge(size, max_size).About(FileRole::kUnnamed, path);
  char buffer[1 << 16];
  std::size_t done = 0;
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Status::ReadFailed(path, errno);
    if (got == 0) return Status::Ok();
    done += static_cast<std::size_t>(got);
    // A file that grew while it was read is still held to the bound.
    if (done > max_size) return Status::TooLarge(done, max_size).About(FileRole::kUnnamed, path);
    part(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
}

Status WriteFileAtomically(const fs::path& path, std::string_view bytes, Durability durability) {
  return WriteFileAtomically(path, std::span(&bytes, 1), durability);
}

Status WriteFileAtomically(const fs::path& path, std::span<const std::string_view> pieces,
                           Durability durability) {
  AtomicWriteGroup write(durability);
  if (Status staged = write.Stage(path, pieces); !staged.ok()) return staged;
  return write.Commit();
}

AtomicWriteGroup::AtomicWriteGroup(Durability durability) : durability_(durability) {}
AtomicWriteGroup::~AtomicWriteGroup() = default;

Status AtomicWriteGroup::Stage(const fs::path& path, std::span<const std::string_view> pieces) {
  auto write = std::make_unique<StagedWrite>();
  if (Status staged = write->Stage(path, pieces, durability_ == Durability::kFlushed);
      !staged.ok()) {
    Abandon();
    return staged;
  }
  // Only a write in place needs its pieces again, at Commit.
  if (write->way == StagedWrite::Way::kReplace) {
    pieces_.emplace_back();
  } else {
    pieces_.emplace_back(pieces.begin(), pieces.end());
  }
  writes_.push_back(std::move(write));
  return Status::Ok();
}

Status AtomicWriteGroup::Commit() {
  Status failed = Status::Ok();
  std::vector<fs::path> folders;
  for (std::size_t i = 0; i < writes_.size(); ++i) {
    StagedWrite& write = *writes_[i];
    if (write.way != StagedWrite::Way::kReplace) continue;
    if (Status done = write.Complete(pieces_[i]); !done.ok()) {
      failed = done;
      break;
    }
    if (std::find(folders.begin(), folders.end(), write.folder) == folders.end()) {
      folders.push_back(write.folder);
    }
  }
  for (std::size_t i = 0; i < writes_.size() && failed.ok(); ++i) {
    StagedWrite& write = *writes_[i];
    if (write.way == StagedWrite::Way::kReplace) continue;
    if (Status done = write.Complete(pieces_[i]); !done.ok()) failed = done;
  }
  if (durability_ == Durability::kFlushed) {
    for (const fs::path& folder : folders) FlushFolder(folder);
  }
  Abandon();
  return failed;
}

void AtomicWriteGroup::Abandon() {
  writes_.clear();
  pieces_.clear();
}

Status CheckWritable(const fs::path& path) {
  Result<fs::path> followed = FollowLinks(path);
  if (!followed.ok()) return followed.status();
  const fs::path& target = followed.value();
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return Status::WriteFailed(path, EISDIR);
  const bool file_writable = exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
  const int file_error = errno;
  // A device, a pipe and a file with other hard links are written in place.
  if (exists && (!S_ISREG(st.st_mode) || st.st_nlink > 1)) {
    return file_writable ? Status::Ok() : Status::WriteFailed(path, file_error);
  }
  // Whether the folder takes a new file is found by making one, as the write
  // will: the permission bits do not say it for a process that may pass them
  // (root), in a folder of the kernel's (/proc, /sys) or on a server that
  // maps root to another user.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::path probe;
  Result<int> created = CreateTemporary(folder, &probe);
  if (created.ok()) {
    ::close(created.value());
    ::unlink(probe.c_str());
    return Status::Ok();
  }
  const int error = created.status().system_error();
  // A folder that takes no new file still lets a file that can be written
  // be rewritten in place.
  if (file_writable && (error == EACCES || error == EPERM)) return Status::Ok();
  return Status::WriteFailed(path, exists && !file_writable ? file_error : error);
}

Status RemoveFileIfExists(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) return Status::WriteFailed(path, ec.value());
  return Status::Ok();
}

}  // namespace glossa

// Whole files as bytes: read with a bound on their size, written whole and
// atomically. Errors are values that carry the path as the caller gave it and
// the system's error number.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace glossa {

// The most bytes ReadFileBytes reads unless its caller allows fewer: 256 MiB,
// the bound of the largest file any role reads (the replacement script).
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

// Whether a read takes a pipe or a character device, which has no size to
// check beforehand and is read to its end.
enum class StreamInput { kRefused, kAccepted };

// Exactly the file's bytes. A regular file larger than `max_size` fails with
// kTooLarge before anything is read; with StreamInput::kAccepted, a pipe or a
// character device (standard input, a process substitution such as
// <(cat poem.txt)) is read to its end and fails with kTooLarge once it has
// given more than `max_size` bytes. Fails with kNotFound when nothing is at
// `path`, kNotAFile (file_kind() says what it is) for a folder and for any
// other entry that is not a regular file and not accepted, kReadFailed when the
// file cannot be opened or read.
Result<std::string> ReadFileBytes(const std::filesystem::path& path,
                                  std::size_t max_size = kMaxFileBytes,
                                  StreamInput streams = StreamInput::kRefused);

// The first `count` bytes of a regular file (all of it when it is shorter), so
// that its kind can be told before it is read whole. Fails as ReadFileBytes.
Result<std::string> ReadFileHead(const std::filesystem::path& path, std::size_t count);

// Reads a regular file of at most `max_size` bytes in parts, handing each to
// `part` in order, for a caller that needs the bytes only once (to hash them)
// and so need not hold them whole. Fails as ReadFileBytes does.
Status ReadFileInParts(const std::filesystem::path& path, std::size_t max_size,
                       const std::function<void(std::string_view)>& part);

// Writes `bytes` as the file `path`, as the atomic-save tools do:
//  - a symbolic link is followed: its target is written, the link stays;
//  - a regular file is replaced whole: the bytes go to a temporary file in
//    the target's folder (".glossa-" and eight letters and digits, ".tmp"),
//    which takes the old file's mode and owner, is flushed to the disk and
//    renamed over the target, and the folder is flushed after the rename; a
//    crash leaves the old file or the new one, never a mix;
//  - a file that has other hard links, whose owner a new file could not keep,
//    or whose folder takes no new file, is rewritten in place, and put back
//    as it was when the write fails;
//  - a device or a pipe (/dev/null, a FIFO) is written in place;
//  - a folder is refused (kWriteFailed with EISDIR).
// Every failure is kWriteFailed naming `path`, never a temporary file, and
// leaves the target as it was and no temporary file behind. Temporary files
// of an earlier run that was killed (ours, unlocked and older than a minute)
// are removed from the folder first.
//
// kUnflushed leaves out the two flushes of a replaced file, for files that
// are checked whenever they are read and made again when they do not hold
// (the cache's): after a crash such a file may be the old one, the new one,
// or cut short, never a mix of two.
enum class Durability { kFlushed, kUnflushed };
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                           Durability durability = Durability::kFlushed);
// The same for the bytes of `pieces`, one after the other, written as they
// are (writev) without being joined first.
Status WriteFileAtomically(const std::filesystem::path& path,
                           std::span<const std::string_view> pieces,
                           Durability durability = Durability::kFlushed);

// A group of atomic writes made durable together, as a run writes its
// documents and exports: the files are all written before any is replaced,
// and each folder is flushed once, not once a file.
//
//   AtomicWriteGroup group;
//   for (each file) if (Status s = group.Stage(path, pieces); !s.ok()) return s;
//   return group.Commit();
//
// Stage(path, pieces) writes the file as WriteFileAtomically would, up to the
// rename: the bytes of `pieces` go to a temporary file in the target's folder
// (the target found and the temporary made, with the old file's mode and
// owner, as there), which is written and flushed and stays locked. A target
// that WriteFileAtomically writes in place (a device, a pipe, a file with
// other hard links, whose owner a new file could not keep, or whose folder
// takes no new file) is only noted: it is written at Commit, so its pieces
// must stay valid until then. A failed Stage (kWriteFailed naming `path`)
// removes every temporary file of the group, the ones staged before
// included, and leaves every target as it was; the group is then empty.
// Staging the same target twice writes it twice: the later bytes win.
//
// Commit() renames each temporary file over its target in the order staged,
// then writes the in-place targets in that order, then flushes each folder a
// temporary file was renamed in, once. It returns the first failure
// (kWriteFailed naming the file), after which nothing further is renamed or
// written and every temporary file left is removed: the files renamed or
// written before it are the new ones, the rest as they were. The group is
// empty afterwards and may be used again.
//
// A group destroyed, or Abandon()ed, before Commit removes every temporary
// file and leaves every target as it was. Each staged temporary holds an
// open descriptor until then; when the process runs out of them, its limit
// is raised once to the most the system allows. With Durability::kUnflushed
// neither the files nor the folders are flushed (see above).
class AtomicWriteGroup {
 public:
  explicit AtomicWriteGroup(Durability durability = Durability::kFlushed);
  ~AtomicWriteGroup();
  AtomicWriteGroup(const AtomicWriteGroup&) = delete;
  AtomicWriteGroup& operator=(const AtomicWriteGroup&) = delete;

  Status Stage(const std::filesystem::path& path, std::span<const std::string_view> pieces);
  Status Stage(const std::filesystem::path& path, std::string_view bytes) {
    return Stage(path, std::span(&bytes, 1));
  }
  Status Commit();
  void Abandon();

  std::size_t size() const { return writes_.size(); }

 private:
  struct StagedWrite;
  Durability durability_;
  std::vector<std::unique_ptr<StagedWrite>> writes_;
  std::vector<std::vector<std::string_view>> pieces_;  // each write in place's, for Commit
};

// Whether WriteFileAtomically could write `path` now, as far as can be told
// before writing: the target (its links followed) is no folder, and either
// its folder takes a new file (found by making one and removing it, since
// the permission bits do not say it for root or in the kernel's folders) or
// the target is a file that can be written in place. Fails as
// WriteFileAtomically would, with kWriteFailed naming `path`; a write may
// still fail later (a full disk).
Status CheckWritable(const std::filesystem::path& path);

// Removes a file; a file that is already gone is no error.
Status RemoveFileIfExists(const std::filesystem::path& path);

}  // namespace glossa

/*
 * Exercises bounded reading and all-or-nothing replacing of files against real files, links, FIFOs
 * and devices, in a scratch folder that each test makes for itself. After a write, the tests
 * compare the bytes, often the mode bits, and the folder's sorted listing, which is what reveals a
 * temporary file left behind. A FIFO needs a thread at its other end, started before the call
 * under test and joined before the received bytes are looked at. What depends on permissions is
 * split by effective user, because root passes checks that stop others.
 */
#include "base/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace glossa {
namespace {
namespace fs = std::filesystem;

// Lists the names directly in `folder`, hidden ones included, so a leftover .glossa- file shows
// up. Sorted because the iterator promises no order; subfolders appear by name but are not
// entered.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Uses lstat, so a symbolic link reports itself and not its target. The result includes the file
// type bits; mask it with 07777 to compare permissions.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

// Moves the modification time back by `age`, to make a file look left over from an earlier run.
void SetAge(const fs::path& path, std::chrono::seconds age) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

// Writes `bytes` into the FIFO `path` from another thread, as a process
// substitution does.
std::thread FeedFifo(const fs::path& path, std::string bytes) {
  // Path and bytes are captured by value, since the thread goes on after this function has
  // returned. The caller has to join it.
  return std::thread([path, bytes] {
    // Opening a FIFO for writing blocks until someone opens it for reading. On the test's own
    // thread this would hang before the read under test could begin.
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    if (::write(fd, bytes.data(), bytes.size()) < 0) return;
    ::close(fd);
  });
}

// Reads the FIFO `path` to its end into `received` from another thread.
std::thread DrainFifo(const fs::path& path, std::string* received) {
  // `received` is a plain pointer: the string must outlive the thread and may be looked at only
  // after the join.
  return std::thread([path, received] {
    const int fd = ::open(path.c_str(), O_RDONLY);
    char buffer[4096];
    // read returns 0 once the last writer has closed the FIFO, so the loop ends only when the code
    // under test closes its end.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received->append(buffer, n);
    ::close(fd);
  });
}

TEST(ReadFileBytes, SaysWhatStandsWhereAFileWasWantedAndReadsStreamsWhenAsked) {
  testing::ScratchDir dir;
  testing::WriteBytes(dir / "text", "bytes");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // The call's arguments and the code and kind its status should carry; `what` names the case in a
  // failure message.
  struct Case {
    const char* what;
    fs::path path;
    StreamInput streams;
    ErrorCode code;
    FileKind kind;
  };
  // The folder case accepts streams and is still refused, so that setting does not let folders
  // through. A path that goes through a regular file counts as not found, and for both not-found
  // cases the kind is that of the file that was wanted.
  const Case cases[] = {
      {"missing", dir / "none", StreamInput::kRefused, ErrorCode::kNotFound, FileKind::kFile},
      {"inside a file", dir / "text" / "x", StreamInput::kRefused, ErrorCode::kNotFound,
       FileKind::kFile},
      {"folder", dir / "folder", StreamInput::kAccepted, ErrorCode::kNotAFile, FileKind::kFolder},
      // Told without opening it, which would wait for a writer.
      {"FIFO", dir / "fifo", StreamInput::kRefused, ErrorCode::kNotAFile, FileKind::kFifo},
      {"device", "/dev/null", StreamInput::kRefused, ErrorCode::kNotAFile,
       FileKind::kCharacterDevice},
  };
  for (const Case& c : cases) {
    const Status status = ReadFileBytes(c.path, kMaxFileBytes, c.streams).status();
    EXPECT_EQ(status.code(), c.code) << c.what;
    EXPECT_EQ(status.file_kind(), c.kind) << c.what;
    EXPECT_EQ(status.path(), c.path) << c.what;
  }

  // The writer waits in its open until the read opens the FIFO. It is joined before the assertion,
  // because leaving the test with a joinable thread would end the process.
  std::thread writer = FeedFifo(dir / "fifo", "床前明月光");
  Result<std::string> piped = ReadFileBytes(dir / "fifo", 1000, StreamInput::kAccepted);
  writer.join();
  ASSERT_TRUE(piped.ok()) << piped.status().message();
  EXPECT_EQ(piped.value(), "床前明月光");
  // A stream that ends at once is a successful read of nothing, not an error.
  Result<std::string> null = ReadFileBytes("/dev/null", 1000, StreamInput::kAccepted);
  ASSERT_TRUE(null.ok()) << null.status().message();
  EXPECT_EQ(null.value(), "");
}

TEST(ReadFileBytes, RefusesWhatIsLargerThanAllowedBeforeReadingIt) {
  testing::ScratchDir dir;
  testing::WriteBytes(dir / "sparse", "");
  // Growing an empty file this way gives it a size of 2^40 bytes with hardly any disk space used,
  // so the refusal has to come from the size and not from reading.
  fs::resize_file(dir / "sparse", std::uintmax_t{1} << 40);  // a terabyte of nothing
  const Status huge = ReadFileBytes(dir / "sparse", kMaxFileBytes).status();
  EXPECT_EQ(huge.code(), ErrorCode::kTooLarge);
  EXPECT_EQ(huge.limit(), kMaxFileBytes);
  EXPECT_EQ(huge.path(), dir / "sparse");
  // A stream has no size beforehand: it is cut off once it passes the bound.
  const Status endless = ReadFileBytes("/dev/zero", 100000, StreamInput::kAccepted).status();
  EXPECT_EQ(endless.code(), ErrorCode::kTooLarge);
  // The count is what had arrived when reading stopped, which lies past the bound because the
  // source never ends.
  EXPECT_GT(endless.count(), 100000u);
  // The bound is inclusive: 100 bytes pass with a limit of 100 and fail with 99.
  testing::WriteBytes(dir / "exact", std::string(100, 'x'));
  EXPECT_TRUE(ReadFileBytes(dir / "exact", 100).ok());
  EXPECT_EQ(ReadFileBytes(dir / "exact", 99).status().code(), ErrorCode::kTooLarge);
}

TEST(ReadFileHead, ReadsOnlyTheFirstBytes) {
  testing::ScratchDir dir;
  testing::WriteBytes(dir / "file", "0123456789");
  EXPECT_EQ(ReadFileHead(dir / "file", 4).value(), "0123");
  // Asking for more than the file holds is no error: 40 bytes wanted of 10 gives the 10.
  EXPECT_EQ(ReadFileHead(dir / "file", 40).value(), "0123456789");
  EXPECT_EQ(ReadFileHead(dir / "none", 4).status().code(), ErrorCode::kNotFound);
}

TEST(WriteFileAtomically, ReplacesAFileKeepingItsModeAndOwner) {
  testing::ScratchDir dir;
  const fs::path target = dir / "PMOUTPUT.pm6";
  // Much longer than the new text, so that an old tail left behind would show in the comparison.
  testing::WriteBytes(target, std::string(5000, 'o'));
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  // Giving a file to another owner takes root, so the owner is checked only then; the mode is
  // checked for everyone.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(target.c_str(), 1234, 4321), 0);
  }
  ASSERT_TRUE(WriteFileAtomically(target, "new document").ok());
  EXPECT_EQ(testing::ReadBytes(target), "new document");
  EXPECT_EQ(ModeOf(target) & 07777, 0600u);
  if (root) {
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 4321u);
  }
  // The target is the only entry left: the write cleaned up after itself.
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"PMOUTPUT.pm6"});
}

TEST(WriteFileAtomically, WritesThroughSymbolicLinksToTheirTargets) {
  testing::ScratchDir dir;
  fs::create_directory(dir / "docs");
  testing::WriteBytes(dir / "docs" / "real.pm6", "old");
  // A relative target counts from the folder the link stands in, not from the working directory of
  // the process.
  fs::create_symlink("docs/real.pm6", dir / "link.pm6");           // relative to its folder
  fs::create_symlink(dir / "link.pm6", dir / "link-to-link.pm6");  // two hops
  // The target does not exist yet. Writing through the link has to create docs/new.pm6 and leave
  // the link in place.
  fs::create_symlink("docs/new.pm6", dir / "dangling.pm6");
  ASSERT_TRUE(WriteFileAtomically(dir / "link-to-link.pm6", "through").ok());
  ASSERT_TRUE(WriteFileAtomically(dir / "dangling.pm6", "created").ok());
  // These look at the links themselves. Had the write renamed its file over a link, the link would
  // be a regular file now.
  EXPECT_TRUE(S_ISLNK(ModeOf(dir / "link.pm6")));
  EXPECT_TRUE(S_ISLNK(ModeOf(dir / "link-to-link.pm6")));
  EXPECT_TRUE(S_ISLNK(ModeOf(dir / "dangling.pm6")));
  EXPECT_EQ(testing::ReadBytes(dir / "docs" / "real.pm6"), "through");
  EXPECT_EQ(testing::ReadBytes(dir / "docs" / "new.pm6"), "created");
  EXPECT_EQ(Entries(dir / "docs"), (std::vector<std::string>{"new.pm6", "real.pm6"}));
  // Two links that point at each other have no final target; following them has to end with ELOOP
  // instead of going round for ever.
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  EXPECT_EQ(WriteFileAtomically(dir / "loop-a", "x").system_error(), ELOOP);
}

// Renaming a new file over a.pm6 would part the two names, with b.pm6 keeping the old bytes.
// Reading the new text through b.pm6 and a link count of 2 show that the same file was rewritten.
TEST(WriteFileAtomically, RewritesAHardLinkedFileInPlace) {
  testing::ScratchDir dir;
  // 3000 bytes are replaced by 7, so rewriting in place also has to cut the file to its new
  // length.
  testing::WriteBytes(dir / "a.pm6", std::string(3000, 'o'));
  fs::create_hard_link(dir / "a.pm6", dir / "b.pm6");
  ASSERT_TRUE(WriteFileAtomically(dir / "a.pm6", "shorter").ok());
  EXPECT_EQ(testing::ReadBytes(dir / "b.pm6"), "shorter");
  EXPECT_EQ(fs::hard_link_count(dir / "a.pm6"), 2u);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.pm6", "b.pm6"}));
}

TEST(WriteFileAtomically, WritesDevicesAndPipesInPlace) {
  testing::ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::string received;
  // Started first, because the write's open waits for a reader. `received` is complete only after
  // the join, when the writer's end has been closed.
  std::thread reader = DrainFifo(dir / "fifo", &received);
  const Status piped = WriteFileAtomically(dir / "fifo", "to the reader");
  reader.join();
  EXPECT_TRUE(piped.ok()) << piped.message();
  EXPECT_EQ(received, "to the reader");
  // Still a FIFO: it was written to, not replaced by a regular file.
  EXPECT_TRUE(S_ISFIFO(ModeOf(dir / "fifo")));

  // A device node of our own for /dev/null and /dev/full (made where the test
  // may: as root), so that a failure could never replace the system's.
  if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    // The skip leaves the test here; the FIFO checks above have already been made.
    GTEST_SKIP() << "no device nodes without root";
  }
  EXPECT_TRUE(WriteFileAtomically(dir / "null", "gone").ok());
  EXPECT_TRUE(S_ISCHR(ModeOf(dir / "null")));
  // /dev/full takes the open but fails each write with ENOSPC, so this error comes from the
  // writing itself.
  const Status full = WriteFileAtomically(dir / "full", "no room");
  EXPECT_EQ(full.system_error(), ENOSPC);
  EXPECT_EQ(full.path(), dir / "full");
  EXPECT_TRUE(S_ISCHR(ModeOf(dir / "full")));
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"fifo", "full", "null"}));
}

// A write cut short (here by a file size limit, as by a full disk) names the
// document, keeps the old one and leaves no temporary file.
TEST(WriteFileAtomically, AFailedWriteKeepsTheOldFileAndNamesTheDocument) {
  testing::ScratchDir dir;
  const fs::path target = dir / "PMOUTPUT.pm6";
  testing::WriteBytes(target, "previous document");
  // The second name forces the in-place way for `target`, while single.pm6 has one name and is
  // replaced by rename. Both ways of failing are covered.
  fs::create_hard_link(target, dir / "linked.pm6");
  testing::WriteBytes(dir / "single.pm6", "previous document");

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. Of the 10000
  // bytes below, 4096 fit and the rest is refused.
  small.rlim_cur = 4096;
  // SIGXFSZ ends the process by default. Ignored, it lets the write return EFBIG instead.
  void (*previous_handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The results are kept and checked after the limit and the handler are restored, so the checks
  // run under normal conditions.
  const Status renamed = WriteFileAtomically(dir / "single.pm6", std::string(10000, 'n'));
  const Status in_place = WriteFileAtomically(target, std::string(10000, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(renamed.code(), ErrorCode::kWriteFailed);
  EXPECT_EQ(renamed.system_error(), EFBIG);
  EXPECT_EQ(renamed.path(), dir / "single.pm6");
  // The temporary file's name must not reach the user, who knows only the document.
  EXPECT_EQ(renamed.message().find(".glossa-"), std::string::npos) << renamed.message();
  EXPECT_EQ(in_place.system_error(), EFBIG);
  EXPECT_EQ(in_place.path(), target);
  EXPECT_EQ(testing::ReadBytes(dir / "single.pm6"), "previous document");
  // The in-place write had already overwritten the file when it hit the limit, so the old 17 bytes
  // had to be written back.
  EXPECT_EQ(testing::ReadBytes(target), "previous document") << "put back as it was";
  EXPECT_EQ(Entries(dir.path()),
            (std::vector<std::string>{"PMOUTPUT.pm6", "linked.pm6", "single.pm6"}));
}

TEST(WriteFileAtomically, TakesTheLongestNamesAndRefusesFolders) {
  testing::ScratchDir dir;
  // 251 and 4 make 255 bytes, the longest name common Linux file systems take. A temporary name
  // made by adding to the document's own would be too long here.
  const std::string longest = std::string(251, 'a') + ".pm6";  // 255 bytes
  const Status written = WriteFileAtomically(dir / longest, "doc");
  EXPECT_TRUE(written.ok()) << written.message();
  EXPECT_EQ(testing::ReadBytes(dir / longest), "doc");
  // One byte more, 256, is refused by the system, and the error names the path asked for.
  const Status too_long = WriteFileAtomically(dir / ("b" + longest), "doc");
  EXPECT_EQ(too_long.system_error(), ENAMETOOLONG);
  EXPECT_EQ(too_long.path(), dir / ("b" + longest));
  fs::create_directory(dir / "folder.pm6");
  EXPECT_EQ(WriteFileAtomically(dir / "folder.pm6", "doc").system_error(), EISDIR);
  // The folder is what is missing, yet the status names the document, as the caller gave it.
  const Status no_folder = WriteFileAtomically(dir / "none" / "doc.pm6", "doc");
  EXPECT_EQ(no_folder.system_error(), ENOENT);
  EXPECT_EQ(no_folder.path(), dir / "none" / "doc.pm6");
}

// What a killed run left is removed by the next write into the folder; what
// a live run is writing, what is fresh and what is not ours by name stays.
TEST(WriteFileAtomically, RemovesTheTemporaryFilesOfKilledRuns) {
  testing::ScratchDir dir;
  // Only the first name is to be removed. The second is locked below, the third is recent, the
  // fourth has 5 characters where the others have 8, and the last lacks the leading dot.
  const std::vector<std::string> names = {".glossa-0a1b2c3d.tmp", ".glossa-live0000.tmp",
                                          ".glossa-fresh000.tmp", ".glossa-short.tmp",
                                          "glossa-0a1b2c3d.tmp"};
  for (const std::string& name : names) {
    testing::WriteBytes(dir / name, "partial");
    // Five minutes is old enough to count as left over; the skipped file keeps its time of a
    // moment ago.
    if (name != ".glossa-fresh000.tmp") SetAge(dir / name, std::chrono::minutes(5));
  }
  // The lock stands for a run still writing. flock belongs to the open file and not to the
  // process, so it holds against the write below although both are in this program.
  const int live = ::open((dir / ".glossa-live0000.tmp").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  ASSERT_TRUE(WriteFileAtomically(dir / "PMOUTPUT.pm6", "doc").ok());
  ::close(live);
  // Sorted by byte value: the dot comes first, then the capital P, then the small g.
  EXPECT_EQ(Entries(dir.path()),
            (std::vector<std::string>{".glossa-fresh000.tmp", ".glossa-live0000.tmp",
                                      ".glossa-short.tmp", "PMOUTPUT.pm6", "glossa-0a1b2c3d.tmp"}));
}

TEST(WriteFileAtomically, WritesInPlaceWhereTheFolderTakesNoNewFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  testing::ScratchDir dir;
  fs::create_directory(dir / "locked");
  testing::WriteBytes(dir / "locked" / "doc.pm6", "old");
  // Without write permission on the folder no file can be made or renamed in it, but the existing
  // doc.pm6 can still be opened and written.
  ASSERT_EQ(::chmod((dir / "locked").c_str(), 0500), 0);
  // Both results are taken before the folder's permissions are restored and checked after, so a
  // failing check does not leave it locked when the scratch folder is cleared away.
  const Status written = WriteFileAtomically(dir / "locked" / "doc.pm6", "new");
  const Status created = WriteFileAtomically(dir / "locked" / "other.pm6", "new");
  ::chmod((dir / "locked").c_str(), 0700);
  EXPECT_TRUE(written.ok()) << written.message();
  EXPECT_EQ(testing::ReadBytes(dir / "locked" / "doc.pm6"), "new");
  // There is no file to rewrite here and none may be made, so the folder's refusal is reported for
  // the document.
  EXPECT_EQ(created.system_error(), EACCES);
  EXPECT_EQ(created.path(), dir / "locked" / "other.pm6");
}

// The check makes the file the write would make: a folder of the kernel's
// takes no new file whatever its permission bits tell root, and a folder
// that takes one is left as it was.
TEST(CheckWritable, AgreesWithTheWriteWhereThePermissionBitsDoNotDecide) {
  testing::ScratchDir dir;
  EXPECT_TRUE(CheckWritable(dir / "new.pdf").ok());
  testing::WriteBytes(dir / "old.pdf", "old");
  EXPECT_TRUE(CheckWritable(dir / "old.pdf").ok());
  // new.pdf is not listed: the check took away what it had made. old.pdf is the one file left.
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"old.pdf"}));
  for (const char* kernel : {"/proc", "/sys"}) {
    // Systems without these folders pass over this part.
    if (!fs::is_directory(kernel)) continue;
    const fs::path target = fs::path(kernel) / "glossa-check.pdf";
    const Status checked = CheckWritable(target);
    EXPECT_EQ(checked.code(), ErrorCode::kWriteFailed) << kernel;
    EXPECT_EQ(checked.path(), target);
    // The check is only of use if its answer matches what the write then does, so the two are
    // compared directly.
    EXPECT_EQ(checked.ok(), WriteFileAtomically(target, "pdf").ok()) << kernel;
  }
}

}  // namespace
}  // namespace glossa

namespace glossa {
namespace {

// Pieces are written one after the other, more of them than one writev
// takes and empty ones among them, as a new file, over an old one, in place
// of a hard-linked one and to a pipe.
TEST(WriteFileAtomically, WritesPiecesAsTheirBytesOneAfterTheOther) {
  testing::ScratchDir dir;
  std::vector<std::string> parts;
  // Every seventh piece is empty, beginning with the first: 429 of the 3000. Linux takes 1024
  // pieces in one writev, so several calls are needed.
  for (int i = 0; i < 3000; ++i) parts.push_back(i % 7 == 0 ? "" : std::to_string(i) + ",");
  // More than the 65536 bytes a Linux pipe holds by default, so the FIFO write below has to wait
  // for its reader on the way.
  parts.push_back(std::string(200000, 'z'));
  // The views point into `parts`, which must not change or go away while they are in use.
  const std::vector<std::string_view> pieces(parts.begin(), parts.end());
  std::string joined;
  for (const std::string& part : parts) joined += part;

  testing::WriteBytes(dir / "old.pm6", "old");
  // Longer than the joined pieces, which come to under 215000 bytes, so the in-place write has to
  // shorten the file.
  testing::WriteBytes(dir / "linked.pm6", std::string(300000, 'o'));
  fs::create_hard_link(dir / "linked.pm6", dir / "other-name.pm6");
  for (const char* name : {"new.pm6", "old.pm6", "linked.pm6"}) {
    ASSERT_TRUE(WriteFileAtomically(dir / name, pieces).ok()) << name;
    EXPECT_EQ(testing::ReadBytes(dir / name), joined) << name;
  }
  // The other name shows the new bytes too, so the linked file was rewritten and not replaced.
  EXPECT_EQ(testing::ReadBytes(dir / "other-name.pm6"), joined);

  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::string received;
  std::thread reader = DrainFifo(dir / "fifo", &received);
  EXPECT_TRUE(WriteFileAtomically(dir / "fifo", pieces).ok());
  reader.join();
  EXPECT_EQ(received, joined);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"fifo", "linked.pm6", "new.pm6",
                                                           "old.pm6", "other-name.pm6"}));
}

// A group replaces nothing until Commit: staged files are written beside
// their targets, and Commit renames them all (a link followed, a hard-linked
// file written in place, mode kept); a failed Stage, or a group let go,
// leaves every target as it was and no temporary file.
TEST(AtomicWriteGroup, ReplacesEveryFileAtCommitOrNoneAtAll) {
  testing::ScratchDir dir;
  fs::create_directory(dir / "real");
  testing::WriteBytes(dir / "a.pm6", "old a");
  ::chmod((dir / "a.pm6").c_str(), 0640);
  testing::WriteBytes(dir / "real" / "b.pm6", "old b");
  fs::create_symlink("real/b.pm6", dir / "link.pm6");
  testing::WriteBytes(dir / "hard.pm6", "old hard");
  fs::create_hard_link(dir / "hard.pm6", dir / "real" / "hard-too.pm6");
  // The listing to return to whenever a group is given up.
  const std::vector<std::string> before = Entries(dir.path());

  {
    AtomicWriteGroup group;
    ASSERT_TRUE(group.Stage(dir / "a.pm6", "new a").ok());
    ASSERT_TRUE(group.Stage(dir / "link.pm6", "new b").ok());
    EXPECT_EQ(testing::ReadBytes(dir / "a.pm6"), "old a") << "not yet replaced";
    // One more entry and not two: the temporary file for link.pm6 stands beside the link's target,
    // in real/.
    EXPECT_EQ(Entries(dir.path()).size(), before.size() + 1) << "a temporary file beside a.pm6";
  }  // let go without Commit
  // The group's destructor removed the temporary files, in this folder and in real/.
  EXPECT_EQ(Entries(dir.path()), before);
  EXPECT_EQ(Entries(dir / "real"), (std::vector<std::string>{"b.pm6", "hard-too.pm6"}));
  EXPECT_EQ(testing::ReadBytes(dir / "a.pm6"), "old a");

  AtomicWriteGroup group;
  ASSERT_TRUE(group.Stage(dir / "a.pm6", "new a").ok());
  // The failure takes the earlier Stage of a.pm6 with it, so its temporary file is gone as well.
  const Status folder = group.Stage(dir / "real", "a folder is no file");
  EXPECT_EQ(folder.code(), ErrorCode::kWriteFailed);
  EXPECT_EQ(folder.path(), dir / "real");
  EXPECT_EQ(group.size(), 0u) << "a failed Stage empties the group";
  EXPECT_EQ(Entries(dir.path()), before);
  EXPECT_EQ(testing::ReadBytes(dir / "a.pm6"), "old a");

  // Joined they give "new b"; the empty piece in the middle adds nothing.
  const std::string_view pieces[] = {"new ", "", "b"};
  // The same group is used again after its failure. a.pm6 has to be staged anew, since nothing of
  // the first attempt was kept.
  ASSERT_TRUE(group.Stage(dir / "a.pm6", "new a").ok());
  ASSERT_TRUE(group.Stage(dir / "link.pm6", pieces).ok());
  ASSERT_TRUE(group.Stage(dir / "hard.pm6", "new hard").ok());
  ASSERT_TRUE(group.Stage(dir / "c.pm6", "new c").ok());
  EXPECT_EQ(testing::ReadBytes(dir / "hard.pm6"), "old hard") << "written in place at Commit";
  ASSERT_TRUE(group.Commit().ok());
  EXPECT_EQ(testing::ReadBytes(dir / "a.pm6"), "new a");
  // The mode set before staging was carried over to the file that replaced the old one.
  EXPECT_EQ(ModeOf(dir / "a.pm6") & 07777, 0640u);
  EXPECT_EQ(testing::ReadBytes(dir / "real" / "b.pm6"), "new b");
  EXPECT_TRUE(fs::is_symlink(dir / "link.pm6"));
  EXPECT_EQ(testing::ReadBytes(dir / "real" / "hard-too.pm6"), "new hard");
  EXPECT_EQ(testing::ReadBytes(dir / "c.pm6"), "new c");
  EXPECT_EQ(Entries(dir.path()),
            (std::vector<std::string>{"a.pm6", "c.pm6", "hard.pm6", "link.pm6", "real"}));
  // Commit leaves the group empty.
  EXPECT_EQ(group.size(), 0u);
}

// A rename that fails at Commit (a folder made where the file was to go
// since the Stage) is named; the files renamed before it are the new ones,
// the rest as they were, and no temporary file stays.
TEST(AtomicWriteGroup, ACommitThatFailsNamesTheFileAndRemovesTheRest) {
  testing::ScratchDir dir;
  testing::WriteBytes(dir / "first.pm6", "old first");
  testing::WriteBytes(dir / "last.pm6", "old last");
  AtomicWriteGroup group;
  // The order of staging is the order of the renames: first.pm6 goes through, x.pm6 fails and
  // last.pm6 is not reached.
  ASSERT_TRUE(group.Stage(dir / "first.pm6", "new first").ok());
  ASSERT_TRUE(group.Stage(dir / "x.pm6", "new x").ok());
  ASSERT_TRUE(group.Stage(dir / "last.pm6", "new last").ok());
  // Made after the Stage, which would have refused a folder, so that the failure comes at the
  // rename.
  fs::create_directory(dir / "x.pm6");
  testing::WriteBytes(dir / "x.pm6" / "inside", "");
  const Status committed = group.Commit();
  EXPECT_EQ(committed.code(), ErrorCode::kWriteFailed);
  EXPECT_EQ(committed.path(), dir / "x.pm6");
  // Commit does not undo renames already made, so after a failure a caller may find some files new
  // and others old.
  EXPECT_EQ(testing::ReadBytes(dir / "first.pm6"), "new first");
  EXPECT_EQ(testing::ReadBytes(dir / "last.pm6"), "old last");
  // The temporary files for x.pm6 and last.pm6 are both gone, although neither was renamed.
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"first.pm6", "last.pm6", "x.pm6"}));
}

}  // namespace
}  // namespace glossa

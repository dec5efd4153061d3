// The compiled script and its cache: an image is refused whatever part of it
// is damaged, and a cache file that is damaged, cut short, foreign or made
// from another script is found out and compiled anew, never used; a folder
// that is not the user's alone is neither read nor written, a link or a FIFO
// named as a cache file is skipped and replaced, and an edit of the script is
// seen however close to its reading it comes.
#include "engine/script_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <random>
#include <thread>

#include "base/gbk_codec.h"
#include "base/text_file.h"
#include "engine/cache_folder.h"
#include "engine/script_compiler.h"
#include "engine/script_format.h"
#include "engine/script_pass.h"
#include "tests/support/scratch_dir.h"

namespace glossa {
namespace {

namespace fs = std::filesystem;

// Three sections that work as a chain on 银行: the first marks 银 up as yin2, the second 行 as xing2,
// and the third finds those two markups side by side and turns xing2 into hang2. A result with
// hang2 therefore shows that the sections ran in order; 行 alone keeps xing2.
const std::u16string kScriptText =
    u"; test\r\n[Found]\r\n银\r\n\r\n[F]银[C]yin2[HK]\r\n[Found]\r\n行\r\n\r\n[F]行[C]xing2[HK]\r\n"
    u"[Found]\r\n[F]银[C]yin2[HK][F]行[C]xing2[HK]\r\nword\r\n[F]银[C]yin2[HK][F]行[C]hang2[HK]"
    u"\r\n";

std::u16string MarkedUp(const Script& script, std::u16string_view text) {
  return RunScriptPass(script, std::u16string(text), nullptr).work_text;
}

// The files of the cache folder whose names start with `prefix`.
std::vector<fs::path> FilesOf(const fs::path& folder, std::string_view prefix = "script-") {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().starts_with(prefix)) files.push_back(entry.path());
  }
  return files;
}

// The one compiled script the cache folder holds.
fs::path OnlyFile(const fs::path& folder) {
  const std::vector<fs::path> files = FilesOf(folder);
  EXPECT_EQ(files.size(), 1u);
  return files.empty() ? fs::path() : files.front();
}

// A kept file's bytes replaced, as another writer would (the cache writes its
// files read-only).
void Replace(const fs::path& file, std::string_view bytes) {
  fs::remove(file);
  testing::WriteBytes(file, bytes);
}

// gtest makes a new fixture object for each test, so the script is written afresh every time. dir_
// has to stay declared first because both paths are built from it. The cache folder is not made
// here: the first load has to make it.
class ScriptCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::WriteBytes(script_path_, gbk::Encode(kScriptText).value()); }
  Result<Script> Load() { return LoadCompiledScript(script_path_, 1 << 20, cache_); }

  testing::ScratchDir dir_;
  const fs::path script_path_ = dir_ / "RUBETA.DAT";
  const fs::path cache_ = dir_ / "cache" / "glossa";
};

TEST_F(ScriptCacheTest, CompilesOnceAndThenMapsTheKeptFile) {
  Result<Script> first = Load();
  ASSERT_TRUE(first.ok()) << first.status().message();
  const fs::path kept = OnlyFile(cache_);
  struct stat before {};
  ASSERT_EQ(::stat(kept.c_str(), &before), 0);
  EXPECT_EQ(before.st_mode & 0777, 0400u) << "so that nothing cuts it short while it is mapped";
  struct stat folder {};
  ASSERT_EQ(::stat(cache_.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the user's own, as the XDG folders are";

  Result<Script> second = Load();
  ASSERT_TRUE(second.ok());
  struct stat after {};
  ASSERT_EQ(::stat(kept.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "a good file is used, not written again";
  EXPECT_EQ(second->image(), first->image());
  EXPECT_EQ(MarkedUp(second.value(), u"银行"), u"[F]银[C]yin2[HK][F]行[C]hang2[HK]");
}

TEST_F(ScriptCacheTest, AnEditedScriptIsCompiledAnew) {
  ASSERT_TRUE(Load().ok());
  testing::WriteBytes(script_path_,
                      gbk::Encode(kScriptText + u"[Found]\r\nhang2\r\n\r\nxing2\r\n").value());
  Result<Script> edited = Load();
  ASSERT_TRUE(edited.ok());
  EXPECT_EQ(edited->size(), 4u);
  EXPECT_EQ(MarkedUp(edited.value(), u"银行"), u"[F]银[C]yin2[HK][F]行[C]xing2[HK]");
  EXPECT_EQ(FilesOf(cache_).size(), 2u);
}

// Each way a kept file can be wrong, made to the file after the first load;
// the next load must compile anew and leave a good file behind.
TEST_F(ScriptCacheTest, AWrongKeptFileIsCompiledAnewAndReplaced) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;
  };
  const Case cases[] = {
      {"a byte of a text flipped", [](std::string& f) { f[f.size() / 2] ^= 0x20; }},
      {"a byte of the header flipped", [](std::string& f) { f[40] ^= 1; }},
      {"cut short", [](std::string& f) { f.resize(f.size() - 8); }},
      {"cut to nothing", [](std::string& f) { f.clear(); }},
      {"another program's file", [](std::string& f) { f.assign(f.size(), 'x'); }},
      {"another version, sealed",
       [](std::string& f) {
         f[8] ^= 0x7F;
         script_format::SealImage(f);
       }},
      {"another script's image",
       [](std::string& f) {
         f = Script::FromBytes(gbk::Encode(u"[Found]\r\n银\r\n\r\nX\r\n").value()).image();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(cache_);
    ASSERT_TRUE(Load().ok());
    const fs::path kept = OnlyFile(cache_);
    const std::string good = testing::ReadBytes(kept);
    std::string spoilt = good;
    c.spoil(spoilt);
    Replace(kept, spoilt);

    Result<Script> again = Load();
    ASSERT_TRUE(again.ok()) << again.status().message();
    EXPECT_EQ(MarkedUp(again.value(), u"银行"), u"[F]银[C]yin2[HK][F]行[C]hang2[HK]");
    EXPECT_EQ(testing::ReadBytes(kept), good);
  }
}

TEST_F(ScriptCacheTest, WithoutAWritableFolderTheScriptIsCompiledForTheRun) {
  testing::WriteBytes(dir_ / "a-file", "x");
  // Nobody, root included, can make a folder below a regular file, which taking away the write
  // permission would not ensure.
  const fs::path impossible = dir_ / "a-file" / "glossa";
  Result<Script> script = LoadCompiledScript(script_path_, 1 << 20, impossible);
  ASSERT_TRUE(script.ok()) << script.status().message();
  EXPECT_EQ(MarkedUp(script.value(), u"行"), u"[F]行[C]xing2[HK]");
  Result<Script> uncached = LoadCompiledScript(script_path_, 1 << 20, {});
  ASSERT_TRUE(uncached.ok());
  EXPECT_EQ(uncached->image(), script->image());
  EXPECT_EQ(LoadCompiledScript(dir_ / "none.DAT", 1 << 20, cache_).status().code(),
            ErrorCode::kNotFound);
  // The loads that succeeded were given other folders, so this shows that a script that is not
  // found leaves no cache folder behind.
  EXPECT_FALSE(fs::exists(cache_));
}

TEST_F(ScriptCacheTest, KeepsTheNewestScriptsAndRemovesWhatAKilledRunLeft) {
  ASSERT_TRUE(Load().ok());
  const fs::path stale = cache_ / ".tmp-1-2-3", fresh = cache_ / ".tmp-4-5-6";
  testing::WriteBytes(stale, "left by a run killed an hour ago");
  testing::WriteBytes(fresh, "a run writing now");
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
  for (std::size_t i = 0; i < kScriptsKept + 3; ++i) {
    testing::WriteBytes(
        script_path_, gbk::Encode(kScriptText + u"; edit " + std::u16string(i + 1, u'x')).value());
    ASSERT_TRUE(Load().ok());
  }
  EXPECT_EQ(FilesOf(cache_).size(), kScriptsKept);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));
}

// The kept image of the test's script replaced by one that reads 行 as
// "forged", sealed with the checksums and the source's size and hash, as
// another writer could make it: a cache that reads it gives the wrong
// reading.
void PlantForgedImage(const fs::path& kept) {
  std::string forged(Script::FromText(u"[Found]\r\n行\r\n\r\n[F]行[C]forged[HK]\r\n").image());
  const std::string good = testing::ReadBytes(kept);
  script_format::Header h, g;
  std::memcpy(&h, forged.data(), sizeof h);
  std::memcpy(&g, good.data(), sizeof g);
  h.script_size = g.script_size;
  std::memcpy(h.script_hash, g.script_hash, sizeof h.script_hash);
  std::memcpy(forged.data(), &h, sizeof h);
  script_format::SealImage(forged);
  Replace(kept, forged);
}

TEST_F(ScriptCacheTest, AFolderThatIsNotTheUsersAloneIsNeitherReadNorWritten) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    std::function<void(const fs::path& kept)> open_up;
    CacheRefusal::Reason reason;
    bool needs_root;
  };
  const Case cases[] = {
      {"the folder writable by its group",
       [&](const fs::path&) {
         fs::permissions(cache_, fs::perms::group_write, fs::perm_options::add);
       },
       CacheRefusal::Reason::kOpenToOthers, false},
      {"the folder writable by all",
       [&](const fs::path&) {
         fs::permissions(cache_, fs::perms::others_write, fs::perm_options::add);
       },
       CacheRefusal::Reason::kOpenToOthers, false},
      {"a file writable by its group",
       [&](const fs::path& kept) {
         fs::permissions(kept, fs::perms::group_write, fs::perm_options::add);
       },
       CacheRefusal::Reason::kOpenToOthers, false},
      {"a file of another user",
       [&](const fs::path& kept) { ASSERT_EQ(::lchown(kept.c_str(), 4242, 4242), 0); },
       CacheRefusal::Reason::kNotTheUsers, true},
      {"the folder of another user",
       [&](const fs::path&) { ASSERT_EQ(::lchown(cache_.c_str(), 4242, 4242), 0); },
       CacheRefusal::Reason::kNotTheUsers, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && !root) {
      std::printf("skipped \"%s\": only root can give a file to another user\n", c.what);
      continue;
    }
    fs::remove_all(cache_);
    ASSERT_TRUE(Load().ok());
    const fs::path kept = OnlyFile(cache_);
    PlantForgedImage(kept);
    {
      // The forgery is what such a folder could hold: the cache would use it.
      Result<Script> fooled = Load();
      ASSERT_TRUE(fooled.ok());
      ASSERT_EQ(MarkedUp(fooled.value(), u"行"), u"[F]行[C]forged[HK]");
    }
    const std::string forged = testing::ReadBytes(kept);
    c.open_up(kept);
    const std::size_t entries = std::distance(fs::directory_iterator(cache_), {});

    Result<Script> script = Load();
    ASSERT_TRUE(script.ok()) << script.status().message();
    EXPECT_EQ(MarkedUp(script.value(), u"行"), u"[F]行[C]xing2[HK]") << "nothing read from it";
    EXPECT_EQ(testing::ReadBytes(kept), forged) << "nothing written to it";
    EXPECT_EQ(std::distance(fs::directory_iterator(cache_), {}), entries);
    const std::optional<CacheRefusal> refusal = CheckCacheFolder(cache_);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->reason, c.reason);
    EXPECT_FALSE(refusal->Describe().empty());
  }

  // A folder that is a link to another is not followed.
  fs::remove_all(cache_);
  fs::create_directories(dir_ / "elsewhere");
  fs::create_directory_symlink(dir_ / "elsewhere", cache_);
  ASSERT_TRUE(Load().ok());
  EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
  ASSERT_TRUE(CheckCacheFolder(cache_).has_value());
  EXPECT_EQ(CheckCacheFolder(cache_)->reason, CacheRefusal::Reason::kNotAFolder);
  EXPECT_FALSE(CheckCacheFolder(dir_ / "none").has_value()) << "a folder yet to be made is fine";
}

// Runs `load` and fails the test, rather than hang it, when it does not end.
Result<Script> WithinSeconds(int seconds, const std::function<Result<Script>()>& load) {
  auto done = std::make_shared<std::promise<Result<Script>>>();
  std::future<Result<Script>> result = done->get_future();
  std::thread([done, load] { done->set_value(load()); }).detach();
  if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "the load did not end";
    std::_Exit(1);
  }
  return result.get();
}

TEST_F(ScriptCacheTest, ALinkOrAFifoNamedAsTheCompiledScriptIsSkippedAndReplaced) {
  ASSERT_TRUE(Load().ok());
  const fs::path kept = OnlyFile(cache_);
  const fs::path notes = dir_ / "notes.txt";
  testing::WriteBytes(notes, "the user's notes");
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0); }},
      {"a link to the user's notes", [&] { fs::create_symlink(notes, kept); }},
      {"a link to nothing", [&] { fs::create_symlink(dir_ / "gone", kept); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(kept);
    c.make();
    Result<Script> script = WithinSeconds(20, [&] { return Load(); });
    ASSERT_TRUE(script.ok()) << script.status().message();
    EXPECT_EQ(MarkedUp(script.value(), u"银行"), u"[F]银[C]yin2[HK][F]行[C]hang2[HK]");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kept))) << "replaced by the image";
    EXPECT_EQ(testing::ReadBytes(notes), "the user's notes");
    EXPECT_FALSE(fs::exists(dir_ / "gone"));
  }
}

// Each edit keeps the script's size; the record of the script is trusted
// before it is made (the script's times lie well before its reading).
TEST_F(ScriptCacheTest, AnEditIsAlwaysSeen) {
  std::u16string edited_text = kScriptText;
  edited_text.replace(edited_text.find(u"xing2"), 5, u"hing2");
  const std::string edited = gbk::Encode(edited_text).value();
  const auto set_times = [](const fs::path& path, const timespec& modified) {
    const timespec times[2] = {modified, modified};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  const struct {
    const char* what;
    bool settled;  // the record was made before the edit
    std::function<void(const struct stat& before)> edit;
  } cases[] = {
      {"right after the reading", false,
       [&](const struct stat&) { testing::WriteBytes(script_path_, edited); }},
      {"in place, its time put back", true,
       [&](const struct stat& before) {
         testing::WriteBytes(script_path_, edited);
         set_times(script_path_, before.st_mtim);
       }},
      {"replaced by another file of its time", true,
       [&](const struct stat& before) {
         testing::WriteBytes(dir_ / "new.DAT", edited);
         set_times(dir_ / "new.DAT", before.st_mtim);
         fs::rename(dir_ / "new.DAT", script_path_);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(cache_);
    testing::WriteBytes(script_path_, gbk::Encode(kScriptText).value());
    if (c.settled) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(Load().ok());
    ASSERT_EQ(FilesOf(cache_, "source-").size(), c.settled ? 1u : 0u)
        << "a record is kept only of a script whose times lie well before its reading";
    struct stat before {};
    ASSERT_EQ(::stat(script_path_.c_str(), &before), 0);
    c.edit(before);
    Result<Script> script = Load();
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(MarkedUp(script.value(), u"行"), u"[F]行[C]hing2[HK]");
  }
}

TEST(SourceUnchanged, TrustsOnlyTheSameStampOfTimesWellBeforeTheReading) {
  const timespec read_at{1'000'000, 500'000'000};
  const SourceStamp fine{1, 2, 3, {999'990, 123}, {999'990, 456}};
  const SourceStamp seconds{1, 2, 3, {999'990, 0}, {999'990, 0}};
  const auto with = [](SourceStamp s, const std::function<void(SourceStamp&)>& change) {
    change(s);
    return s;
  };
  const struct {
    const char* what;
    SourceStamp recorded, now;
    bool unchanged;
  } cases[] = {
      {"the same, long before", fine, fine, true},
      {"whole seconds, long before", seconds, seconds, true},
      {"another device", fine, with(fine, [](SourceStamp& s) { ++s.device; }), false},
      {"another inode", fine, with(fine, [](SourceStamp& s) { ++s.inode; }), false},
      {"another size", fine, with(fine, [](SourceStamp& s) { ++s.size; }), false},
      {"modified a nanosecond later", fine,
       with(fine, [](SourceStamp& s) { ++s.modified.tv_nsec; }), false},
      {"changed a nanosecond later", fine, with(fine, [](SourceStamp& s) { ++s.changed.tv_nsec; }),
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SourceUnchanged(c.recorded, c.now, read_at), c.unchanged) << c.what;
  }
  // Times that close to the reading could be those of a later edit too.
  const auto near = [&](std::int64_t s, long ns, bool whole_seconds, bool modified) {
    SourceStamp stamp = whole_seconds ? seconds : fine;
    (modified ? stamp.modified : stamp.changed) = {s, ns};
    return SourceUnchanged(stamp, stamp, read_at);
  };
  for (bool modified : {true, false}) {
    EXPECT_FALSE(near(1'000'000, 450'000'000, false, modified)) << "50 ms before";
    EXPECT_TRUE(near(1'000'000, 350'000'000, false, modified)) << "150 ms before";
    EXPECT_FALSE(near(999'999, 0, true, modified)) << "a whole second before";
    EXPECT_TRUE(near(999'997, 0, true, modified)) << "three whole seconds before";
    EXPECT_FALSE(near(1'000'001, 0, true, modified)) << "after the reading";
  }
}

TEST(CacheFolder, FollowsTheXdgBaseDirectories) {
  const char* old_cache = std::getenv("XDG_CACHE_HOME");
  const char* old_home = std::getenv("HOME");
  // The values are copied before the first setenv, which may overwrite what getenv pointed to. The
  // pointers are afterwards only compared with null, to tell an unset variable from an empty one.
  const std::string saved_cache = old_cache ? old_cache : "", saved_home = old_home ? old_home : "";
  ::setenv("HOME", "/home/u", 1);
  ::setenv("XDG_CACHE_HOME", "/var/c", 1);
  EXPECT_EQ(CacheFolder(), fs::path("/var/c/glossa"));
  ::setenv("XDG_CACHE_HOME", "relative", 1);
  EXPECT_EQ(CacheFolder(), fs::path("/home/u/.cache/glossa"));
  ::unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(CacheFolder(), fs::path("/home/u/.cache/glossa"));
  ::unsetenv("HOME");
  EXPECT_TRUE(CacheFolder().empty());
  if (old_home) ::setenv("HOME", saved_home.c_str(), 1);
  if (old_cache) ::setenv("XDG_CACHE_HOME", saved_cache.c_str(), 1);
}

// The image is refused when any one of its bytes differs or any part of it
// is missing, and a sealed image with tables out of bounds is refused too.
TEST(ScriptImage, RefusesEveryDamageAndEveryCut) {
  const std::string good(Script::FromText(kScriptText).image());
  // The undamaged image has to be accepted first, or the refusals below would prove nothing.
  ASSERT_TRUE(Script::FromImage(good, nullptr).ok());
  std::string image = good;
  for (std::size_t i = 0; i < good.size(); ++i) {
    image[i] ^= 0x10;
    ASSERT_FALSE(Script::FromImage(image, nullptr).ok()) << "byte " << i;
    image[i] = good[i];
  }
  for (std::size_t n = 0; n < good.size(); ++n) {
    ASSERT_FALSE(Script::FromImage(std::string(good, 0, n), nullptr).ok()) << "cut at " << n;
  }
  std::string sealed = good;
  script_format::Header h;
  std::memcpy(&h, sealed.data(), sizeof h);
  h.refs.count = sealed.size();  // more references than the image has room for
  std::memcpy(sealed.data(), &h, sizeof h);
  // With the seal made to fit again, the count that is too large is what is left to be refused.
  script_format::SealImage(sealed);
  EXPECT_EQ(Script::FromImage(sealed, nullptr).status().code(), ErrorCode::kInvalidData);
}

// The compiler reads a script file's bytes as their decoded text: the same
// image, for line ends of every kind, marker lines with spaces, tabs or a
// two-byte character before them, lead bytes before a line end or at the
// end, and random bytes of the characters that matter.
TEST(ScriptImage, CompiledFromTheBytesAsFromTheirText) {
  const auto same = [](const std::string& bytes) {
    const DataText data = DecodeDataText(bytes);
    const std::string from_text =
        CompileScript(data.text, bytes.size(), HashOf(bytes), data.damaged_line);
    return from_text == CompileScriptBytes(std::string(bytes));
  };
  const char* const cases[] = {
      "",
      "[Found]\r\nab\r\n\r\ncd\r\n",
      "[Found]\nab\n\ncd\n",                         // no CR at all: LF ends the lines
      "[Found]\r\na\nb\r\n\r\nc\rd\r\n",             // a lone LF is data, a lone CR ends
      "  [Found] \r\n\xd2\xf8\r\n\r\n\xd0\xd0\r\n",  // spaces around the marker
      "\t[Found]\r\nx\r\n\r\ny\r\n",                 // a tab makes it no marker
      "\x81[Found]\r\nx\r\n\r\ny\r\n",               // nor a lead byte before it
      "[Found]\r\n\x81\r\n\r\n\xfe\r\n\x81",         // lead bytes before line ends
      "[Found]\r\nab\r\n",                           // unfinished
  };
  for (const char* c : cases) EXPECT_TRUE(same(c)) << ::testing::PrintToString(std::string(c));
  std::mt19937 random(7);
  const char alphabet[] = {'[',  'F', 'o',    'u',    'n',    'd',    ']',    ' ',    '\r',
                           '\n', 'a', '\x81', '\xd2', '\xf8', '\x40', '\x7f', '\xfe', '\xff'};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const std::size_t length = random() % 200;
    for (std::size_t i = 0; i < length; ++i) {
      bytes += random() % 4 == 0 ? std::string("[Found]")
                                 : std::string(1, alphabet[random() % sizeof alphabet]);
    }
    ASSERT_TRUE(same(bytes)) << ::testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace glossa

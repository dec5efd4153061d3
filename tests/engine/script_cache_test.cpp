// The compiled script and its cache: an image is refused whatever part of it
// is damaged, and a cache file that is damaged, cut short, foreign or made
// from another script is found out and compiled anew, never used.
#include "engine/script_cache.h"
#include "engine/cache_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "base/gbk_codec.h"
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

// The one file the cache folder holds.
fs::path OnlyFile(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  // EXPECT, because the ASSERT macros return without a value and cannot stand in a function that
  // has a result. An empty folder therefore goes on to give an empty path; a folder that does not
  // exist makes the iterator throw.
  EXPECT_EQ(files.size(), 1u);
  return files.empty() ? fs::path() : files.front();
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
  struct stat folder {};
  ASSERT_EQ(::stat(cache_.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the user's own, as the XDG folders are";

  // The inode tells the old file from a new one renamed into its place, which would have another
  // number even with equal bytes.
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
  // The added fourth section turns hang2 back into xing2, so the result shows which script was
  // used: the file kept for the first one would still give hang2.
  testing::WriteBytes(script_path_,
                      gbk::Encode(kScriptText + u"[Found]\r\nhang2\r\n\r\nxing2\r\n").value());
  Result<Script> edited = Load();
  ASSERT_TRUE(edited.ok());
  EXPECT_EQ(edited->size(), 4u);
  EXPECT_EQ(MarkedUp(edited.value(), u"银行"), u"[F]银[C]yin2[HK][F]行[C]xing2[HK]");
  EXPECT_EQ(std::distance(fs::directory_iterator(cache_), {}), 2);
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
         // Sealing again makes the seal fit the altered bytes, so the refusal has to come from the
         // changed byte itself.
         f[8] ^= 0x7F;
         script_format::SealImage(f);
       }},
      {"another script's image",
       [](std::string& f) {
         // A sound image, but of another script: were it used, 银行 would come out as X行.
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
    testing::WriteBytes(kept, spoilt);

    Result<Script> again = Load();
    ASSERT_TRUE(again.ok()) << again.status().message();
    EXPECT_EQ(MarkedUp(again.value(), u"银行"), u"[F]银[C]yin2[HK][F]行[C]hang2[HK]");
    // The bad file is replaced under its own name, and compiling the same script again gives the
    // same bytes.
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

TEST_F(ScriptCacheTest, KeepsTheNewestScripts) {
  // The edit is a comment with one x more each round: the sections stay the same while the
  // script's bytes differ, which is enough to need a new file.
  for (std::size_t i = 0; i < kScriptsKept + 3; ++i) {
    testing::WriteBytes(
        script_path_, gbk::Encode(kScriptText + u"; edit " + std::u16string(i + 1, u'x')).value());
    ASSERT_TRUE(Load().ok());
  }
  EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(cache_), {})),
            kScriptsKept);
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

}  // namespace
}  // namespace glossa

// Where the programs find their data and the user's folders.
#include "base/data_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/scratch_dir.h"

namespace glossa {
namespace {
namespace fs = std::filesystem;

using testing::ScratchDir;

TEST(DataLocationTest, ShippedFolderBesideTheProgramThenInThePrefixThenInTheSourceTree) {
  ScratchDir dir;
  const fs::path source = dir / "src-data";
  fs::create_directories(source);
  const UserFolders none;

  // A prefix: bin/ with share/glossa beside it.
  fs::create_directories(dir / "prefix" / "bin");
  fs::create_directories(dir / "prefix" / "share" / "glossa");
  DataLocations installed = FindDataLocations(dir / "prefix" / "bin", source, none);
  EXPECT_EQ(installed.shipped, (dir / "prefix" / "share" / "glossa").lexically_normal());
  EXPECT_FALSE(installed.in_program_folder);

  // A build tree or a copy run in place: data/ beside the program wins.
  fs::create_directories(dir / "prefix" / "bin" / "data");
  DataLocations beside = FindDataLocations(dir / "prefix" / "bin", source, none);
  EXPECT_EQ(beside.shipped, dir / "prefix" / "bin" / "data");
  EXPECT_TRUE(beside.in_program_folder);
  EXPECT_EQ(SettingsFolder(beside), beside.shipped);

  EXPECT_EQ(FindDataLocations(dir / "elsewhere", source, none).shipped, source);
  // Nothing at all: the files are expected beside the program, and named so.
  EXPECT_EQ(FindDataLocations(dir / "elsewhere", "", none).shipped, dir / "elsewhere" / "data");
}

TEST(DataLocationTest, UserFoldersFollowXdgAndFallBackToTheHomeFolder) {
  const struct {
    UserFolders user;
    fs::path data, config;
  } cases[] = {
      {{"/home/u", "", ""}, "/home/u/.local/share/glossa", "/home/u/.config/glossa"},
      {{"/home/u", "/x/data", "/x/config"}, "/x/data/glossa", "/x/config/glossa"},
      // Relative XDG values are to be ignored.
      {{"/home/u", "rel/data", "rel/config"},
       "/home/u/.local/share/glossa",
       "/home/u/.config/glossa"},
      {{"", "", ""}, "", ""},
  };
  for (const auto& c : cases) {
    const DataLocations locations = FindDataLocations("/nowhere/bin", "", c.user);
    EXPECT_EQ(locations.user_data, c.data);
    EXPECT_EQ(locations.user_config, c.config);
  }
}

TEST(DataLocationTest, InstalledProgramKeepsSettingsInTheUsersConfigFolder) {
  ScratchDir dir;
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "share" / "glossa");
  const DataLocations locations =
      FindDataLocations(dir / "bin", "", UserFolders{dir / "home", "", ""});
  EXPECT_EQ(SettingsFolder(locations), dir / "home" / ".config" / "glossa");

  // A copy run in place whose data folder cannot be written counts as
  // installed. (Root may write anywhere; the check is for users.)
  if (geteuid() != 0) {
    fs::create_directories(dir / "ro" / "data");
    chmod((dir / "ro" / "data").c_str(), 0555);
    const DataLocations readOnly =
        FindDataLocations(dir / "ro", "", UserFolders{dir / "home", "", ""});
    EXPECT_FALSE(readOnly.in_program_folder);
    EXPECT_EQ(SettingsFolder(readOnly), dir / "home" / ".config" / "glossa");
    chmod((dir / "ro" / "data").c_str(), 0755);
  }
}

TEST(DataLocationTest, UsersCopyComesFirstAndSettingsNameDataFiles) {
  ScratchDir dir;
  fs::create_directories(dir / "data");
  fs::create_directories(dir / "home" / ".local" / "share" / "glossa");
  const DataLocations locations =
      FindDataLocations(dir.path(), "", UserFolders{dir / "home", "", ""});
  const fs::path own = dir / "home" / ".local" / "share" / "glossa";
  testing::WriteBytes(own / "RUBETA.DAT", "edited");

  EXPECT_EQ(DataFile(locations, "RUBETA.DAT"), own / "RUBETA.DAT");
  EXPECT_EQ(DataFile(locations, "RUBETA.PRO"), dir / "data" / "RUBETA.PRO");
  const struct {
    fs::path value, resolved;
  } settings[] = {
      {"", own / "RUBETA.DAT"},
      {"RUBETA-CITATION.DAT", dir / "data" / "RUBETA-CITATION.DAT"},
      {"/srv/my script.dat", "/srv/my script.dat"},
      {"sub/x.dat", "sub/x.dat"},
  };
  for (const auto& s : settings) {
    EXPECT_EQ(ResolveDataSetting(locations, s.value, "RUBETA.DAT"), s.resolved) << s.value;
  }
}

}  // namespace
}  // namespace glossa

// The start-up of the window program: the application folder and the state
// it takes from the settings file.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/gbk_codec.h"
#include "platform/qt/fs_path.h"

namespace glossa {
namespace {

TEST(AppDirTest, OneTrailingSeparatorGoesUnlessItIsTheRoot) {
  const struct {
    const char* reported;
    const char* appDir;
  } cases[] = {{"/opt/glossa", "/opt/glossa"},
               {"/opt/glossa/", "/opt/glossa"},
               {"/", "/"},
               {"C:\\", "C:"},
               {"C:\\Glossa", "C:\\Glossa"}};
  for (const auto& c : cases) {
    EXPECT_EQ(appDirFromProgramFolder(QString::fromLatin1(c.reported)),
              QString::fromLatin1(c.appDir))
        << c.reported;
  }
}

TEST(StartUpTest, SetsTheStateFromTheSettingsFileOrWarns) {
  const struct {
    const char* name;
    const char16_t* file;  // nullptr: no settings file
    bool found;
    const char* saveDir;     // "<program>": the program's folder as reported
    const char* scriptPath;  // "<default>": appDir/data/RUBETA.DAT
    const char* marks = "";  // the two marks, one after the other
    const char* templ = "RUBETA.PRO";
    bool flow = false;
  } cases[] = {
      {"no file", nullptr, false, "", "<default>"},
      {"one line", u"[Glossa]\r\n", false, "", "<default>"},
      {"older form", u"[Glossa]\r\nsavepath=/srv/out/\r\n", true, "/srv/out", "<default>"},
      {"dialog form", u"[Glossa]\r\ndictpath=/srv/my.dat\r\nsavepath=/srv/out\r\n", true,
       "/srv/out", "/srv/my.dat"},
      // The marks act, so they are in force from the start, as the dialog shows them.
      {"dialog form, empty", u"\r\ndictpath=\r\nsavepath=\r\nenterflag=e\r\nlineflag=l\r\n", true,
       "<program>", "<default>", "el"},
      {"template and flow",
       u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\ntemplate=RUBETA-LARGE.PRO\r\n"
       u"flow=1\r\n",
       true, "<program>", "<default>", "", "RUBETA-LARGE.PRO", true},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("data")));
    if (c.file) {
      QFile file(dir.filePath(QStringLiteral("data/sysset.dat")));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString(gbk::Encode(c.file).value()));
    }
    const QString program = dir.path() + u'/';
    const QString appDir = dir.path();
    AppState state;
    state.saveDir = "/stale";
    const DataLocations data = FindDataLocations(toFsPath(program), "", UserFolders{});
    EXPECT_EQ(startUp(state, program, data), c.found) << c.name;
    EXPECT_EQ(fromFsPath(state.appDir), appDir) << c.name;
    const QString saveDir = QString::fromLatin1(c.saveDir);
    EXPECT_EQ(fromFsPath(state.saveDir), saveDir == u"<program>" ? program : saveDir) << c.name;
    const QString script = QString::fromLatin1(c.scriptPath);
    EXPECT_EQ(fromFsPath(state.scriptPath),
              script == u"<default>" ? appDir + u"/data/RUBETA.DAT"_qs : script)
        << c.name;
    EXPECT_EQ(fromFsPath(state.templatePath), appDir + u"/data/"_qs + QString::fromLatin1(c.templ))
        << c.name;
    EXPECT_EQ(state.enterFlag + state.lineFlag, QString::fromLatin1(c.marks)) << c.name;
    EXPECT_EQ(state.flow, c.flow) << c.name;
  }
}

// An installed program: the data in share/glossa, the settings, until the
// user saves their own, from the shipped file there; the save folder that an
// empty setting stands for is the user's, not the program's read-only one;
// an edited copy of the script in the user's data folder is used.
TEST(StartUpTest, InstalledProgramReadsTheShippedDefaultsAndTheUsersCopies) {
  QTemporaryDir dir;
  QDir root(dir.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("usr/bin")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("usr/share/glossa")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("home/.local/share/glossa")));
  for (const char* name : {"usr/share/glossa/sysset.dat", "home/.local/share/glossa/RUBETA.DAT"}) {
    QFile file(root.filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\r\ndictpath=\r\nsavepath=\r\n");
  }
  const QString program = root.filePath(QStringLiteral("usr/bin"));
  const DataLocations data = FindDataLocations(
      toFsPath(program), "", UserFolders{toFsPath(root.filePath("home")), "", ""});
  AppState state;
  ASSERT_TRUE(startUp(state, program, data));
  EXPECT_EQ(fromFsPath(state.scriptPath),
            root.filePath(QStringLiteral("home/.local/share/glossa/RUBETA.DAT")));
  EXPECT_EQ(fromFsPath(state.templatePath),
            root.filePath(QStringLiteral("usr/share/glossa/RUBETA.PRO")));
  EXPECT_NE(fromFsPath(state.saveDir), program);
  EXPECT_EQ(state.saveDir, state.defaultSaveDir);
  EXPECT_FALSE(state.saveDir.empty());
}

TEST(StartUpTest, WarningNamesTheMissingSettingsFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("data")));
  AppState state;
  EXPECT_FALSE(startUp(state, dir.path(), FindDataLocations(toFsPath(dir.path()), "", {})));
  const QString warning = startupWarningText(state);
  EXPECT_TRUE(warning.startsWith(u"系统已损坏，请和软件供应商联系！"_qs));
  EXPECT_TRUE(warning.contains(dir.path() + u"/data/sysset.dat"_qs)) << warning.toStdString();
}

}  // namespace
}  // namespace glossa

// The start-up of the window program: the application folder and the state
// it takes from the settings file.
#include "state/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/gbk_codec.h"
#include "platform/qt/fs_path.h"

namespace glossa {
namespace {

using namespace std::literals;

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
    std::u16string_view file;  // null: no settings file
    bool found;
    const char* saveDir;     // "<program>": the program's folder as reported; "<home>"
    const char* scriptPath;  // "<default>": appDir/data/RUBETA.DAT
    const char* marks = "";  // the two marks, one after the other
    const char* templ = "RUBETA.PRO";
    bool flow = false;
  } cases[] = {
      // Without a usable file: the home folder, never the root or a folder
      // taken from the file.
      {"no file", {}, false, "<home>", "<default>"},
      {"one line", u"[Glossa]\r\n", false, "<home>", "<default>"},
      {"a NUL in the save folder", u"\r\ndictpath=\r\nsavepath=/srv\0out\r\n"sv, false, "<home>",
       "<default>"},
      {"a control character in a mark",
       u"\r\ndictpath=/s.dat\r\nsavepath=/srv\r\nenterflag=\x1B\r\nlineflag=\r\n", false, "<home>",
       "<default>"},
      {"a control character in the older form's save folder", u"\r\nsavepath=/srv\x7F\r\n", false,
       "<home>", "<default>"},
      // A tab is no damage, nor is anything after the lines that are read.
      {"a tab in a mark, a NUL after line 10",
       u"\r\ndictpath=\r\nsavepath=/srv\r\nenterflag=\t\r\nlineflag=\r\ntemplate=\r\nflow=\r\n"
       u"design=\r\nknown=\r\ntones=\r\n\0\r\n"sv,
       true, "/srv", "<default>", "\t"},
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
    if (c.file.data() != nullptr) {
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
    EXPECT_EQ(fromFsPath(state.saveDir), saveDir == u"<program>" ? program
                                         : saveDir == u"<home>"
                                             ? QDir::toNativeSeparators(QDir::homePath())
                                             : saveDir)
        << c.name;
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

// The warning names the file, says what is wrong with it and where the
// documents go instead.
TEST(StartUpTest, WarningNamesTheSettingsFileItsProblemAndTheSaveFolder) {
  const struct {
    const char* name;
    std::string bytes;  // empty: no file
    const char16_t* says;
  } cases[] = {
      {"missing", "", u"找不到设置文件："},
      {"random bytes", std::string("\x8F\x02\xE1\0\x9C\r\n\x13\x07\xFF\0/\x01\r\n\x05\xAB", 17),
       u"设置文件已损坏："},
      {"a folder", "<folder>", u"设置文件无法读取："},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("data")));
    const QString file = dir.path() + u"/data/sysset.dat"_qs;
    if (c.bytes == "<folder>") {
      ASSERT_TRUE(QDir().mkdir(file));
    } else if (!c.bytes.empty()) {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
    }
    AppState state;
    Status problem;
    ASSERT_FALSE(
        startUp(state, dir.path(), FindDataLocations(toFsPath(dir.path()), "", {}), &problem))
        << c.name;
    EXPECT_EQ(fromFsPath(state.saveDir), QDir::toNativeSeparators(QDir::homePath())) << c.name;
    const QString warning = startupWarningText(problem, state);
    EXPECT_TRUE(warning.startsWith(u"系统已损坏，请和软件供应商联系！\n"_qs)) << c.name;
    EXPECT_TRUE(warning.contains(QString::fromUtf16(c.says) + file)) << warning.toStdString();
    EXPECT_TRUE(warning.endsWith(QDir::toNativeSeparators(QDir::homePath())))
        << warning.toStdString();
  }
}

}  // namespace
}  // namespace glossa

// The start-up of the window program: the application folder and the state
// it takes from the settings file.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/gbk_codec.h"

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
  } cases[] = {
      {"no file", nullptr, false, "", "<default>"},
      {"one line", u"[Glossa]\r\n", false, "", "<default>"},
      {"older form", u"[Glossa]\r\nsavepath=/srv/out/\r\n", true, "/srv/out", "<default>"},
      {"dialog form", u"[Glossa]\r\ndictpath=/srv/my.dat\r\nsavepath=/srv/out\r\n", true,
       "/srv/out", "/srv/my.dat"},
      {"dialog form, empty", u"\r\ndictpath=\r\nsavepath=\r\nenterflag=e\r\nlineflag=l\r\n", true,
       "<program>", "<default>"},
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
    state.saveDir = QStringLiteral("/stale");
    EXPECT_EQ(startUp(state, program), c.found) << c.name;
    EXPECT_EQ(state.appDir, appDir) << c.name;
    const QString saveDir = QString::fromLatin1(c.saveDir);
    EXPECT_EQ(state.saveDir, saveDir == u"<program>" ? program : saveDir) << c.name;
    const QString script = QString::fromLatin1(c.scriptPath);
    EXPECT_EQ(state.scriptPath, script == u"<default>" ? appDir + u"/data/RUBETA.DAT"_qs : script)
        << c.name;
    EXPECT_EQ(state.templatePath, appDir + u"/data/RUBETA.PRO"_qs) << c.name;
    EXPECT_TRUE(state.enterFlag.isEmpty() && state.lineFlag.isEmpty())
        << c.name << ": the marks are the settings dialog's only";
  }
}

}  // namespace
}  // namespace glossa

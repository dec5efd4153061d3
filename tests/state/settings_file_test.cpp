/*
 * Checks how a GBK text file of settings is found, read and written by its two users, the start-up
 * and the settings dialog. A typical test puts bytes into a temporary data/ folder, calls the code
 * on that folder, then compares the settings returned or the bytes left on disk. The dialog side
 * runs from loadDialogSettings through a DialogSettings to saveDialogSettings, so that whole files
 * can be compared before and after. Later tests join the two sides, since what a save writes has
 * to be what the next start reads. No folder is shared between tests, so their order does not
 * matter.
 */
#include "state/settings_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "base/gbk_codec.h"
#include "platform/qt/fs_path.h"

namespace glossa {
namespace {

// An application folder with a data/ folder, removed after the test.
class AppFolder {
 public:
  AppFolder() { QDir(dir_.path()).mkdir(QStringLiteral("data")); }
  QString path() const { return dir_.path(); }
  // The folder of its settings file.
  std::filesystem::path settings() const { return toFsPath(dir_.path() + u"/data"_qs); }
  QString data(const QString& name) const { return dir_.path() + u"/data/"_qs + name; }
  std::filesystem::path dataPath(const QString& name) const { return toFsPath(data(name)); }

  // Writes `text` as GBK bytes to data/`name`.
  void write(const QString& name, const std::u16string& text) const {
    Result<std::string> bytes = gbk::Encode(text);
    // ASSERT_TRUE returns from this helper only; the calling test goes on after a failed write and
    // then fails on its own expectations as well.
    ASSERT_TRUE(bytes.ok()) << bytes.status().message();
    writeBytes(name, bytes.value());
  }
  void writeBytes(const QString& name, const std::string& bytes) const {
    QFile f(data(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::string readBytes(const QString& name) const {
    QFile f(data(name));
    // A marker instead of an empty string, so that an absent file cannot pass for an empty one in
    // a comparison.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }
  QStringList dataEntries() const {
    // Hidden files are listed too, so that a leftover temporary file whose name begins with a dot
    // would show up.
    return QDir(dir_.path() + u"/data"_qs).entryList(QDir::Files | QDir::Hidden);
  }

 private:
  QTemporaryDir dir_;
};

// For text known to have a GBK form: the result is taken without the check that AppFolder::write
// makes.
std::string gbk(const std::u16string& text) { return gbk::Encode(text).value(); }

// ---- the file name ----

TEST(SettingsFilePath, BothSpellingsReachTheOneFile) {
  AppFolder app;
  // With no file in the folder the lookup still returns a full path, in the lower-case spelling,
  // which a first save can then create.
  EXPECT_EQ(settingsFilePath(app.settings()), app.dataPath(u"sysset.dat"_qs))
      << "default when none";

  app.write(u"Sysset.dat"_qs, u"");
  EXPECT_EQ(settingsFilePath(app.settings()), app.dataPath(u"Sysset.dat"_qs));
  // Dividing by an empty path appends a separator, so the folder is passed as ".../data/" and must
  // lead to the same file.
  EXPECT_EQ(settingsFilePath(app.settings() / ""), app.dataPath(u"Sysset.dat"_qs))
      << "a folder with its trailing separator";

  // Where the file system tells case apart, both spellings now exist side by side, and the lookup
  // must not depend on the order in which the folder lists them.
  app.write(u"sysset.dat"_qs, u"");
  EXPECT_EQ(settingsFilePath(app.settings()), app.dataPath(u"sysset.dat"_qs))
      << "the exact name wins";
}

TEST(SettingsFilePath, IgnoresFoldersAndHiddenFiles) {
  AppFolder app;
  // Apart from case this folder's name matches, and the file below differs by its leading dot.
  // Neither may be picked, so the result is the same default path as in an empty folder.
  QDir(app.path() + u"/data"_qs).mkdir(u"SYSSET.DAT"_qs);
  app.write(u".sysset.dat"_qs, u"");
  EXPECT_EQ(settingsFilePath(app.settings()), app.dataPath(u"sysset.dat"_qs));
}

// ---- what the start-up reads ----

struct StartupCase {
  // Becomes the last part of the test's name through the lambda at the end of the list, so it must
  // be unique there and made of letters, digits and underscores.
  const char* name;
  const char16_t* file;  // nullptr: no file
  // True as soon as the file has a second line, even one too short to hold a value, as "x" is; a
  // single line that ends in CR LF is not enough.
  bool found;
  const char16_t* saveDir;
  const char16_t* scriptPath;
};

class StartupRead : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupRead, GivesSaveFolderAndScript) {
  const StartupCase& c = GetParam();
  AppFolder app;
  // A null pointer leaves the folder without a file, while u"" creates an empty one; both must
  // count as not found. The capital S makes each case pass through the lookup of the other
  // spelling.
  if (c.file != nullptr) app.write(u"Sysset.dat"_qs, c.file);
  const StartupSettings s = readStartupSettings(app.settings(), "/opt/glossa");
  EXPECT_EQ(s.found, c.found);
  EXPECT_EQ(s.saveDir, std::filesystem::path(c.saveDir));
  EXPECT_EQ(s.scriptPath, QString::fromUtf16(c.scriptPath));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StartupRead,
    testing::Values(
        StartupCase{"Missing", nullptr, false, u"", u""},
        StartupCase{"Empty", u"", false, u"", u""},
        StartupCase{"OneLine", u"savepath=/out\r\n", false, u"", u""},
        // The older form: line 2 from its 10th character, whatever its key.
        StartupCase{"OldForm", u"xx\r\nsavepath=/srv/out/\r\n", true, u"/srv/out", u""},
        StartupCase{"OldFormOtherKey", u"\r\nabcdefgh=/a b\r\n", true, u"/a b", u""},
        StartupCase{"OldFormKeyOnly", u"\r\nsavepath=", true, u"/opt/glossa", u""},
        StartupCase{"OldFormShortLine", u"\r\nx\r\n", true, u"/opt/glossa", u""},
        StartupCase{"OldFormRootIsTestedBeforeTrimming", u"\r\nsavepath=/\r\n", true, u"", u""},
        StartupCase{"OldFormLoneCr", u"a\rsavepath=/srv\rmore", true, u"/srv", u""},
        StartupCase{"DialogFormLfLineEnds", u"\ndictpath=/s.dat\nsavepath=/o/\n", true, u"/o",
                    u"/s.dat"},
        // The dialog's form: savepath= on line 3, dictpath= on line 2.
        StartupCase{"DialogForm",
                    u"\r\ndictpath=/home/u/my.dat\r\nsavepath=/home/u/out/\r\nenterflag=\r\n"
                    u"lineflag=Text4\r\n",
                    true, u"/home/u/out", u"/home/u/my.dat"},
        StartupCase{"DialogFormEmptyValues",
                    u"dictpath=/x\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n", true,
                    u"/opt/glossa", u""},
        StartupCase{"DialogFormTwoLines", u"\r\ndictpath=/s.dat\r\n", true, u"/opt/glossa",
                    u"/s.dat"},
        StartupCase{"DialogFormChinese", u"保留\r\ndictpath=/数据/脚本.dat\r\nsavepath=/输出\r\n",
                    true, u"/输出", u"/数据/脚本.dat"}),
    [](const testing::TestParamInfo<StartupCase>& p) { return p.param.name; });

#ifndef _WIN32
TEST(StartupReadOnLinux, BackslashIsAnOrdinaryCharacter) {
  AppFolder app;
  // The file holds a single backslash after /a. It has to stay part of the folder's name, whereas
  // the final slash of /srv/out/ is cut in the cases above.
  app.write(u"sysset.dat"_qs, u"\r\nsavepath=/a\\\r\n");
  EXPECT_EQ(readStartupSettings(app.settings(), "/app").saveDir, "/a\\");
}
#endif

// ---- the dialog's reading and writing ----

const std::u16string kDefaultLines =
    u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=Text4\r\n";

TEST(DialogSettings, NoFileGivesDefaultsAndOkCreatesTheFiveDefaultLines) {
  AppFolder app;
  // A missing file is no error for the dialog, unlike a damaged one, which a later test expects to
  // fail.
  Result<DialogSettings> loaded = loadDialogSettings(app.settings());
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded->reserved, u""_qs);
  EXPECT_EQ(loaded->scriptPath, u""_qs);
  EXPECT_EQ(loaded->saveDir, u""_qs);
  EXPECT_EQ(loaded->enterFlag, u""_qs);
  // The one default that is not empty. It has to be written out, because a line holding just
  // "lineflag=" is read as an empty mark.
  EXPECT_EQ(loaded->lineFlag, u"Text4"_qs);

  ASSERT_TRUE(saveDialogSettings(app.settings(), loaded.value()).ok());
  EXPECT_EQ(app.readBytes(u"sysset.dat"_qs), gbk(kDefaultLines));
}

struct RoundTripCase {
  const char* name;
  // The file before loading; `written` is the whole file expected after the save, so line ends and
  // blanks count too.
  const char16_t* file;
  const char16_t* written;
};

class DialogRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Loading the dialog and pressing OK without changes.
TEST_P(DialogRoundTrip, OkWritesBack) {
  const RoundTripCase& c = GetParam();
  AppFolder app;
  app.write(u"Sysset.dat"_qs, c.file);
  Result<DialogSettings> loaded = loadDialogSettings(app.settings());
  ASSERT_TRUE(loaded.ok());
  ASSERT_TRUE(saveDialogSettings(app.settings(), loaded.value()).ok());
  EXPECT_EQ(app.readBytes(u"Sysset.dat"_qs), gbk(c.written));
  // Together with the read above this shows that the save replaced the file under its existing
  // spelling and did not add a sysset.dat beside it.
  EXPECT_EQ(app.dataEntries(), QStringList{u"Sysset.dat"_qs}) << "one file, no temporary left";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DialogRoundTrip,
    testing::Values(
        RoundTripCase{"SameFiveLines",
                      u"版本 1.8 保留行\r\ndictpath=/数据/RUBETA.DAT\r\nsavepath=/home/用户/\r\n"
                      u"enterflag= § \r\nlineflag=\\n\r\n",
                      u"版本 1.8 保留行\r\ndictpath=/数据/RUBETA.DAT\r\nsavepath=/home/用户/\r\n"
                      u"enterflag= § \r\nlineflag=\\n\r\n"},
        RoundTripCase{"BlanksAfterKeysDropped",
                      u"r\r\ndictpath=  /a b  \r\nsavepath=\t/o \r\n"
                      u"enterflag=  \r\nlineflag= x \r\n",
                      u"r\r\ndictpath=/a b\r\nsavepath=/o\r\nenterflag=  \r\nlineflag= x \r\n"},
        RoundTripCase{"EmptyFifthLineGivesTheDefaultMark",
                      u"\r\ndictpath=/s\r\nsavepath=/o\r\nenterflag=e\r\n\r\n",
                      u"\r\ndictpath=/s\r\nsavepath=/o\r\nenterflag=e\r\nlineflag=Text4\r\n"},
        RoundTripCase{"KeyAloneOnFifthLineGivesEmptyMark",
                      u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n",
                      u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n"},
        RoundTripCase{"ValuesTakenByPositionNotKey",
                      u"\r\ndictpath=\r\nabcdefgh=/o\r\nabcdefghi=e\r\nabcdefgh=l\r\n",
                      u"\r\ndictpath=\r\nsavepath=/o\r\nenterflag=e\r\nlineflag=l\r\n"},
        RoundTripCase{"LfLineEndsComeBackAsCrLf",
                      u"keep\ndictpath=/s\nsavepath=/o\r\nenterflag=e\nlineflag=l\n",
                      u"keep\r\ndictpath=/s\r\nsavepath=/o\r\nenterflag=e\r\nlineflag=l\r\n"},
        // The template and the flow follow the five lines, only where set.
        RoundTripCase{"TemplateAndFlowComeBack",
                      u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n"
                      u"template= RUBETA-LARGE.PRO \r\nflow=1\r\n",
                      u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n"
                      u"template=RUBETA-LARGE.PRO\r\nflow=1\r\n"},
        // The design, the known option and the tones follow lines 6 and 7
        // (written too, since values go by position), only where set; a
        // tone style that is not known is tone marks.
        RoundTripCase{
            "DesignKnownAndTonesComeBack",
            u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n"
            u"template=\r\nflow=\r\ndesign= /u/page.design \r\nknown=1\r\ntones=numbers\r\n",
            u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n"
            u"template=\r\nflow=\r\ndesign=/u/page.design\r\nknown=1\r\ntones=numbers\r\n"},
        RoundTripCase{"TonesAloneWriteTenLines",
                      u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n"
                      u"template=\r\nflow=1\r\ndesign=\r\nknown=\r\ntones=none\r\n",
                      u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n"
                      u"template=\r\nflow=1\r\ndesign=\r\nknown=\r\ntones=none\r\n"},
        RoundTripCase{"DefaultPageSettingsKeepFiveLines",
                      u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n"
                      u"template=\r\nflow=\r\ndesign=\r\nknown=0\r\ntones=pinyin\r\n",
                      u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n"},
        RoundTripCase{"DefaultTemplateAndRowsKeepFiveLines",
                      u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n"
                      u"template=\r\nflow=0\r\n",
                      u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=\r\n"},
        RoundTripCase{"ShortFileReadsMissingLinesAsEmpty", u"keep me\r\ndictpath=/s",
                      u"keep me\r\ndictpath=/s\r\nsavepath=\r\nenterflag=\r\nlineflag=Text4\r\n"},
        // The older form keeps its save folder where the start-up found it.
        RoundTripCase{"OlderFormBecomesTheDialogForm", u"old\r\nsavepath=/old\r\nzzz\r\n",
                      u"old\r\ndictpath=\r\nsavepath=/old\r\nenterflag=\r\nlineflag=Text4\r\n"},
        RoundTripCase{"OlderFormShortLine2", u"\r\nx\r\n",
                      u"\r\ndictpath=\r\nsavepath=\r\nenterflag=\r\nlineflag=Text4\r\n"}),
    [](const testing::TestParamInfo<RoundTripCase>& p) { return p.param.name; });

TEST(DialogSettings, KeepsBytesOutsideGbkInTheReservedLine) {
  AppFolder app;
  // The two bytes in front cannot come from gbk(), so they are joined to the encoded text as raw
  // bytes. The other lines are already in the form a save writes, so the whole file must come back
  // byte for byte.
  const std::string raw = "\x80\xff" + gbk(u"中\r\ndictpath=/s\r\nsavepath=/o\r\nenterflag=\r\n"
                                           u"lineflag=l\r\n");
  app.writeBytes(u"sysset.dat"_qs, raw);
  Result<DialogSettings> loaded = loadDialogSettings(app.settings());
  ASSERT_TRUE(loaded.ok());
  ASSERT_TRUE(saveDialogSettings(app.settings(), loaded.value()).ok());
  EXPECT_EQ(app.readBytes(u"sysset.dat"_qs), raw);
}

// A damaged file (a control character in a value, as random bytes have) is
// an error for the dialog as it is no settings for the start-up, so that the
// dialog shows the defaults in force; OK then writes a sound file.
TEST(DialogSettings, DamagedFileIsAnErrorUntilOkReplacesIt) {
  AppFolder app;
  app.writeBytes(u"sysset.dat"_qs, std::string("\r\ndictpath=\r\nsavepath=/srv\0x\r\n", 27));
  const Result<DialogSettings> loaded = loadDialogSettings(app.settings());
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.status().code(), ErrorCode::kInvalidData);
  EXPECT_EQ(loaded.status().role(), FileRole::kSettings);
  // The status carries the role and full path of the file, so that a message can name it.
  EXPECT_EQ(loaded.status().path(), app.data(u"sysset.dat"_qs).toStdString());
  EXPECT_EQ(readStartupSettings(app.settings(), "/app").problem.code(), ErrorCode::kInvalidData);

  // Saving has to work although the file in place cannot be loaded; otherwise a damaged file could
  // never be replaced from the dialog.
  ASSERT_TRUE(saveDialogSettings(app.settings(), DialogSettings()).ok());
  EXPECT_TRUE(loadDialogSettings(app.settings()).ok());
  EXPECT_TRUE(readStartupSettings(app.settings(), "/app").found);
}

TEST(DialogSettings, UnwritableValueFailsAndKeepsTheFormerFile) {
  AppFolder app;
  app.write(u"sysset.dat"_qs, kDefaultLines);
  DialogSettings s;
  // The script path alone cannot be encoded; the remaining values are defaults that could be
  // written, so a save that wrote line by line into the old file would leave it cut short.
  s.scriptPath = u"/home/\U0001F600/x.dat"_qs;  // no GBK form
  const Status status = saveDialogSettings(app.settings(), s);
  EXPECT_FALSE(status.ok());
  EXPECT_FALSE(status.message().empty());
  EXPECT_EQ(app.readBytes(u"sysset.dat"_qs), gbk(kDefaultLines));
  // The failed save must also leave no temporary file behind.
  EXPECT_EQ(app.dataEntries(), QStringList{u"sysset.dat"_qs});
}

TEST(DialogSettings, MissingDataFolderIsAnError) {
  QTemporaryDir dir;
  // Given a plain folder, the save does not create it. Contrast the next test, where a
  // SettingsPlace has its config folder made.
  EXPECT_FALSE(saveDialogSettings(toFsPath(dir.path() + u"/data"_qs), DialogSettings()).ok());
}

// An installed program: the shipped file is the default until the user's
// own is written, into a config folder made for it; the shipped one is
// never written.
TEST(DialogSettings, UsersOwnFileTakesOverFromTheShippedDefault) {
  AppFolder app;
  app.write(u"sysset.dat"_qs, u"shipped\r\ndictpath=\r\nsavepath=/shipped\r\n");
  const QString config = app.path() + u"/home/.config/glossa"_qs;
  // The user's own folder comes first, the shipped one second. The first does not exist yet, so
  // reading falls back to the second.
  const SettingsPlace place(toFsPath(config), app.settings());
  EXPECT_EQ(settingsFileInForce(place), app.dataPath(u"sysset.dat"_qs));
  EXPECT_EQ(readStartupSettings(place, "/home").saveDir, std::filesystem::path(u"/shipped"));

  Result<DialogSettings> loaded = loadDialogSettings(place);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded->saveDir, u"/shipped"_qs);
  // Only the folder is changed; the other values loaded from the shipped file are carried into the
  // user's own.
  loaded->saveDir = u"/mine"_qs;
  ASSERT_TRUE(saveDialogSettings(place, loaded.value()).ok());
  EXPECT_EQ(settingsFileInForce(place), toFsPath(config + u"/sysset.dat"_qs));
  EXPECT_EQ(readStartupSettings(place, "/home").saveDir, std::filesystem::path(u"/mine"));
  // The shipped file has three lines and a save writes at least five, so even a save with
  // unchanged values would be noticed here.
  EXPECT_EQ(app.readBytes(u"sysset.dat"_qs), gbk(u"shipped\r\ndictpath=\r\nsavepath=/shipped\r\n"));
}

TEST(DialogSettings, ApplyTrimsPathsKeepsMarksAndFillsEmptyPathsWithDefaults) {
  AppState state;
  state.appDir = "/opt/glossa";
  state.data.shipped = "/opt/glossa/data";
  // The trailing slash is deliberate: when this default is used below, it must reach the state
  // uncut.
  state.defaultSaveDir = "/opt/glossa/";
  DialogSettings s;
  s.scriptPath = u"  /s/r.dat \t"_qs;
  // U+3000 is the ideographic space, which has to be trimmed like an ordinary blank.
  s.saveDir = u"\u3000/out/ "_qs;
  s.enterFlag = u" e "_qs;
  s.lineFlag = u""_qs;
  applyDialogSettings(s, state);
  EXPECT_EQ(state.scriptPath, std::filesystem::path(u"/s/r.dat"));
  // Paths compare by their parts, and "/out/" is not equal to "/out", so this does tell the
  // dialog's rule from that of the start-up, which cuts the separator.
  EXPECT_EQ(state.saveDir, std::filesystem::path(u"/out/"))
      << "the dialog keeps a trailing separator";
  EXPECT_EQ(state.enterFlag, u" e "_qs);
  // An empty mark stays empty here; Text4 belongs to reading a file and is not filled in when
  // settings are applied.
  EXPECT_EQ(state.lineFlag, u""_qs);

  // A path of blanks counts as empty once trimmed. The same state is used again, so the values of
  // the first call must be replaced by the defaults and not left standing.
  s.scriptPath = u"  "_qs;
  s.saveDir = u""_qs;
  applyDialogSettings(s, state);
  EXPECT_EQ(state.scriptPath, std::filesystem::path(u"/opt/glossa/data/RUBETA.DAT"));
  EXPECT_EQ(state.saveDir, std::filesystem::path(u"/opt/glossa/"));

  s.scriptPath = u"RUBETA-CLASSICAL.DAT"_qs;  // a shipped script, by name
  applyDialogSettings(s, state);
  EXPECT_EQ(state.scriptPath, std::filesystem::path(u"/opt/glossa/data/RUBETA-CLASSICAL.DAT"));
}

// What the dialog writes is what the next start uses.
TEST(DialogSettings, NextStartReadsWhatOkWrote) {
  AppFolder app;
  DialogSettings s;
  s.scriptPath = u"/home/u/词典.dat"_qs;
  // Saved with its final slash, which the start-up then cuts; hence the shorter path expected
  // below.
  s.saveDir = u"/home/u/输出/"_qs;
  ASSERT_TRUE(saveDialogSettings(app.settings(), s).ok());
  const StartupSettings start = readStartupSettings(app.settings(), "/app");
  EXPECT_TRUE(start.found);
  EXPECT_EQ(start.saveDir, std::filesystem::path(u"/home/u/输出"));
  EXPECT_EQ(start.scriptPath, u"/home/u/词典.dat"_qs);
  EXPECT_TRUE(start.designPath.isEmpty());

  s.designPath = u"/home/u/版式.design"_qs;
  s.knownOnly = true;
  s.tones = render::ToneStyle::kNone;
  ASSERT_TRUE(saveDialogSettings(app.settings(), s).ok());
  const StartupSettings again = readStartupSettings(app.settings(), "/app");
  EXPECT_EQ(again.designPath, u"/home/u/版式.design"_qs);
  EXPECT_TRUE(again.knownOnly);
  EXPECT_EQ(again.tones, render::ToneStyle::kNone);
}

// The settings file shipped in data/ starts without the warning, saves into
// the application folder and keeps the default script.
TEST(ShippedSettings, StartsWithDefaults) {
  // The macro must be a string literal, since it is joined to the file name at compile time. The
  // file is copied into a temporary folder, so the one in the source tree is just read.
  QFile shipped(QStringLiteral(GLOSSA_SOURCE_DATA_DIR "/sysset.dat"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  AppFolder app;
  app.writeBytes(u"sysset.dat"_qs, shipped.readAll().toStdString());
  const StartupSettings start = readStartupSettings(app.settings(), "/app");
  EXPECT_TRUE(start.found);
  // "/app" is the folder passed in to stand for an empty setting.
  EXPECT_EQ(start.saveDir, std::filesystem::path(u"/app"));
  EXPECT_EQ(start.scriptPath, u""_qs);
  Result<DialogSettings> loaded = loadDialogSettings(app.settings());
  ASSERT_TRUE(loaded.ok());
  // Five lines mean that template, flow, design, known and tones are all at their defaults.
  EXPECT_EQ(dialogSettingsLines(loaded.value()).size(), 5u);
}

}  // namespace
}  // namespace glossa

/*
 * Builds the files that window tests run on and moves raw bytes to and from disk. AppFolder's
 * constructor creates the folders, then writes a GBK script, a generated template and, if asked,
 * settings naming the save folder.
 */
#include "tests/shell/shell_fixtures.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "base/gbk_codec.h"

namespace glossa::testing {

std::string Gbk(const std::u16string& text) {
  auto bytes = gbk::Encode(text);
  // EXPECT, not ASSERT, because ASSERT cannot return from a non-void function.
  EXPECT_TRUE(bytes.ok()) << bytes.status().message();
  return bytes.ok() ? bytes.value() : std::string();
}

std::string TemplateBytes() {
  std::string bytes(kTemplateSize, 'x');
  for (int i = 0; i < kCells; ++i) {
    bytes.replace(kFirstCharacterCell + 2 * i, 2, "\xE0\xED");
    // The explicit 8 keeps the NUL. Equal-length replacements leave later offsets valid: the last
    // cell starts at 40016.
    bytes.replace(kFirstPinyinCell + 8 * i, 8, std::string("\x06\x00rubeta", 8));
  }
  return bytes;
}

void WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  // ASSERT leaves only this function; the caller continues.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
}

std::string ReadBytes(const QString& path) {
  QFile file(path);
  // An unreadable file and an empty one both give an empty string.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

AppFolder::AppFolder(bool with_settings) {
  QDir dir(dir_.path());
  // QFile creates no folders, so data must exist before the writes.
  dir.mkpath(QStringLiteral("data"));
  dir.mkpath(QStringLiteral("save"));
  WriteBytes(File(QStringLiteral("data/RUBETA.DAT")),
             Gbk(u"示例脚本\r\n[Found]\r\n汉\r\n-\r\n[F]汉[C]han4[HK]\r\n"
                 u"[Found]\r\n字\r\n-\r\n[F]字[C]zi4[HK]\r\n"
                 u"[Found]\r\nx\r\n-\r\n[F]x[C]ex[HK]\r\n"));
  WriteBytes(File(QStringLiteral("data/RUBETA.PRO")), TemplateBytes());
  if (with_settings) {
    WriteBytes(File(QStringLiteral("data/sysset.dat")),
               Gbk(u"[Glossa]\r\nsavepath=" + save_dir().toStdU16String() + u"\r\n"));
  }
}

QString AppFolder::path() const { return QDir::toNativeSeparators(dir_.path()); }

QString AppFolder::save_dir() const { return File(QStringLiteral("save")); }

QString AppFolder::File(const QString& relative) const {
  return QDir::toNativeSeparators(dir_.path() + u'/' + relative);
}

}  // namespace glossa::testing

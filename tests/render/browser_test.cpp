// The HTML export in a real browser: headless chromium's DOM holds one ruby
// for each character with its toned pinyin, and its screenshot shows the
// page with ink on it.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <regex>

#include "base/file_io.h"
#include "render/cell_pages.h"
#include "render/html_pages.h"
#include "tests/render/real_readers.h"
#include "tests/render/render_fixtures.h"

namespace glossa::render {
namespace {

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<CellPages> read = ReadCellPages(render_test::PoemDocument());
    ASSERT_TRUE(read.ok()) << read.status().message();
    const QString file = dir_.filePath(QStringLiteral("poem.html"));
    ASSERT_TRUE(
        WriteFileAtomically(file.toStdString(), PagesAsHtml({read.value()}, "静夜思")).ok());
    url_ = QUrl::fromLocalFile(file).toString();
  }

  QTemporaryDir dir_;
  QString url_;
};

TEST_F(BrowserTest, TheDomHoldsOneRubyForEachCharacterWithItsPinyin) {
  const render_test::ProgramRun run = render_test::RunChromium({"--dump-dom", url_});
  ASSERT_EQ(run.exit_code, 0) << "chromium failed to start or to load the page: " << run.err;
  static const std::regex ruby("<ruby[^>]*>([^<]*)<rt[^>]*>([^<]*)</rt></ruby>");
  const render_test::Poem& poem = render_test::ThePoem();
  std::size_t i = 0;
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), ruby);
       it != std::sregex_iterator(); ++it, ++i) {
    ASSERT_LT(i, poem.glyphs.size());
    EXPECT_EQ((*it)[1], poem.glyphs[i]) << i;
    EXPECT_EQ((*it)[2], poem.toned[i]) << i;
  }
  EXPECT_EQ(i, poem.glyphs.size()) << run.out.substr(0, 2000);
  EXPECT_EQ(std::regex_search(run.out, std::regex("<section class=\"page")), true);
}

TEST_F(BrowserTest, TheScreenshotShowsThePageAndItsText) {
  const QString shot = dir_.filePath(QStringLiteral("shot.png"));
  const render_test::ProgramRun run = render_test::RunChromium(
      {"--hide-scrollbars", "--window-size=900,400", "--screenshot=" + shot, url_});
  ASSERT_EQ(run.exit_code, 0) << "chromium failed: " << run.err;
  const QImage image(shot);
  ASSERT_FALSE(image.isNull()) << run.err;
  // The grey desk, the white page, and the black text on it.
  std::size_t white = 0, dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int g = qGray(image.pixel(x, y));
      white += g == 255;
      dark += g < 80;
    }
  const std::size_t all = static_cast<std::size_t>(image.width()) * image.height();
  EXPECT_GT(white, all / 2);
  EXPECT_GT(dark, 200u);  // twelve characters at 16 pt, their pinyin
  EXPECT_LT(dark, all / 20);
}

}  // namespace
}  // namespace glossa::render

// The HTML export in a real browser: headless chromium's DOM holds one ruby
// for each character with its toned pinyin, its screenshot shows the page
// with ink on it, and each text stands where the document sets it: the
// character centred in its 田字格, the pinyin on the baseline of its 四线三格.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <cmath>
#include <regex>
#include <vector>

#include "base/file_io.h"
#include "engine/annotate.h"
#include "pm6/derived_layout.h"
#include "pm6/template_design.h"
#include "render/cell_pages.h"
#include "render/html_pages.h"
#include "render/page_painter.h"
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
  static const std::regex ruby(
      "<ruby[^>]*>([^<]*)<rt[^>]*>(?:<span class=\"fit\"[^>]*>)?([^<]*)(?:</span>)?</rt></ruby>");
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

// The dark ink (the grids are red, lighter in grey) of `image` inside the
// rectangle, in its pixels.
struct Ink {
  int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
};
Ink InkIn(const QImage& image, double x1, double y1, double x2, double y2) {
  Ink ink;
  for (int y = std::max(0, static_cast<int>(y1));
       y < std::min(image.height(), static_cast<int>(y2)); ++y) {
    for (int x = std::max(0, static_cast<int>(x1));
         x < std::min(image.width(), static_cast<int>(x2)); ++x) {
      if (qGray(image.pixel(x, y)) >= 90) continue;
      ink = {std::min(ink.top, y), std::max(ink.bottom, y), std::min(ink.left, x),
             std::max(ink.right, x)};
    }
  }
  return ink;
}

// The pages as chromium shows their HTML, shot at twice the CSS pixel in a
// window 900 CSS pixels wide and `height` high, and as their PDF prints, at
// the same 192 dpi; `error` says what failed.
struct ShownAndPrinted {
  QImage browser, printed;
  QString error;
};
ShownAndPrinted ShowAndPrint(const CellPages& pages, int height) {
  ShownAndPrinted out;
  QTemporaryDir dir;
  const QString html = dir.filePath(QStringLiteral("pages.html"));
  const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
  const QString shot = dir.filePath(QStringLiteral("shot.png"));
  Result<std::string> pdf_bytes = PagesAsPdf({pages}, "pages");
  if (!WriteFileAtomically(html.toStdString(), PagesAsHtml({pages}, "pages")).ok() ||
      !pdf_bytes.ok() || !WriteFileAtomically(pdf.toStdString(), pdf_bytes.value()).ok()) {
    out.error = QStringLiteral("the HTML or the PDF could not be written");
    return out;
  }
  const render_test::ProgramRun shown =
      render_test::RunChromium({"--hide-scrollbars", "--force-device-scale-factor=2",
                                QStringLiteral("--window-size=900,%1").arg(height),
                                "--screenshot=" + shot, QUrl::fromLocalFile(html).toString()});
  if (shown.exit_code != 0) out.error = QString::fromStdString(shown.err);
  out.browser = QImage(shot);
  out.printed = render_test::RenderPdfPage(pdf, 1, 192);
  if (out.error.isEmpty() && (out.browser.isNull() || out.printed.isNull())) {
    out.error = QStringLiteral("no picture of the HTML or of the PDF");
  }
  return out;
}

// Twips of the page as pixels of both pictures: the browser's page is
// centred across the window and stands 12 pt below its top.
constexpr double kPixelsPerTwip = 192.0 / 1440;
constexpr double kBrowserTop = 12 * 192.0 / 72;
double BrowserLeft(const CellPages& pages) {
  return (900 * 2 - pages.page_width * kPixelsPerTwip) / 2;
}

// A page of 口 with its pinyin over it in a design of 田字格 and 四线三格, at
// two sizes: the HTML in chromium, shot at twice the CSS pixel, puts the ink
// of the character in its box and the pinyin on its lines where the PDF,
// rendered at the same scale, puts them, within two pixels.
TEST(BrowserPlacement, EachTextStandsWhereThePdfSetsIt) {
  const Script script = Script::FromText(u"[Found]\r\n口\r\n-\r\n[F]口[C]kou[HK]\r\n");
  for (const int size : {220, 480}) {
    SCOPED_TRACE(size);
    pm6::PageDesign design;
    design.character_font = "KaiTi";
    design.character_size = static_cast<std::uint16_t>(size);
    design.pinyin_size = 100;
    design.cell_style = pm6::CellStyle::kTian;
    design.pinyin_lines = true;
    design.columns = 2;
    design.rows = 1;
    design.pages = 1;
    Result<std::string> templ = pm6::BuildTemplate(design);
    ASSERT_TRUE(templ.ok()) << templ.status().message();
    Result<AnnotatedDocuments> run = AnnotateDocuments(
        script, templ.value(), pm6::DeriveLayout(templ.value()).layout, u"口", {}, nullptr);
    ASSERT_TRUE(run.ok()) << run.status().message();
    Result<CellPages> pages = ReadCellPages(run->documents.Document(0));
    ASSERT_TRUE(pages.ok()) << pages.status().message();

    const ShownAndPrinted pictures = ShowAndPrint(pages.value(), 1200);
    ASSERT_TRUE(pictures.error.isEmpty()) << pictures.error.toStdString();
    const QImage &browser = pictures.browser, &printed = pictures.printed;
    const double scale = kPixelsPerTwip;
    const double browser_left = BrowserLeft(pages.value()), browser_top = kBrowserTop;
    const auto box = std::find_if(pages->rules.begin(), pages->rules.end(),
                                  [](const PageRule& r) { return r.box; });
    ASSERT_NE(box, pages->rules.end());
    int lines_top = box->ends.top;
    for (const PageRule& r : pages->rules) lines_top = std::min(lines_top, r.ends.top);
    // The character inside its box, the pinyin over it.
    const struct {
      const char* what;
      int left, top, right, bottom;  // twips
    } parts[] = {
        {"the character", box->ends.left + 20, box->ends.top + 20, box->ends.right - 20,
         box->ends.bottom - 20},
        {"the pinyin", box->ends.left, lines_top - 300, box->ends.right, box->ends.top - 10},
    };
    for (const auto& part : parts) {
      SCOPED_TRACE(part.what);
      const Ink want = InkIn(printed, part.left * scale, part.top * scale, part.right * scale,
                             part.bottom * scale);
      const Ink got =
          InkIn(browser, browser_left + part.left * scale, browser_top + part.top * scale,
                browser_left + part.right * scale, browser_top + part.bottom * scale);
      ASSERT_GE(want.bottom, 0);
      ASSERT_GE(got.bottom, 0);
      EXPECT_LE(std::abs(got.top - browser_top - want.top), 2.5);
      EXPECT_LE(std::abs(got.bottom - browser_top - want.bottom), 2.5);
      EXPECT_LE(std::abs(got.left - browser_left - want.left), 2.5);
      EXPECT_LE(std::abs(got.right - browser_left - want.right), 2.5);
    }
  }
}

// In the design of 20 pt characters under 9 pt pinyin, shuāng, chuāng and
// zhuāng are wider than their rooms and yī is not: in chromium, shot at twice
// the CSS pixel, each pinyin's ink stands across where the PDF paints it,
// within two pixels, the long ones condensed, and half an em or more from
// the next.
TEST(BrowserPlacement, ASyllableWiderThanItsRoomIsCondensedAsThePdfPaintsIt) {
  const render_test::DesignedDocument& filled = render_test::LongSyllables();
  Result<CellPages> pages = ReadCellPages(filled.document, filled.layout);
  ASSERT_TRUE(pages.ok()) << pages.status().message();

  const ShownAndPrinted pictures = ShowAndPrint(pages.value(), 600);
  ASSERT_TRUE(pictures.error.isEmpty()) << pictures.error.toStdString();
  const QImage &browser = pictures.browser, &printed = pictures.printed;
  const double scale = kPixelsPerTwip;
  const double browser_left = BrowserLeft(pages.value()), browser_top = kBrowserTop;
  const std::vector<PageCell>& cells = pages->cells;
  const int pitch = cells[1].character_text->box.left - cells[0].character_text->box.left;
  Ink before;
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(cells[i].pinyin);
    const PageText& pinyin = *cells[i].pinyin_text;
    const double centre =
        (cells[i].character_text->box.left + cells[i].character_text->box.right) / 2.0;
    const double left = (centre - pitch / 2.0) * scale, right = (centre + pitch / 2.0) * scale;
    const double top = pinyin.box.top * scale, bottom = pinyin.box.bottom * scale;
    const Ink want = InkIn(printed, left, top, right, bottom);
    const Ink got = InkIn(browser, browser_left + left, browser_top + top, browser_left + right,
                          browser_top + bottom);
    ASSERT_GE(want.right, 0);
    ASSERT_GE(got.right, 0);
    EXPECT_LE(std::abs(got.left - browser_left - want.left), 2.5);
    EXPECT_LE(std::abs(got.right - browser_left - want.right), 2.5);
    if (i > 0) {
      EXPECT_GE(got.left - before.right, pinyin.size * 20 * scale / 2);
    }
    before = got;
  }
}

}  // namespace
}  // namespace glossa::render

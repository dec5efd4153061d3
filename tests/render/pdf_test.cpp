// The PDF export in poppler's readers: the text in reading order with its
// tone marks (pdftotext), every font embedded (pdffonts), ink where cells
// are filled and none where they are empty (pdftoppm); and the preview's
// painting of a page, which is the same painting.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <iterator>
#include <sstream>

#include "base/file_io.h"
#include "pm6/template_design.h"
#include "render/cell_pages.h"
#include "render/page_painter.h"
#include "render/pinyin_widths.h"
#include "tests/render/real_readers.h"
#include "tests/render/render_fixtures.h"

namespace glossa::render {
namespace {

using render_test::RunProgram;

std::string WithoutSpace(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

// The words of `text`, as whitespace parts them.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The darkest grey in `box` (twips of the page) of `image`, a page rendered
// at `dpi`, less one pixel at each edge so that a neighbour's edge is not
// counted.
int DarkestIn(const QImage& image, const pm6::Box& box, int dpi) {
  auto px = [&](int twips) { return twips * dpi / 1440; };
  int darkest = 255;
  for (int y = px(box.top) + 1; y < px(box.bottom) - 1; ++y)
    for (int x = px(box.left) + 1; x < px(box.right) - 1; ++x)
      darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

class PdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<CellPages> read = ReadCellPages(render_test::PoemDocument());
    ASSERT_TRUE(read.ok()) << read.status().message();
    pages_ = read.value();
    Result<std::string> pdf = PagesAsPdf({pages_}, "静夜思");
    ASSERT_TRUE(pdf.ok()) << pdf.status().message();
    file_ = dir_.filePath(QStringLiteral("poem.pdf"));
    ASSERT_TRUE(WriteFileAtomically(file_.toStdString(), pdf.value()).ok());
  }

  QTemporaryDir dir_;
  QString file_;
  CellPages pages_;
};

TEST_F(PdfTest, PdftotextReadsTheCharactersAndTheTonedPinyinInReadingOrder) {
  const render_test::ProgramRun run = RunProgram(QStringLiteral("pdftotext"), {file_, "-"});
  ASSERT_EQ(run.exit_code, 0) << "pdftotext (poppler-utils) failed: " << run.err;
  // One row of the template: its pinyin line over its characters' line.
  std::string want;
  for (const std::string& p : render_test::ThePoem().toned) want += p;
  for (const std::string& g : render_test::ThePoem().glyphs) want += g;
  EXPECT_EQ(WithoutSpace(run.out), want) << run.out;
  // The syllables as words of their own, marks and all.
  EXPECT_NE(run.out.find("chuáng"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("shuāng"), std::string::npos) << run.out;

  const render_test::ProgramRun info = RunProgram(QStringLiteral("pdfinfo"), {file_});
  // The poem's page; the template's three empty pages after it are left out.
  EXPECT_NE(info.out.find("Pages:           1"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("(A4)"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("静夜思"), std::string::npos) << info.out;
}

TEST_F(PdfTest, PdffontsListsEveryFontEmbedded) {
  const render_test::ProgramRun run = RunProgram(QStringLiteral("pdffonts"), {file_});
  ASSERT_EQ(run.exit_code, 0) << "pdffonts (poppler-utils) failed: " << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);  // the heading
  std::getline(lines, line);  // its rule
  int fonts = 0;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    ++fonts;
    // name, type (two words), encoding, then emb sub uni.
    std::istringstream fields(line);
    std::string name, type1, type2, encoding, emb;
    fields >> name >> type1 >> type2 >> encoding >> emb;
    EXPECT_EQ(emb, "yes") << line;
  }
  EXPECT_EQ(fonts, 2) << run.out;  // the characters' face and the pinyin's
  EXPECT_NE(run.out.find("BousungEG"), std::string::npos) << run.out;  // AR PL SungtiL GB
}

TEST_F(PdfTest, PdftoppmShowsInkInFilledCellsOnly) {
  constexpr int kDpi = 72;
  const QImage first = render_test::RenderPdfPage(file_, 1, kDpi);
  ASSERT_FALSE(first.isNull()) << "pdftoppm (poppler-utils) failed";
  EXPECT_EQ(first.width(), 595);
  std::size_t inked = 0, blank = 0;
  for (const PageCell& c : pages_.cells) {
    if (c.page != 0) continue;
    if (c.character_text) {
      // At 72 dpi a full stop of the thin Song face is a dot of grey pixels.
      EXPECT_LT(DarkestIn(first, c.character_text->box, kDpi), 160) << "cell " << c.number;
      ++inked;
    } else {
      EXPECT_EQ(DarkestIn(first, c.area, kDpi), 255) << "cell " << c.number;
      ++blank;
    }
    if (c.pinyin_text) {
      EXPECT_LT(DarkestIn(first, c.pinyin_text->box, kDpi), 160) << "pinyin of " << c.number;
    }
  }
  EXPECT_EQ(inked, render_test::ThePoem().glyphs.size());
  EXPECT_GT(blank, 400u);  // of the 462 cells of the template's first page
}

// 静夜思 and the characters whose forms differ from Taiwan's (真直角骨写没
// 值) or that some faces map back to radicals (月, 见), in a design of each
// face: pdftotext gives back every character and its toned pinyin, row by
// row, from the face the renderer chose; with tone numbers, the numbers.
TEST(PdfFaces, EveryFaceGivesBackTheTextAndItsPinyin) {
  const std::u16string text =
      u"静夜思床前明月光，疑是地上霜。举头望明月，低头思故乡。真直角骨写没值见";
  const std::vector<std::string> keys = {
      "j*ng",  "y7",     "s%", "chu1ng", "qi1n", "m^ng", "yu7",  "gu`ng", "",    "y^",  "sh*", "d*",
      "sh3ng", "shu`ng", "",   "j}",     "t9u",  "w3ng", "m^ng", "yu7",   "",    "d%",  "t9u", "s%",
      "g]",    "xi`ng",  "",   "zh4n",   "zh^",  "ji2o", "g}",   "xi6",   "m5i", "zh^", "ji3n"};
  const struct {
    const char* font;
    const char* embedded;  // the PostScript name pdffonts shows
  } faces[] = {
      {"SimSun", "BousungEG"},  // AR PL SungtiL GB
      {"KaiTi", "LXGWWenKai"},
      {"SimHei", "WenQuanYi"},
  };
  QTemporaryDir dir;
  for (const auto& face : faces) {
    for (const ToneStyle tones : {ToneStyle::kMarks, ToneStyle::kNumbers}) {
      SCOPED_TRACE(std::string(face.font) + (tones == ToneStyle::kNumbers ? " numbers" : ""));
      pm6::PageDesign design = pm6::StandardDesign();
      design.columns = 0;
      design.rows = 0;
      design.pinyin_size = 90;
      design.character_size = 200;
      design.character_font = face.font;
      const render_test::DesignedDocument filled = render_test::FilledDesign(text, keys, design);
      Result<CellPages> pages =
          ReadCellPages(filled.document, filled.layout, CellPagesOptions{tones});
      ASSERT_TRUE(pages.ok()) << pages.status().message();
      std::string want;
      for (const CellRow& row : pages->rows) {
        for (std::size_t i = row.first; i < row.end; ++i) want += pages->cells[i].pinyin;
        for (std::size_t i = row.first; i < row.end; ++i) want += pages->cells[i].character;
      }
      EXPECT_NE(want.find("见"), std::string::npos);
      EXPECT_NE(want.find(tones == ToneStyle::kNumbers ? "chuang2" : "chuáng"), std::string::npos);
      Result<std::string> pdf = PagesAsPdf({pages.value()}, "静夜思");
      ASSERT_TRUE(pdf.ok()) << pdf.status().message();
      const QString file = dir.filePath(QStringLiteral("faces.pdf"));
      ASSERT_TRUE(WriteFileAtomically(file.toStdString(), pdf.value()).ok());
      const render_test::ProgramRun run = RunProgram(QStringLiteral("pdftotext"), {file, "-"});
      if (!run.started) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
      EXPECT_EQ(WithoutSpace(run.out), want) << run.out;
      const render_test::ProgramRun fonts = RunProgram(QStringLiteral("pdffonts"), {file});
      EXPECT_NE(fonts.out.find(face.embedded), std::string::npos) << fonts.out;
    }
  }
}

TEST(PagePainter, PaintsAPageIntoAnImageAsIntoThePdf) {
  Result<CellPages> read = ReadCellPages(render_test::SmallDocument());
  ASSERT_TRUE(read.ok()) << read.status().message();
  // 600 x 400 points into a 300 x 300 image: half size, centred down.
  QImage image(300, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintPage(painter, read.value(), 0, QRectF(0, 0, 300, 300));
  }
  const QTransform to_image = PageToTarget(read.value(), QRectF(0, 0, 300, 300));
  EXPECT_DOUBLE_EQ(to_image.m11(), 300.0 / 12000);
  EXPECT_DOUBLE_EQ(to_image.dy(), 50.0);
  auto darkest = [&](const pm6::Box& box) {
    const QRect r = to_image.mapRect(QRectF(box.left, box.top, box.width(), box.height()))
                        .toAlignedRect()
                        .adjusted(1, 1, -1, -1);
    int d = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) d = std::min(d, qGray(image.pixel(x, y)));
    return d;
  };
  const std::vector<PageCell>& cells = read->cells;
  EXPECT_LT(darkest(cells[0].character_text->box), 128);  // 中
  EXPECT_EQ(darkest(cells[1].area), 255);                 // the blank cell
  EXPECT_LT(darkest(cells[2].character_text->box), 128);  // 国
  EXPECT_EQ(darkest(cells[4].character_text->box), 255);  // 文 is on the second page
}

// In the standard design's 9 pt, shuāng, chuāng and zhuāng are wider than
// their cells less the gap between neighbours, and yī is not. Painted, each
// long one stays in its room, nearly fills it, stands centred over its
// character and leaves a gap of at least half an em to the next; yī is
// painted pixel for pixel as with no room at all. In the PDF, pdftotext
// reads every syllable back whole and in order.
TEST(PagePainter, CondensesASyllableWiderThanItsRoomAndLeavesOneThatFits) {
  const render_test::DesignedDocument& filled = render_test::LongSyllables();
  Result<CellPages> read = ReadCellPages(filled.document, filled.layout);
  ASSERT_TRUE(read.ok()) << read.status().message();
  const CellPages& pages = read.value();
  CellPages unbounded = pages;
  for (PageCell& c : unbounded.cells) {
    if (c.pinyin_text) c.pinyin_text->room_left = c.pinyin_text->room_right = 0;
  }

  // The first row at 300 dpi: the page is painted into a target larger than
  // the image, which clips it.
  constexpr double kPixelsPerTwip = 300.0 / 1440;
  const pm6::Box& corner = pages.cells[0].area;
  const QRectF target(40 - corner.left * kPixelsPerTwip, 40 - corner.top * kPixelsPerTwip,
                      pages.page_width * kPixelsPerTwip, pages.page_height * kPixelsPerTwip);
  const auto px = [&](int twips) { return target.left() + twips * kPixelsPerTwip; };
  const auto painted = [&](const CellPages& p) {
    QImage image(900, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, p, 0, target);
    return image;
  };
  const QImage condensed = painted(pages), natural = painted(unbounded);

  const auto centre = [&](std::size_t i) {
    const pm6::Box& box = pages.cells[i].character_text->box;
    return (box.left + box.right) / 2;
  };
  const int pitch = centre(1) - centre(0);
  // The inked columns of cell i's pinyin line, within half a pitch of its centre.
  struct Ink {
    int left = 1 << 20, right = -1;
  };
  const auto ink_of = [&](const QImage& image, std::size_t i) {
    const pm6::Box& line = pages.cells[i].pinyin_text->box;
    Ink ink;
    const int top = static_cast<int>(line.top * kPixelsPerTwip + target.top());
    const int bottom = static_cast<int>(line.bottom * kPixelsPerTwip + target.top());
    for (int x = static_cast<int>(px(centre(i) - pitch / 2));
         x < static_cast<int>(px(centre(i) + pitch / 2)); ++x)
      for (int y = top; y < bottom; ++y) {
        if (qGray(image.pixel(x, y)) < 200) {
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
        }
      }
    return ink;
  };
  const double em = pages.cells[0].pinyin_text->size * 20 * kPixelsPerTwip;
  Ink before;
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(pages.cells[i].pinyin);
    const PageText& pinyin = *pages.cells[i].pinyin_text;
    ASSERT_LT(pinyin.room_left, pinyin.room_right);
    const double room_left = px(pinyin.room_left), room_right = px(pinyin.room_right);
    const Ink ink = ink_of(condensed, i);
    if (pages.cells[i].pinyin == "yī") {
      const QRect window(static_cast<int>(px(centre(i) - pitch / 2)), 0,
                         static_cast<int>(pitch * kPixelsPerTwip), condensed.height());
      EXPECT_EQ(condensed.copy(window), natural.copy(window));
    } else {
      const Ink wide = ink_of(natural, i);
      EXPECT_GT(wide.right - wide.left, room_right - room_left);  // it needs condensing
      EXPECT_GE(ink.left, room_left - 1);
      EXPECT_LE(ink.right, room_right + 1);
      EXPECT_GT(ink.right - ink.left, 0.9 * (room_right - room_left));
      EXPECT_NEAR((ink.left + ink.right) / 2.0, px(centre(i)), 2);
    }
    if (i > 0) {
      EXPECT_GE(ink.left - before.right, em / 2);
    }
    before = ink;
  }

  Result<std::string> pdf = PagesAsPdf({pages}, "long");
  ASSERT_TRUE(pdf.ok()) << pdf.status().message();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("long.pdf"));
  ASSERT_TRUE(WriteFileAtomically(file.toStdString(), pdf.value()).ok());
  const render_test::ProgramRun run = RunProgram(QStringLiteral("pdftotext"), {file, "-"});
  if (!run.started) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  EXPECT_EQ(Words(run.out),
            (std::vector<std::string>{"shuāng", "chuāng", "yī", "zhuāng", "双", "窗", "一", "装"}))
      << run.out;
}

// The widths the exports squeeze by are the painter's face's: DejaVu Sans
// as Qt measures it, for every letter a pinyin is written with, to within
// its kerning.
TEST(PinyinWidths, AreThoseOfThePinyinFace) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(1000);
  if (QFontInfo(font).family() != QStringLiteral("DejaVu Sans")) {
    GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed";
  }
  const QFontMetricsF metrics(font);
  for (const char* text : {"abcdefghijklmnopqrstuvwxyz", "āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü", "zhuāng",
                           "chuǎng", "shuāng", "nǚ", "lüè", "er2 ZHONG1 - 5"}) {
    EXPECT_NEAR(PinyinWidthEms(text), metrics.horizontalAdvance(QString::fromUtf8(text)) / 1000,
                0.02)
        << text;
  }
}

TEST(PagePainter, RefusesToPaintNoPage) {
  QTemporaryDir dir;
  EXPECT_FALSE(PagesAsPdf({}, "none").ok());
}

}  // namespace
}  // namespace glossa::render

// The preview after a run, its pages, zoom and cells, and the File menu's
// 导出 PDF... and 打印... (into a PDF file, without a printer).
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "engine/annotate.h"
#include "forms/preview_window.h"
#include "platform/qt/page_view.h"
#include "platform/qt/print_dialog.h"
#include "platform/qt/window_placement.h"
#include "pm6/derived_layout.h"
#include "pm6/template_design.h"
#include "tests/forms/main_window_fixture.h"

namespace glossa {
namespace {

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Prints into a PDF file, as a user who picks "Print to File (PDF)" does,
// with the page range `from` .. `to` when `from` is not 0.
class PrintToFile final : public PrintAnswerer {
 public:
  PrintToFile(QString file, int from = 0, int to = 0)
      : file_(std::move(file)), from_(from), to_(to), previous_(setPrintAnswerer(this)) {}
  ~PrintToFile() override { setPrintAnswerer(previous_); }
  bool answerPrint(QPrinter& printer, QWidget*) override {
    offeredTo = printer.toPage();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file_);
    if (from_ > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(from_, to_);
    }
    return true;
  }
  int offeredTo = 0;

 private:
  QString file_;
  int from_, to_;
  PrintAnswerer* previous_;
};

// The main window with the shipped template's design and a script that
// reads 汉 hàn and 字 zì.
class PreviewTest : public testing::MainWindowTest {
 protected:
  void SetUp() override {
    Result<std::string> templ = pm6::BuildTemplate();
    ASSERT_TRUE(templ.ok()) << templ.status().message();
    testing::writeBytes(folder_.file(QStringLiteral("data/RUBETA.PRO")), templ.value());
    testing::writeBytes(folder_.file(QStringLiteral("data/RUBETA.DAT")),
                        testing::gbk(u"[Found]\r\n汉\r\n-\r\n[F]汉[C]h3n[HK]\r\n"
                                     u"[Found]\r\n字\r\n-\r\n[F]字[C]z*[HK]\r\n"));
  }

  // The preview counts its pages once the window is idle after the run.
  void annotate(const QString& text) {
    textEdit()->setPlainText(text);
    action("annotateAction")->trigger();
    QTest::qWait(1);
  }
  PreviewWindow* preview() const {
    return testing::child<PreviewWindow>(window_.get(), "previewWindow");
  }
  PageView* pageView() const { return testing::child<PageView>(preview(), "pageView"); }
  QString label(const char* name) const { return testing::child<QLabel>(preview(), name)->text(); }
  QAction* previewAction(const char* name) const {
    return testing::child<QAction>(preview(), name);
  }
};

// 汉, `count` line breaks and 字, a row for each line (the template has 22
// rows a page, 73 a document).
QString withEmptyLines(int count) {
  return QStringLiteral("汉") + QString(count, u'\n') + QStringLiteral("字");
}

// The preview counts the pages up to the last one with text, as the exports
// and printing do: the template's four pages are one for a short text.
TEST_F(PreviewTest, EachRunShowsItsDocumentFromPageOne) {
  EXPECT_FALSE(preview()->isVisible());
  annotate(QStringLiteral("汉字"));
  ASSERT_TRUE(preview()->isVisible());
  EXPECT_EQ(pageView()->pageCount(), 1);
  EXPECT_EQ(label("pageLabel").trimmed(), QStringLiteral("第 1 页，共 1 页"));
  EXPECT_FALSE(previewAction("previousPageAction")->isEnabled());
  EXPECT_FALSE(previewAction("nextPageAction")->isEnabled());

  // The page as painted: ink in the two filled cells, none in the third.
  const QImage shown = pageView()->grab().toImage();
  auto darkest = [&](std::size_t cell) {
    const QRect r = pageView()->cellRect(0, cell).adjusted(1, 1, -1, -1);
    int d = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) d = std::min(d, qGray(shown.pixel(x, y)));
    return d;
  };
  EXPECT_LT(darkest(0), 128);
  EXPECT_LT(darkest(1), 128);
  EXPECT_EQ(darkest(2), 255);

  // 字 on page 3: the empty page 2 before it is shown, page 4 is not.
  annotate(withEmptyLines(44));
  ASSERT_EQ(pageView()->document(0)->cells[924].character, "字");
  EXPECT_EQ(label("pageLabel").trimmed(), QStringLiteral("第 1 页，共 3 页"));
  previewAction("nextPageAction")->trigger();
  previewAction("nextPageAction")->trigger();
  EXPECT_EQ(label("pageLabel").trimmed(), QStringLiteral("第 3 页，共 3 页"));
  EXPECT_FALSE(previewAction("nextPageAction")->isEnabled());
  annotate(QStringLiteral("字"));
  EXPECT_EQ(pageView()->currentPage(), 0);
  EXPECT_EQ(label("pageLabel").trimmed(), QStringLiteral("第 1 页，共 1 页"));
}

// The pages of several documents follow each other. The first and the last
// document are read when the view is idle, any other when one of its pages
// is shown; until then each shows all its pages. A file that is no
// document shows none.
TEST(PageViewTest, ShowsTheDocumentsOfARunOneAfterAnother) {
  Result<std::string> templ = pm6::BuildTemplate();
  ASSERT_TRUE(templ.ok()) << templ.status().message();
  const pm6::DerivedLayout derived = pm6::DeriveLayout(templ.value());
  const Script script = Script::FromText(u"[Found]\r\n汉\r\n-\r\n[F]汉[C]h3n[HK]\r\n");
  std::vector<std::string> documents;
  for (const char16_t* text : {u"汉", u"汉汉", u"汉"}) {
    Result<AnnotatedDocuments> run =
        AnnotateDocuments(script, templ.value(), derived.layout, text, {}, nullptr);
    ASSERT_TRUE(run.ok()) << run.status().message();
    documents.push_back(run->documents.Document(0));
  }
  PageView view;
  ASSERT_TRUE(view.setDocuments(documents).ok());
  EXPECT_EQ(view.documentCount(), 3u);
  EXPECT_EQ(view.pageCount(), 4 + 4 + 4);
  QTest::qWait(1);
  EXPECT_EQ(view.pageCount(), 1 + 4 + 1);
  view.setCurrentPage(1);  // the second document's first page, which reads it
  EXPECT_EQ(view.pageCount(), 3);
  EXPECT_EQ(view.currentPage(), 1);
  view.resize(view.sizeHint());
  const QImage shown = view.grab().toImage();
  auto inked = [&](std::size_t cell) {
    const QRect r = view.cellRect(1, cell).adjusted(1, 1, -1, -1);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(shown.pixel(x, y)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(inked(0));
  EXPECT_TRUE(inked(1));
  EXPECT_FALSE(inked(2));

  const Status refused = view.setDocuments({documents[0], std::string("no document")});
  EXPECT_EQ(refused.code(), ErrorCode::kInvalidData);
  EXPECT_EQ(view.pageCount(), 0);
  EXPECT_EQ(view.documentCount(), 0u);
}

TEST_F(PreviewTest, AClickOnACellShowsItsCharacterPinyinAndNumber) {
  annotate(QStringLiteral("汉字"));
  const struct {
    std::size_t cell;
    QString info;
  } clicks[] = {
      {1, QStringLiteral("第 2 格（第 1 页）：字 zì")},
      {0, QStringLiteral("第 1 格（第 1 页）：汉 hàn")},
      {2, QStringLiteral("第 3 格（第 1 页）：空格")},
  };
  for (const auto& click : clicks) {
    QTest::mouseClick(pageView(), Qt::LeftButton, {}, pageView()->cellRect(0, click.cell).center());
    EXPECT_EQ(label("cellInfoLabel"), click.info);
    ASSERT_TRUE(pageView()->chosenCell().has_value());
    EXPECT_EQ(pageView()->chosenCell()->second, click.cell);
  }
}

TEST_F(PreviewTest, ZoomAndFitWidth) {
  annotate(QStringLiteral("汉字"));
  const int width = pageView()->width();
  previewAction("zoomInAction")->trigger();
  EXPECT_EQ(label("zoomLabel").trimmed(), QStringLiteral("125%"));
  EXPECT_GT(pageView()->width(), width * 6 / 5);
  for (int i = 0; i < 20; ++i) previewAction("zoomOutAction")->trigger();
  EXPECT_EQ(label("zoomLabel").trimmed(), QStringLiteral("25%"));
  EXPECT_FALSE(previewAction("zoomOutAction")->isEnabled());
  previewAction("fitWidthAction")->trigger();
  const int viewport = testing::child<QScrollArea>(preview(), "scrollArea")->viewport()->width();
  EXPECT_NEAR(pageView()->width(), viewport, 2);
}

TEST_F(PreviewTest, ExportPdfAndPrintToAFileFromTheFileMenu) {
  annotate(QStringLiteral("汉字"));
  // 导出 PDF...: the name typed takes .pdf; the document's name is offered.
  const QString exported = folder_.file(QStringLiteral("poem"));
  dialogs_.files = {exported};
  action("exportPdfAction")->trigger();
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  EXPECT_TRUE(dialogs_.fileRequests[0].fileName.endsWith(QStringLiteral("/PMOUTPUT.pdf")));
  EXPECT_EQ(dialogs_.fileRequests[0].title, QStringLiteral("导出 PDF"));
  const std::string pdf = testing::readBytes(exported + QStringLiteral(".pdf"));
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(count(pdf, "/Count 1"), 1u);  // the page of 汉字; the empty three after it left out

  // 打印... into a PDF file: the dialog offers the pages of the preview,
  // those with text.
  const QString printed = folder_.file(QStringLiteral("printed.pdf"));
  {
    PrintToFile user(printed);
    action("printAction")->trigger();
    EXPECT_EQ(user.offeredTo, 1);
  }
  EXPECT_EQ(count(testing::readBytes(printed), "/Count 1"), 1u);
  EXPECT_TRUE(messages_.shown.size() == 1u) << "only the run's closing message";
}

// The exports and the print job are titled as the command line titles them:
// the text's first line, not the document's name.
TEST_F(PreviewTest, TheExportsAndThePrintJobAreTitledAfterTheText) {
  annotate(QStringLiteral("\n  汉字 \n字"));
  const QString html = folder_.file(QStringLiteral("poem.html"));
  const QString pdf = folder_.file(QStringLiteral("poem.pdf"));
  const QString printed = folder_.file(QStringLiteral("printed.pdf"));
  dialogs_.files = {html, pdf};
  action("exportHtmlAction")->trigger();
  action("exportPdfAction")->trigger();
  {
    PrintToFile user(printed);
    action("printAction")->trigger();
  }
  EXPECT_NE(testing::readBytes(html).find("<title>汉字</title>"), std::string::npos);
  // A PDF's title is UTF-16 (big-endian, after its byte order mark).
  const std::string title = "/Title (\xFE\xFF\x6C\x49\x5B\x57)";
  EXPECT_NE(testing::readBytes(pdf).find(title), std::string::npos);
  EXPECT_NE(testing::readBytes(printed).find(title), std::string::npos);
}

// The print dialog's page numbers are the preview's: page 2 of a run of two
// documents, each with text on its first page only, is the second
// document's first page.
TEST_F(PreviewTest, ThePrintRangeCountsThePagesThePreviewShows) {
  annotate(withEmptyLines(73));
  ASSERT_EQ(pageView()->documentCount(), 2u);
  const QString printed = folder_.file(QStringLiteral("printed.pdf"));
  {
    PrintToFile user(printed, 2, 2);
    action("printAction")->trigger();
    EXPECT_EQ(user.offeredTo, 2);
  }
  EXPECT_EQ(label("pageLabel").trimmed(), QStringLiteral("第 1 页，共 2 页"));
  EXPECT_EQ(count(testing::readBytes(printed), "/Count 1"), 1u);
  ASSERT_EQ(messages_.shown.size(), 1u) << "only the run's closing message";

  // Pages 2 and 3 of a text on pages 1 and 3: the empty page between is
  // printed, as the exports keep it.
  annotate(withEmptyLines(44));
  {
    PrintToFile user(printed, 2, 3);
    action("printAction")->trigger();
    EXPECT_EQ(user.offeredTo, 3);
  }
  EXPECT_EQ(count(testing::readBytes(printed), "/Count 2"), 1u);
}

// The preview opens beside the main window (the offscreen screen, 800 pixels
// wide, has room on neither side: it is narrowed to half its width at the
// right edge), follows it while the user has not moved it, and keeps the
// place the user gave it.
TEST_F(PreviewTest, OpensBesideTheMainWindowAndKeepsThePlaceTheUserGaveIt) {
  const QRect screen = window_->screen()->availableGeometry();
  auto besideMainWindow = [&] {
    const QSize size = preview()->frameGeometry().size();
    return placeBeside(window_->frameGeometry(), size, screen, size.width()).window.topLeft();
  };
  window_->move(screen.topLeft());
  annotate(QStringLiteral("汉字"));
  EXPECT_EQ(preview()->pos(), besideMainWindow());
  preview()->close();
  window_->move(screen.topLeft() + QPoint(40, 30));
  annotate(QStringLiteral("字"));
  EXPECT_EQ(preview()->pos(), besideMainWindow());

  const QPoint chosen = screen.topLeft() + QPoint(10, 20);
  preview()->move(chosen);
  preview()->close();
  annotate(QStringLiteral("汉"));
  EXPECT_TRUE(preview()->isVisible());
  EXPECT_EQ(preview()->pos(), chosen);
}

// Where neither side of the main window has room for a usable preview, the
// main window moves aside, and the two stand side by side on the screen
// (a narrow stand-in for the main window: the offscreen screen is 800
// pixels wide).
TEST(PreviewPlacementTest, MovesTheMainWindowAsideWhereNeitherSideHasRoom) {
  Result<std::string> templ = pm6::BuildTemplate();
  ASSERT_TRUE(templ.ok()) << templ.status().message();
  const pm6::DerivedLayout derived = pm6::DeriveLayout(templ.value());
  const Script script = Script::FromText(u"[Found]\r\n汉\r\n-\r\n[F]汉[C]h3n[HK]\r\n");
  Result<AnnotatedDocuments> run =
      AnnotateDocuments(script, templ.value(), derived.layout, u"汉", {}, nullptr);
  ASSERT_TRUE(run.ok()) << run.status().message();

  QWidget main;
  const QRect screen = main.screen()->availableGeometry();
  main.resize(screen.width() / 4, 300);
  main.move(screen.center().x() - main.width() / 2, screen.top() + 40);
  main.show();
  PreviewWindow preview(&main);
  preview.showDocuments({run->documents.Document(0)}, QStringLiteral("PMOUTPUT.pm6"),
                        QStringLiteral("汉"));
  const QRect placed = main.frameGeometry();
  const QRect shown = preview.frameGeometry();
  EXPECT_FALSE(placed.intersects(shown)) << placed.x() << " " << shown.x() << "+" << shown.width();
  EXPECT_TRUE(screen.contains(placed));
  EXPECT_TRUE(screen.contains(shown));
  EXPECT_GE(shown.width(), 480);
}

// An existing PDF is replaced only when the user says so; the status line
// says where the export went.
TEST_F(PreviewTest, ExportPdfAsksBeforeItReplacesAFile) {
  annotate(QStringLiteral("汉字"));
  const QString exported = folder_.file(QStringLiteral("poem.pdf"));
  testing::writeBytes(exported, "kept");
  messages_.answers = {false};
  dialogs_.files = {folder_.file(QStringLiteral("poem"))};
  action("exportPdfAction")->trigger();
  ASSERT_EQ(messages_.asked.size(), 1u);
  EXPECT_EQ(messages_.asked[0].text, QStringLiteral("“%1”已经存在。\n要替换它吗？").arg(exported));
  EXPECT_EQ(testing::readBytes(exported), "kept");

  messages_.answers = {true};
  dialogs_.files = {exported};
  action("exportPdfAction")->trigger();
  EXPECT_EQ(messages_.asked.size(), 2u);
  EXPECT_EQ(testing::readBytes(exported).substr(0, 5), "%PDF-");
  EXPECT_EQ(count(testing::readBytes(exported), "/Count 1"), 1u);
  EXPECT_EQ(label("cellInfoLabel"), QStringLiteral("已导出 PDF（1 页）：") + exported);
}

// What is exported and printed is what the box shows: a text changed since
// the run is annotated first (PMOUTPUT.pm6 stays the run's), and the
// preview follows every run, Save As's included.
TEST_F(PreviewTest, ExportsAndSaveAsFollowTheBox) {
  annotate(QStringLiteral("汉"));
  const QString output = folder_.saveDir() + QStringLiteral("/PMOUTPUT.pm6");
  const std::string first = testing::readBytes(output);
  textEdit()->setPlainText(QStringLiteral("字字"));
  dialogs_.files = {folder_.file(QStringLiteral("poem.pdf"))};
  action("exportPdfAction")->trigger();
  ASSERT_NE(pageView()->document(0), nullptr);
  EXPECT_EQ(pageView()->document(0)->cells[0].character, "字");
  EXPECT_EQ(pageView()->document(0)->cells[1].character, "字");
  EXPECT_EQ(testing::readBytes(folder_.file(QStringLiteral("poem.pdf"))).substr(0, 5), "%PDF-");
  EXPECT_EQ(testing::readBytes(output), first);

  // Save As of a text not yet annotated: the preview shows what was saved.
  textEdit()->setPlainText(QStringLiteral("汉字汉"));
  dialogs_.files = {folder_.file(QStringLiteral("saved.pm6"))};
  action("saveAsAction")->trigger();
  ASSERT_TRUE(QFile::exists(folder_.file(QStringLiteral("saved.pm6"))));
  EXPECT_EQ(pageView()->document(0)->cells[2].character, "汉");
  EXPECT_EQ(pageView()->document(0)->cells[1].character, "字");
}

TEST_F(PreviewTest, BeforeARunThereIsNothingToExportOrPrint) {
  PrintToFile user(folder_.file(QStringLiteral("never.pdf")));
  action("exportPdfAction")->trigger();
  action("printAction")->trigger();
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[0].text, QStringLiteral("还没有可导出的页面，请先注音。"));
  EXPECT_EQ(messages_.shown[1].text, QStringLiteral("还没有可打印的页面，请先注音。"));
  EXPECT_TRUE(dialogs_.fileRequests.empty());
  EXPECT_EQ(user.offeredTo, 0);
  EXPECT_FALSE(QFile::exists(folder_.file(QStringLiteral("never.pdf"))));
}

}  // namespace
}  // namespace glossa

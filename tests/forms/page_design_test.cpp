// The teacher's page from the window: the page design dialog (版式...), the
// known characters (熟字表... and 只给生字注音) and the tone style, each seen
// in what the next run writes or shows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "engine/known_characters.h"
#include "forms/preview_window.h"
#include "platform/qt/fs_path.h"
#include "platform/qt/page_view.h"
#include "state/settings_file.h"
#include "tests/forms/main_window_fixture.h"

namespace glossa {
namespace {

using testing::child;

// The main window over the shipped script, template and named designs, so
// that the runs read real characters into real designs' templates.
class PageSettingsTest : public testing::MainWindowTest {
 protected:
  PageSettingsTest() {
    const QString data = QStringLiteral(GLOSSA_SOURCE_DATA_DIR);
    for (const QString& name : {QStringLiteral("/RUBETA.DAT"), QStringLiteral("/RUBETA.PRO")}) {
      QFile::remove(folder_.file(QStringLiteral("data") + name));
      EXPECT_TRUE(QFile::copy(data + name, folder_.file(QStringLiteral("data") + name)));
    }
    QDir().mkpath(folder_.file(QStringLiteral("data/designs")));
    for (const QString& name : QDir(data + QStringLiteral("/designs")).entryList(QDir::Files)) {
      EXPECT_TRUE(QFile::copy(data + QStringLiteral("/designs/") + name,
                              folder_.file(QStringLiteral("data/designs/") + name)));
    }
  }

  PreviewWindow* preview() const { return child<PreviewWindow>(window_.get(), "previewWindow"); }
  PageView* pageView() const { return child<PageView>(preview(), "pageView"); }
  void annotate(const QString& text) {
    textEdit()->setPlainText(text);
    action("annotateAction")->trigger();
  }
  // The cells of the first document of the last run, as the preview read it.
  const render::CellPages& shownCells() const {
    const render::CellPages* pages = pageView()->document(0);
    if (pages == nullptr) throw std::runtime_error("the preview shows no document");
    return *pages;
  }
  QString settingsText() const {
    return QString::fromLatin1(
        testing::readBytes(fromFsPath(settingsFileInForce(settingsPlace(state_.data)))));
  }

  // Opens 版式..., runs `act` on the dialog, which must close it.
  void inPageDesign(const std::function<void(QWidget*)>& act) {
    testing::whenModal(act);
    action("pageDesignAction")->trigger();
  }
};

void chooseNamedDesign(QWidget* dialog, const QString& name) {
  auto* list = child<QComboBox>(dialog, "designList");
  for (int i = 0; i < list->count(); ++i) {
    if (!list->itemText(i).startsWith(name)) continue;
    list->setCurrentIndex(i);
    emit list->activated(i);
    return;
  }
  ADD_FAILURE() << "no named design " << name.toStdString();
}

void click(QWidget* dialog, const char* button) {
  QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

TEST_F(PageSettingsTest, NamedDesignKeptByOkSetsTheNextRunAndTheNextStart) {
  const QString poem = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");
  annotate(poem);  // in the template of the settings, 21 cells a row
  ASSERT_EQ(shownCells().rows[0].end - shownCells().rows[0].first, 21u);
  messages_.shown.clear();
  QString status;
  inPageDesign([&](QWidget* dialog) {
    chooseNamedDesign(dialog, QStringLiteral("一年级 大字"));
    status = child<QLabel>(dialog, "previewStatusLabel")->text();
    click(dialog, "okButton");
  });
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_TRUE(status.startsWith(QStringLiteral("每行 12 字，每页 12 行。")))
      << status.toStdString();
  const std::filesystem::path design = state_.designPath;
  ASSERT_FALSE(design.empty());
  EXPECT_TRUE(QFileInfo::exists(fromFsPath(design)));
  EXPECT_TRUE(settingsText().contains(QStringLiteral("\r\ndesign=") + fromFsPath(design)));

  // The box's text is annotated again before it goes out, and the run sets
  // its rows in the design's template: twelve cells a row.
  const QString exported = folder_.file(QStringLiteral("poem.html"));
  dialogs_.files = {exported};
  child<QAction>(preview(), "exportHtmlAction")->trigger();
  EXPECT_TRUE(QFileInfo::exists(exported));
  const render::CellPages& cells = shownCells();
  ASSERT_FALSE(cells.rows.empty());
  EXPECT_EQ(cells.rows[0].end - cells.rows[0].first, 12u);

  // The next start reads the design back.
  AppState next;
  ASSERT_TRUE(startUp(next, folder_.path(), folder_.locations()));
  EXPECT_EQ(next.designPath, design);

  // Going back to the template leaves no design in force.
  inPageDesign([&](QWidget* dialog) { click(dialog, "noDesignButton"); });
  EXPECT_TRUE(state_.designPath.empty());
  EXPECT_FALSE(settingsText().contains(QStringLiteral("design=")));
}

TEST_F(PageSettingsTest, DesignThatDoesNotWorkIsRefusedAndTheDialogKeepsWhatWasTyped) {
  const struct {
    const char* box;
    QString typed;
    QString said;  // a part of the message
  } cases[] = {
      {"characterSizeEdit", QStringLiteral("大"), QStringLiteral("“字号”填的“大”不能用。")},
      {"pinyinGapEdit", QStringLiteral("-3"), QStringLiteral("“拼音和字的间距”填的“-3”")},
      // Too many cells a row or rows a page: the field and what fits, in
      // the window's words alone.
      {"columnsEdit", QStringLiteral("90"), QStringLiteral("“每行字数”填的 90 放不下：每行最多 ")},
      {"rowsEdit", QStringLiteral("90"), QStringLiteral("“每页行数”填的 90 放不下：每页最多 ")},
      {"marginsEdit", QStringLiteral("150"), QStringLiteral("这个版式排不成页面")},
  };
  for (const auto& c : cases) {
    messages_.shown.clear();
    bool stayed = false;
    QString kept;
    inPageDesign([&](QWidget* dialog) {
      auto* box = child<QLineEdit>(dialog, c.box);
      box->setText(c.typed);
      click(dialog, "okButton");
      stayed = dialog->isVisible();
      kept = box->text();
      click(dialog, "cancelButton");
    });
    ASSERT_EQ(messages_.shown.size(), 1u) << c.box;
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kWarning);
    EXPECT_TRUE(messages_.shown[0].text.contains(c.said)) << messages_.shown[0].text.toStdString();
    EXPECT_FALSE(messages_.shown[0].text.contains(QRegularExpression(QStringLiteral("[a-z]{3}"))))
        << messages_.shown[0].text.toStdString();
    EXPECT_TRUE(stayed) << c.box;
    EXPECT_EQ(kept, c.typed);
    EXPECT_TRUE(state_.designPath.empty());
    EXPECT_FALSE(QFileInfo::exists(fromFsPath(state_.data.user_data / "page.design")));
  }
}

// The live preview's line says why a design typed does not work, in full
// under the preview, not under its frame: a field named, and the longest
// refusal, two lines.
TEST_F(PageSettingsTest, TheRefusalUnderThePreviewIsFullyShown) {
  const struct {
    const char* box;
    QString typed;
    QString said;
  } cases[] = {
      {"columnsEdit", QStringLiteral("99"), QStringLiteral("“每行字数”填的 99 放不下：每行最多 ")},
      {"marginsEdit", QStringLiteral("150"), QStringLiteral("这个版式排不成页面：")},
  };
  for (const auto& c : cases) {
    QString said;
    QRect line, frame;
    int needed = 0;
    inPageDesign([&](QWidget* dialog) {
      auto* box = child<QLineEdit>(dialog, c.box);
      box->clear();
      QTest::keyClicks(box, c.typed);
      QTest::qWait(400);  // the preview follows what is typed
      auto* label = child<QLabel>(dialog, "previewStatusLabel");
      said = label->text();
      line = QRect(label->mapTo(dialog, QPoint(0, 0)), label->size());
      needed = label->heightForWidth(label->width());
      QWidget* scroll = child<PageView>(dialog, "designPreview")->parentWidget()->parentWidget();
      frame = QRect(scroll->mapTo(dialog, QPoint(0, 0)), scroll->size());
      click(dialog, "cancelButton");
    });
    EXPECT_TRUE(said.startsWith(c.said)) << said.toStdString();
    EXPECT_FALSE(line.intersects(frame)) << c.box;
    EXPECT_GE(line.height(), needed) << c.box;
  }
}

TEST_F(PageSettingsTest, KnownCharactersLeaveTheirCellsWithoutPinyin) {
  // The list through 熟字表..., a bad line refused first; the option on in
  // the settings.
  std::vector<MessageRequest> refused;
  testing::whenModal([&](QWidget* settings) {
    testing::whenModal([&](QWidget* list) {
      auto* edit = child<QPlainTextEdit>(list, "knownCharactersEdit");
      edit->setPlainText(QStringLiteral("床前\nab"));
      click(list, "okButton");
      refused = messages_.shown;
      edit->setPlainText(QStringLiteral("床前  # 第一课"));
      click(list, "okButton");
    });
    click(settings, "knownCharactersButton");
    EXPECT_FALSE(child<QCheckBox>(settings, "knownOnlyCheckBox")->isChecked());
    child<QCheckBox>(settings, "knownOnlyCheckBox")->setChecked(true);
    click(settings, "okButton");
  });
  action("settingsAction")->trigger();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].text, QStringLiteral("熟字表第 2 行的“a”不是汉字，没有保存。"));
  EXPECT_EQ(testing::readBytes(fromFsPath(KnownCharactersFile(state_.data))), "床前  # 第一课");
  EXPECT_TRUE(state_.knownOnly);
  EXPECT_TRUE(settingsText().contains(QStringLiteral("\r\nknown=1\r\n")));

  messages_.shown.clear();
  annotate(QStringLiteral("床前明月光"));
  // The closing message counts with their pinyin only the cells that have
  // it.
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_TRUE(messages_.shown[0].text.endsWith(
      QStringLiteral("\n\n3 个字连同拼音排入了文档，另有 2 个熟字不注拼音。")))
      << messages_.shown[0].text.toStdString();
  std::vector<std::string> pinyin;
  for (const render::PageCell& cell : shownCells().cells) {
    if (cell.state == pm6::CellState::kFilled) pinyin.push_back(cell.pinyin);
  }
  ASSERT_EQ(pinyin.size(), 5u);
  EXPECT_EQ(pinyin[0], "");
  EXPECT_EQ(pinyin[1], "");
  EXPECT_EQ(pinyin[2], "míng");
  EXPECT_EQ(pinyin[3], "yuè");
  EXPECT_EQ(pinyin[4], "guāng");

  // Letters and marks have no pinyin either, and are counted apart.
  messages_.shown.clear();
  annotate(QStringLiteral("ab，月"));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_TRUE(messages_.shown[0].text.endsWith(
      QStringLiteral("\n\n1 个字连同拼音排入了文档。\n"
                     "3 个其他字符（字母、数字、标点等）排入了文档，没有拼音。")))
      << messages_.shown[0].text.toStdString();
}

// A design or a list edited by hand after it was kept stops the run before it
// writes anything, and the message says what is wrong where.
TEST_F(PageSettingsTest, HandEditedDesignOrListThatDoesNotReadStopsTheRun) {
  QDir().mkpath(fromFsPath(state_.data.user_data));
  const std::filesystem::path design = state_.data.user_data / "page.design";
  testing::writeBytes(fromFsPath(design), "colums = 12\n");
  testing::writeBytes(fromFsPath(KnownCharactersFile(state_.data)), "床前\n明a\n");
  const struct {
    std::filesystem::path design;
    bool knownOnly;
    QString said;
  } cases[] = {
      {design, false, QStringLiteral("版式的模板无法生成")},
      {{}, true, QStringLiteral("熟字表有误")},
  };
  for (const auto& c : cases) {
    messages_.shown.clear();
    state_.designPath = c.design;
    state_.knownOnly = c.knownOnly;
    annotate(QStringLiteral("床前明月光"));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(messages_.shown[0].text.startsWith(QStringLiteral("注音失败：") + c.said))
        << messages_.shown[0].text.toStdString();
    EXPECT_TRUE(messages_.shown[0].text.contains(
        c.knownOnly ? QStringLiteral("熟字表第 2 行的“a”不是汉字：") : QStringLiteral("colums")))
        << messages_.shown[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder_.saveDir() + QStringLiteral("/PMOUTPUT.pm6")));
  }
}

// The index in its row of the first cell of `row` that holds a character.
std::size_t FirstFilledInRow(const render::CellPages& pages, std::size_t row) {
  const render::CellRow& r = pages.rows.at(row);
  for (std::size_t i = r.first; i < r.end; ++i) {
    if (pages.cells[i].character_text) return i - r.first;
  }
  return r.end - r.first;
}

TEST_F(PageSettingsTest, ACentredTitleShowsInTheDialogsPreviewAndTheNextRun) {
  std::size_t before = 0, after = 0;
  inPageDesign([&](QWidget* dialog) {
    chooseNamedDesign(dialog, QStringLiteral("标准"));
    auto* preview = child<PageView>(dialog, "designPreview");
    before = FirstFilledInRow(*preview->document(0), 0);
    child<QCheckBox>(dialog, "centredTitleCheckBox")->setChecked(true);
    QTest::qWait(400);  // the preview follows the choice
    after = FirstFilledInRow(*preview->document(0), 0);
    click(dialog, "okButton");
  });
  // The sample's title 静夜思 in the fifteen cells of 标准's first row.
  EXPECT_EQ(before, 0u);
  EXPECT_EQ(after, 6u);
  EXPECT_NE(testing::readBytes(fromFsPath(state_.designPath)).find("centred_title = yes"),
            std::string::npos);

  annotate(QStringLiteral("春晓\n春眠不觉晓"));
  EXPECT_EQ(FirstFilledInRow(shownCells(), 0), 6u);  // (15 - 2) / 2
  EXPECT_EQ(FirstFilledInRow(shownCells(), 1), 0u);
}

TEST_F(PageSettingsTest, ToneNumbersReachTheDialogsPreviewThePreviewAndTheExport) {
  QString status;
  inPageDesign([&](QWidget* dialog) {
    auto* tones = child<QComboBox>(dialog, "toneList");
    tones->setCurrentIndex(tones->findData(static_cast<int>(render::ToneStyle::kNumbers)));
    QTest::qWait(400);  // the preview follows the choice
    status = child<QLabel>(dialog, "previewStatusLabel")->text();
    click(dialog, "okButton");
  });
  EXPECT_TRUE(status.endsWith(QStringLiteral("静 jing4"))) << status.toStdString();
  EXPECT_EQ(state_.tones, render::ToneStyle::kNumbers);
  EXPECT_TRUE(settingsText().contains(QStringLiteral("\r\ntones=numbers")));

  annotate(QStringLiteral("中文"));
  QTest::mouseClick(pageView(), Qt::LeftButton, {}, pageView()->cellRect(0, 0).center());
  EXPECT_EQ(child<QLabel>(preview(), "cellInfoLabel")->text(),
            QStringLiteral("第 1 格（第 1 页）：中 zhong1"));

  const QString exported = folder_.file(QStringLiteral("page.html"));
  dialogs_.files = {exported};
  child<QAction>(preview(), "exportHtmlAction")->trigger();
  const std::string html = testing::readBytes(exported);
  EXPECT_NE(html.find("zhong1"), std::string::npos);
  EXPECT_EQ(html.find("zhōng"), std::string::npos);
}

}  // namespace
}  // namespace glossa

// Corrections in the preview: a click on a cell opens its readings, and the
// reading chosen goes into this cell only (the documents filled again and
// replaced atomically) or into the user's word list (the text annotated
// again); Ctrl+Z undoes the last one. The cells of 标出多音字 are those of
// the doubtful readings.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

#include "forms/preview_window.h"
#include "forms/readings_menu.h"
#include "forms/word_list_dialog.h"
#include "platform/qt/page_view.h"
#include "pm6/template_design.h"
#include "render/cell_pages.h"
#include "tests/forms/main_window_fixture.h"

namespace glossa {
namespace {
namespace fs = std::filesystem;

// 我们去银行取钱 in a script whose 行 and 去 are marked doubtful, with the
// word 银行 yín háng.
class CorrectionsTest : public testing::MainWindowTest {
 protected:
  void SetUp() override {
    Result<std::string> templ = pm6::BuildTemplate();
    ASSERT_TRUE(templ.ok()) << templ.status().message();
    testing::writeBytes(folder_.file(QStringLiteral("data/RUBETA.PRO")), templ.value());
    testing::writeBytes(
        folder_.file(QStringLiteral("data/RUBETA.DAT")),
        testing::gbk(u"[Found]\r\n我\r\nwǒ\r\n[F]我[C]w0[HK]\r\n"
                     u"[Found]\r\n们\r\nmen\r\n[F]们[C]men[HK]\r\n"
                     u"[Found]\r\n去\r\nqù ? qu\r\n[F]去[C]q][HK]\r\n"
                     u"[Found]\r\n银\r\nyín\r\n[F]银[C]y^n[HK]\r\n"
                     u"[Found]\r\n行\r\nxíng ? háng hàng héng\r\n[F]行[C]x^ng[HK]\r\n"
                     u"[Found]\r\n取\r\nqǔ\r\n[F]取[C]q}[HK]\r\n"
                     u"[Found]\r\n钱\r\nqián\r\n[F]钱[C]qi1n[HK]\r\n"
                     u"[Found]\r\n[F]银[C]y^n[HK][F]行[C]x^ng[HK]\r\nyín háng\r\n"
                     u"[F]银'[C]y^n[HK][F]行'[C]h1ng[HK]\r\n"));
  }

  PreviewWindow* preview() const {
    return testing::child<PreviewWindow>(window_.get(), "previewWindow");
  }
  PageView* pageView() const { return testing::child<PageView>(preview(), "pageView"); }
  QString document() const { return QDir(state_.saveDir).filePath(QStringLiteral("PMOUTPUT.pm6")); }
  fs::path wordList() const { return state_.data.user_data / "words.txt"; }

  // The pinyin of the document's first cells, with tone marks.
  std::vector<std::string> pinyin(std::size_t cells) const {
    Result<render::CellPages> pages = render::ReadCellPages(testing::readBytes(document()));
    std::vector<std::string> readings;
    for (std::size_t i = 0; pages.ok() && i < cells && i < pages->cells.size(); ++i)
      readings.push_back(pages->cells[i].pinyin);
    return readings;
  }

  // Clicks cell `cell` and chooses `reading` in its menu, then the action
  // `scope` ("thisCellAction") or the word `word` of 以后都这样读.
  void choose(std::size_t cell, const QString& reading, const QString& word = {}) {
    QTest::mouseClick(pageView(), Qt::LeftButton, {}, pageView()->cellRect(0, cell).center());
    auto* menu = preview()->findChild<ReadingsMenu*>(QStringLiteral("readingsMenu"));
    ASSERT_NE(menu, nullptr);
    QMenu* chosen = nullptr;
    for (QMenu* m : menu->findChildren<QMenu*>(QStringLiteral("readingMenu"))) {
      if (m->property("reading").toString() == reading) chosen = m;
    }
    ASSERT_NE(chosen, nullptr) << reading.toStdString();
    if (word.isEmpty()) {
      testing::child<QAction>(chosen, "thisCellAction")->trigger();
      return;
    }
    for (QAction* a : chosen->findChildren<QAction*>(QStringLiteral("wordAction"))) {
      if (a->property("word").toString() == word) return a->trigger();
    }
    FAIL() << "no word " << word.toStdString();
  }

  static ino_t inode(const QString& path) {
    struct stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : 0;
  }
};

TEST_F(CorrectionsTest, ACellOrAWordIsCorrectedAndUndone) {
  textEdit()->setPlainText(QStringLiteral("我们去银行取钱"));
  action("annotateAction")->trigger();
  ASSERT_EQ(pinyin(7), (std::vector<std::string>{"wǒ", "men", "qù", "yín", "háng", "qǔ", "qián"}));
  // 去 is read by its doubtful default; 行 by the word 银行.
  EXPECT_EQ(pageView()->markedCells(0), (std::vector<std::size_t>{2}));

  // This cell only: the document replaced by a new file, nothing else left.
  const ino_t before = inode(document());
  choose(4, QStringLiteral("hàng"));
  EXPECT_EQ(pinyin(7)[4], "hàng");
  EXPECT_NE(inode(document()), before);
  EXPECT_EQ(QDir(state_.saveDir).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("PMOUTPUT.pm6")});
  choose(2, QStringLiteral("qu"));
  EXPECT_EQ(pinyin(7)[2], "qu");
  EXPECT_TRUE(pageView()->markedCells(0).empty());  // corrected: no longer doubtful
  testing::child<QAction>(preview(), "undoCorrectionAction")->trigger();
  EXPECT_EQ(pinyin(7)[2], "qù");
  EXPECT_EQ(pinyin(7)[4], "hàng");

  // From now on: the word into the user's list, and the text annotated again.
  choose(4, QStringLiteral("héng"), QStringLiteral("银行"));
  EXPECT_EQ(testing::readBytes(QString::fromStdString(wordList().string())), "银行 yín héng\n");
  EXPECT_EQ(pinyin(7)[4], "héng");
  action("annotateAction")->trigger();  // the next run reads the list
  EXPECT_EQ(pinyin(7)[4], "héng");
  testing::child<QAction>(preview(), "undoCorrectionAction")->trigger();
  EXPECT_FALSE(fs::exists(wordList()));
  EXPECT_EQ(pinyin(7)[4], "háng");

  // A wrong line of the list fails the run, in the window's words, and the
  // documents stay.
  testing::writeBytes(QString::fromStdString(wordList().string()), "行 hang2\n银行 yin\n");
  action("annotateAction")->trigger();
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back().text,
            QStringLiteral("注音失败：词语表 words.txt 第 2 行有误：“银行”有 2 个字，却有 1 "
                           "个音节，应当一字一个音节。"));
  EXPECT_EQ(pinyin(7)[4], "háng");
}

TEST_F(CorrectionsTest, TheArrowKeysChooseACellAndEnterOpensItsReadings) {
  textEdit()->setPlainText(QStringLiteral("我们去银行取钱"));
  action("annotateAction")->trigger();
  for (int i = 0; i < 5; ++i) QTest::keyClick(pageView(), Qt::Key_Right);
  QTest::keyClick(pageView(), Qt::Key_Left);
  ASSERT_TRUE(pageView()->chosenCell());
  EXPECT_EQ(pageView()->chosenCell()->second, 3u);
  QTest::keyClick(pageView(), Qt::Key_Right);
  QTest::keyClick(pageView(), Qt::Key_Return);
  auto* menu = preview()->findChild<ReadingsMenu*>(QStringLiteral("readingsMenu"));
  ASSERT_NE(menu, nullptr);
  QStringList readings;
  for (QMenu* m : menu->findChildren<QMenu*>(QStringLiteral("readingMenu")))
    readings << m->property("reading").toString();
  EXPECT_EQ(readings, (QStringList{QStringLiteral("háng"), QStringLiteral("xíng"),
                                   QStringLiteral("hàng"), QStringLiteral("héng")}));
  EXPECT_TRUE(menu->actions().front()->isChecked());
}

TEST_F(CorrectionsTest, TheWordListIsSavedOnlyWhenEveryRowHolds) {
  const QString list = QString::fromStdString(wordList().string());
  fs::create_directories(wordList().parent_path());
  testing::writeBytes(list, "# mine\n银行 yín xíng\n");
  WordListDialog dialog(wordList());
  auto* table = testing::child<QTableWidget>(&dialog, "wordTable");
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("yín xíng"));
  testing::child<QPushButton>(&dialog, "addWordButton")->click();
  table->item(1, 0)->setText(QStringLiteral("行走"));
  table->item(1, 1)->setText(QStringLiteral("xing2"));
  testing::child<QPushButton>(&dialog, "saveWordsButton")->click();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text,
            QStringLiteral("未保存。词语表 words.txt 第 2 行有误：“行走”有 2 个字，却有 1 "
                           "个音节，应当一字一个音节。"))
      << messages_.shown[0].text.toStdString();
  EXPECT_EQ(testing::readBytes(list), "# mine\n银行 yín xíng\n");  // nothing written
  EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("xing2"));   // what was typed kept

  testing::child<QLineEdit>(&dialog, "findWordEdit")->setText(QStringLiteral("走"));
  EXPECT_TRUE(table->isRowHidden(0));
  EXPECT_FALSE(table->isRowHidden(1));
  table->item(1, 1)->setText(QStringLiteral("xing2 zou3"));
  testing::child<QPushButton>(&dialog, "saveWordsButton")->click();
  EXPECT_EQ(testing::readBytes(list), "# mine\n银行 yín xíng\n行走 xing2 zou3\n");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace glossa

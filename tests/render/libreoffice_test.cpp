// The DOCX and ODT exports in LibreOffice, headless: the sample and a text of
// 6,000 characters in both shipped templates, and a poem in two designs of
// 200 pt characters (pinyin as wide as the page; rows that fill it), each
// export converted to ODT and to PDF. The converted content.xml holds one text:ruby for
// each character with pinyin, with the same character and toned pinyin as the cells; the rows,
// empty rows and page starts as the export wrote them; as many PDF pages as the documents have;
// pdftotext reads every syllable as a word of its own (two that touch would read as one); the
// characters are set in the template's look (AR PL UMing for SimSun, AR PL UKai for KaiTi).
//
// All the conversions run once, before the first case: four soffice runs with
// a profile of their own in the test's scratch folder. Where soffice is
// missing, every case is skipped with a message.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

#include "pm6/template_design.h"
#include "render/cell_pages.h"
#include "render/document_exports.h"
#include "tests/render/real_readers.h"
#include "tests/render/shipped_documents.h"
#include "tests/render/word_documents.h"
#include "tests/support/scratch_dir.h"

namespace glossa::render {
namespace {

namespace fs = std::filesystem;
using render_test::ReadDocument;
using render_test::WordFormat;

constexpr std::size_t kLongText = 6000;

struct Case {
  std::string name;  // the files' stem
  std::string template_file;
  const char* face;  // in the PDF's name of the characters' font (AR PL SungtiL GB is BousungEG)
  bool long_text = false;
  std::vector<CellPages> pages;
  std::u16string text = {};  // the text, where it is neither the sample nor the long one
};

struct Export {
  const char* extension;
  WordFormat format;
  Result<std::string> (*write)(const std::vector<CellPages>&, std::string_view);
};
constexpr Export kExports[] = {{"docx", WordFormat::kDocx, PagesAsDocx},
                               {"odt", WordFormat::kOdt, PagesAsOdt}};

std::string ReadFile(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec) ? glossa::testing::ReadBytes(path) : std::string();
}

class LibreOfficeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) return;
    soffice_ = true;
    dir_ = std::make_unique<glossa::testing::ScratchDir>();
    cases_ = {{"sample-standard", render_test::kStandardTemplate, "BousungEG", false, {}},
              {"sample-large", render_test::kLargePrintTemplate, "WenKai", false, {}},
              {"long-standard", render_test::kStandardTemplate, "BousungEG", true, {}},
              {"long-large", render_test::kLargePrintTemplate, "WenKai", true, {}}};
    fs::create_directories(*dir_ / "in");
    // 200 pt characters: under 100 pt pinyin one cell a row and a page, the
    // pinyin as wide as the page; under 60 pt two cells a row, two rows a
    // page that fill it.
    for (const int pinyin_size : {1000, 600}) {
      pm6::PageDesign huge = pm6::StandardDesign();
      huge.columns = huge.rows = 0;
      huge.character_size = 2000;
      huge.pinyin_size = static_cast<std::uint16_t>(pinyin_size);
      Result<std::string> huge_template = pm6::BuildTemplate(huge);
      ASSERT_TRUE(huge_template.ok()) << huge_template.status().message();
      const std::string name = "poem-huge-" + std::to_string(pinyin_size / 10);
      const fs::path file = *dir_ / "in" / (name + ".pm6");
      glossa::testing::WriteBytes(file, huge_template.value());
      cases_.push_back(
          {name, file.string(), "BousungEG", false, {}, u"静夜思\n\n床前明月光，疑是地上霜。"});
    }
    QStringList inputs[std::size(kExports)];
    for (Case& c : cases_) {
      Result<std::u16string> text = !c.text.empty() ? Result<std::u16string>(c.text)
                                    : c.long_text   ? render_test::LongText(kLongText)
                                                    : render_test::SampleText();
      ASSERT_TRUE(text.ok()) << text.status().message();
      Result<std::vector<std::string>> documents =
          render_test::ShippedDocuments(text.value(), c.template_file);
      ASSERT_TRUE(documents.ok()) << documents.status().message();
      for (const std::string& document : documents.value()) {
        Result<CellPages> read = ReadCellPages(document);
        ASSERT_TRUE(read.ok()) << read.status().message();
        c.pages.push_back(std::move(read.value()));
      }
      for (std::size_t e = 0; e < std::size(kExports); ++e) {
        Result<std::string> bytes = kExports[e].write(c.pages, c.name);
        ASSERT_TRUE(bytes.ok()) << bytes.status().message();
        const fs::path file = *dir_ / "in" / (c.name + "." + kExports[e].extension);
        glossa::testing::WriteBytes(file, bytes.value());
        inputs[e] << QString::fromStdString(file.string());
      }
    }
    const QString profile = QStringLiteral("-env:UserInstallation=file://") +
                            QString::fromStdString((*dir_ / "profile").string());
    for (std::size_t e = 0; e < std::size(kExports); ++e) {
      for (const char* target : {"odt", "pdf"}) {
        const fs::path out = OutputFolder(kExports[e], target);
        const render_test::ProgramRun run = render_test::RunProgram(
            QStringLiteral("soffice"),
            QStringList{profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                        target, QStringLiteral("--outdir"), QString::fromStdString(out.string())} +
                inputs[e]);
        EXPECT_EQ(run.exit_code, 0) << "soffice --convert-to " << target << ": " << run.err;
      }
    }
  }

  static void TearDownTestSuite() {
    cases_.clear();
    dir_.reset();
  }

  void SetUp() override {
    if (!soffice_) {
      GTEST_SKIP() << "LibreOffice's soffice is not on PATH (Debian: libreoffice-writer-nogui, "
                      "tools/deps/render.txt): the DOCX and ODT exports were not opened in it";
    }
  }

  static fs::path OutputFolder(const Export& e, const char* target) {
    return *dir_ / (std::string(e.extension) + "-to-" + target);
  }
  static fs::path Converted(const Case& c, const Export& e, const char* target) {
    return OutputFolder(e, target) / (c.name + "." + target);
  }

  static inline bool soffice_ = false;
  static inline std::unique_ptr<glossa::testing::ScratchDir> dir_;
  static inline std::vector<Case> cases_;
};

// What the cells hold: each character with pinyin and its toned pinyin, and
// all the characters in order.
struct Expected {
  std::vector<std::pair<std::string, std::string>> rubies;
  std::string characters;
};
Expected ExpectedOf(const Case& c) {
  Expected want;
  for (const CellPages& pages : c.pages) {
    const std::size_t shown = PagesWithText(pages);
    for (const PageCell& cell : pages.cells) {
      if (cell.page >= shown || !cell.character_text) continue;
      want.characters += cell.character;
      if (cell.pinyin_text) want.rubies.emplace_back(cell.character, cell.pinyin);
    }
  }
  return want;
}

ReadDocument ConvertedContent(const fs::path& odt) {
  const std::string content =
      render_test::EntryOf(render_test::ReadZip(ReadFile(odt)), "content.xml");
  ReadDocument doc = render_test::ReadWordXml(content, WordFormat::kOdt);
  EXPECT_TRUE(doc.well_formed) << odt << ": " << doc.error;
  return doc;
}

std::string WithoutIdeographicSpaces(std::string text) {
  for (std::size_t at; (at = text.find("\u3000")) != std::string::npos;) text.erase(at, 3);
  return text;
}

TEST_F(LibreOfficeTest, ConvertedContentHoldsOneRubyForEachCharacterWithItsPinyin) {
  for (const Case& c : cases_) {
    const Expected want = ExpectedOf(c);
    ASSERT_GT(want.rubies.size(), c.long_text ? kLongText : c.text.empty() ? 50 : 10) << c.name;
    for (const Export& e : kExports) {
      SCOPED_TRACE(c.name + "." + e.extension);
      const ReadDocument doc = ConvertedContent(Converted(c, e, "odt"));
      std::vector<std::pair<std::string, std::string>> rubies;
      std::string characters;
      for (const render_test::ReadParagraph& p : doc.paragraphs) {
        for (const render_test::ReadRuby& r : p.rubies) rubies.emplace_back(r.base, r.text);
        characters += WithoutIdeographicSpaces(p.text);
      }
      EXPECT_EQ(doc.ruby_elements, want.rubies.size());
      EXPECT_TRUE(rubies == want.rubies) << rubies.size() << " rubies read";
      EXPECT_TRUE(characters == want.characters);  // nothing lost, nothing added
    }
  }
}

TEST_F(LibreOfficeTest, RowsEmptyRowsAndPagesAsTheDocuments) {
  for (const Case& c : cases_) {
    std::size_t pages = 0;
    for (const CellPages& p : c.pages) pages += PagesWithText(p);
    for (const Export& e : kExports) {
      SCOPED_TRACE(c.name + "." + e.extension);
      // The paragraphs as the export wrote them, and as LibreOffice read them.
      const std::string written = ReadFile(*dir_ / "in" / (c.name + "." + e.extension));
      const ReadDocument mine = render_test::ReadWordXml(
          render_test::EntryOf(render_test::ReadZip(written),
                               e.format == WordFormat::kDocx ? "word/document.xml" : "content.xml"),
          e.format);
      const ReadDocument read = ConvertedContent(Converted(c, e, "odt"));
      ASSERT_EQ(read.paragraphs.size(), mine.paragraphs.size());
      std::size_t empty = 0, starts = 0;
      for (std::size_t i = 0; i < mine.paragraphs.size(); ++i) {
        EXPECT_EQ(read.paragraphs[i].text, mine.paragraphs[i].text) << "paragraph " << i;
        EXPECT_EQ(read.paragraphs[i].new_page, mine.paragraphs[i].new_page) << "paragraph " << i;
        empty += mine.paragraphs[i].text.empty();
        starts += mine.paragraphs[i].new_page;
      }
      EXPECT_GT(empty, 0u);  // the texts' empty lines
      EXPECT_EQ(starts + 1, pages);
      // Every page of the documents is one page of LibreOffice's: no row ran
      // over onto a page of its own.
      const render_test::ProgramRun info = render_test::RunProgram(
          QStringLiteral("pdfinfo"), {QString::fromStdString(Converted(c, e, "pdf").string())});
      const std::size_t at = info.out.find("Pages:");
      ASSERT_NE(at, std::string::npos) << "pdfinfo (poppler-utils): " << info.err;
      EXPECT_EQ(std::stoul(info.out.substr(at + 6)), pages);
    }
  }
}

TEST_F(LibreOfficeTest, PdftotextReadsEverySyllableAsAWordInTheTemplatesFace) {
  for (const Case& c : cases_) {
    std::vector<std::string> syllables;
    for (const auto& [character, pinyin] : ExpectedOf(c).rubies) syllables.push_back(pinyin);
    for (const Export& e : kExports) {
      SCOPED_TRACE(c.name + "." + e.extension);
      const QString pdf = QString::fromStdString(Converted(c, e, "pdf").string());
      const render_test::ProgramRun text = render_test::RunProgram("pdftotext", {"-raw", pdf, "-"});
      ASSERT_EQ(text.exit_code, 0) << "pdftotext (poppler-utils): " << text.err;
      // The words that start with a Latin letter, toned or not (one or two
      // bytes of UTF-8; a Chinese character or mark takes three): the
      // pinyin, in reading order.
      std::vector<std::string> words;
      std::istringstream in(text.out);
      for (std::string word; in >> word;) {
        if (static_cast<unsigned char>(word[0]) < 0xE0) words.push_back(word);
      }
      std::size_t same = 0;
      while (same < words.size() && same < syllables.size() && words[same] == syllables[same]) {
        ++same;
      }
      EXPECT_TRUE(words == syllables)
          << words.size() << " words for " << syllables.size() << " syllables, the first " << same
          << " alike; then " << (same < words.size() ? words[same] : "none") << " for "
          << (same < syllables.size() ? syllables[same] : "none");
      const render_test::ProgramRun fonts = render_test::RunProgram("pdffonts", {pdf});
      EXPECT_NE(fonts.out.find(c.face), std::string::npos) << fonts.out;
      EXPECT_NE(fonts.out.find("DejaVuSans"), std::string::npos) << fonts.out;
    }
  }
}

// The least gap between two syllables next to each other on a line of the
// PDF `pdf`, as a part of their height, from pdftotext's word boxes (the
// glyphs' advances, not their ink): 0 where two touch.
double LeastSyllableGap(const QString& pdf) {
  const render_test::ProgramRun run = render_test::RunProgram("pdftotext", {"-bbox", pdf, "-"});
  EXPECT_EQ(run.exit_code, 0) << "pdftotext -bbox: " << run.err;
  static const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)<");
  struct Box {
    std::size_t page;
    double left, top, right, bottom;
  };
  std::vector<Box> syllables;  // each line's, left to right, as pdftotext lists them
  std::vector<std::size_t> page_starts;
  for (std::size_t at = run.out.find("<page "); at != std::string::npos;
       at = run.out.find("<page ", at + 1)) {
    page_starts.push_back(at);
  }
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), word);
       it != std::sregex_iterator(); ++it) {
    if (static_cast<unsigned char>((*it)[5].str()[0]) >= 0xE0) continue;  // no pinyin
    const auto at = static_cast<std::size_t>(it->position());
    const auto page = static_cast<std::size_t>(
        std::upper_bound(page_starts.begin(), page_starts.end(), at) - page_starts.begin());
    syllables.push_back(
        {page, std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  }
  double least = 1;
  for (std::size_t i = 1; i < syllables.size(); ++i) {
    const Box &a = syllables[i - 1], &b = syllables[i];
    // Another page, or another line.
    if (a.page != b.page || std::abs(a.top - b.top) > 0.5 || b.left < a.left) continue;
    least = std::min(least, (b.left - a.right) / (a.bottom - a.top));
  }
  return least;
}

// Each ruby text has at least 0.15 em of room on either side (up to 0.35 em
// where its cell leaves it): 0.3 em or more between two syllables, 0.2 of
// their box's height or more as LibreOffice sets them;
// without it, two syllables wider than their characters (xiàng xiàng) touch,
// 0.13 of their height apart at 5.5 pt, 0.04 at 10 pt.
TEST_F(LibreOfficeTest, NoTwoSyllablesTouch) {
  for (const Case& c : cases_) {
    for (const Export& e : kExports) {
      SCOPED_TRACE(c.name + "." + e.extension);
      EXPECT_GT(LeastSyllableGap(QString::fromStdString(Converted(c, e, "pdf").string())), 0.17);
    }
  }
}

}  // namespace
}  // namespace glossa::render

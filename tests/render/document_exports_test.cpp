// The DOCX and ODT exports as files: the parts each format needs, well-formed
// UTF-8 XML with escaped text, one ruby for each character with its toned
// pinyin, the rows as paragraphs, empty rows kept, a new page where the
// document's pages and documents start; and the XML escaping itself.
#include "render/document_exports.h"

#include <gtest/gtest.h>

#include "engine/annotate.h"
#include "pm6/derived_layout.h"
#include "pm6/template_design.h"
#include "render/page_paragraphs.h"
#include "render/pinyin_widths.h"
#include "tests/render/render_fixtures.h"
#include "tests/render/word_documents.h"

namespace glossa::render {
namespace {

using render_test::ReadDocument;
using render_test::WordFormat;

CellPages Read(const std::string& document) {
  Result<CellPages> read = ReadCellPages(document);
  EXPECT_TRUE(read.ok()) << read.status().message();
  return read.ok() ? read.value() : CellPages();
}

struct Format {
  const char* name;
  WordFormat format;
  Result<std::string> (*write)(const std::vector<CellPages>&, std::string_view);
  const char* main_part;
  std::vector<std::string> parts;  // in the order the archive holds them
};

const std::vector<Format>& Formats() {
  static const std::vector<Format> formats = {
      {"docx",
       WordFormat::kDocx,
       PagesAsDocx,
       "word/document.xml",
       {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels",
        "word/styles.xml", "word/fontTable.xml", "docProps/core.xml", "docProps/app.xml"}},
      {"odt",
       WordFormat::kOdt,
       PagesAsOdt,
       "content.xml",
       {"mimetype", "META-INF/manifest.xml", "content.xml", "styles.xml", "meta.xml"}},
  };
  return formats;
}

std::vector<render_test::ZipItem> Export(const Format& f, const std::vector<CellPages>& documents,
                                         std::string_view title) {
  Result<std::string> bytes = f.write(documents, title);
  EXPECT_TRUE(bytes.ok()) << f.name << ": " << bytes.status().message();
  if (f.format == WordFormat::kOdt && bytes.ok()) {
    // The first entry's local header (30 bytes) names "mimetype", stored,
    // with no extra field: its bytes follow at once, as readers sniff them.
    const std::string mime = "application/vnd.oasis.opendocument.text";
    EXPECT_EQ(bytes->substr(30, 8 + mime.size()), "mimetype" + mime);
  }
  return bytes.ok() ? render_test::ReadZip(bytes.value()) : std::vector<render_test::ZipItem>();
}

ReadDocument Main(const Format& f, const std::vector<render_test::ZipItem>& items) {
  ReadDocument doc = render_test::ReadWordXml(render_test::EntryOf(items, f.main_part), f.format);
  EXPECT_TRUE(doc.well_formed) << f.name << ": " << doc.error;
  return doc;
}

TEST(WordExports, EachFormatHasItsPartsInWellFormedXmlWithTheTitleEscaped) {
  const CellPages poem = Read(render_test::PoemDocument());
  for (const Format& f : Formats()) {
    SCOPED_TRACE(f.name);
    const auto items = Export(f, {poem}, "静夜思 <b> & \"c\"");
    std::vector<std::string> names;
    for (const render_test::ZipItem& item : items) {
      names.push_back(item.name);
      if (item.name != "mimetype") {
        EXPECT_EQ(render_test::XmlError(item.bytes), "") << item.name;
        EXPECT_EQ(item.bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << item.name;
      }
    }
    EXPECT_EQ(names, f.parts);
    if (f.format == WordFormat::kOdt) {
      EXPECT_TRUE(items.front().stored);
      EXPECT_EQ(render_test::EntryOf(items, "mimetype"), "application/vnd.oasis.opendocument.text");
    }
    const std::string meta = render_test::EntryOf(
        items, f.format == WordFormat::kDocx ? "docProps/core.xml" : "meta.xml");
    EXPECT_NE(meta.find("<dc:title>静夜思 &lt;b&gt; &amp; &quot;c&quot;</dc:title>"),
              std::string::npos)
        << meta;
  }
}

TEST(WordExports, OneRubyForEachCharacterWithItsPinyinAndPunctuationAsText) {
  const CellPages poem = Read(render_test::PoemDocument());
  const render_test::Poem& want = render_test::ThePoem();
  for (const Format& f : Formats()) {
    SCOPED_TRACE(f.name);
    const ReadDocument doc = Main(f, Export(f, {poem}, "静夜思"));
    ASSERT_EQ(doc.paragraphs.size(), 1u);  // one row of the template
    const render_test::ReadParagraph& row = doc.paragraphs.front();
    EXPECT_EQ(row.text, "床前明月光，疑是地上霜。");
    std::vector<std::pair<std::string, std::string>> rubies, expected;
    for (const render_test::ReadRuby& r : row.rubies) rubies.emplace_back(r.base, r.text);
    for (std::size_t i = 0; i < want.glyphs.size(); ++i) {
      if (!want.toned[i].empty()) expected.emplace_back(want.glyphs[i], want.toned[i]);
    }
    EXPECT_EQ(rubies, expected);  // "，" and "。" stand as plain text
    EXPECT_EQ(doc.ruby_elements, expected.size());
  }
}

TEST(WordExports, TheTemplatesFacesAndSizesWithRoomAroundEachRubyText) {
  const CellPages poem = Read(render_test::PoemDocument());
  for (const Format& f : Formats()) {
    SCOPED_TRACE(f.name);
    const auto items = Export(f, {poem}, "静夜思");
    if (f.format == WordFormat::kDocx) {
      const std::string styles = render_test::EntryOf(items, "word/styles.xml");
      EXPECT_NE(styles.find("<w:sz w:val=\"32\"/>"), std::string::npos);  // 16 pt
      EXPECT_NE(styles.find("<w:sz w:val=\"11\"/>"), std::string::npos);  // 5.5 pt
      const std::string document = render_test::EntryOf(items, "word/document.xml");
      EXPECT_NE(document.find("<w:bdr w:val=\"single\" w:sz=\"2\" w:space=\"2\""),
                std::string::npos);
      EXPECT_NE(document.find("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"), std::string::npos);
      // SimSun, by name or as the alternative of the face installed here.
      const std::string fonts = render_test::EntryOf(items, "word/fontTable.xml");
      EXPECT_NE(fonts.find("\"SimSun\""), std::string::npos) << fonts;
    } else {
      const std::string styles = render_test::EntryOf(items, "styles.xml");
      EXPECT_NE(styles.find("fo:font-size=\"16pt\""), std::string::npos);
      EXPECT_NE(styles.find("fo:font-size=\"5.5pt\""), std::string::npos);
      EXPECT_NE(styles.find("fo:padding-left=\"1.92pt\" fo:padding-right=\"1.92pt\""),
                std::string::npos);
      EXPECT_NE(styles.find("fo:page-width=\"595.3pt\" fo:page-height=\"841.9pt\""),
                std::string::npos);
      EXPECT_NE(styles.find("&apos;SimSun&apos;"), std::string::npos);
    }
  }
}

// The engine's document of `text` in the template of `design`, by default
// the text 床前 / an empty line / 明 / 月 on each line to the end of page 1
// and the first row of page 2 (22 rows a page).
std::string RowsDocument(const pm6::PageDesign& design = pm6::StandardDesign(),
                         std::u16string text = {}) {
  Result<std::string> templ = pm6::BuildTemplate(design);
  EXPECT_TRUE(templ.ok()) << templ.status().message();
  if (!templ.ok()) return {};
  const Script script = Script::FromText(
      u"[Found]\r\n床\r\n-\r\n[F]床[C]chu1ng[HK]\r\n[Found]\r\n前\r\n-\r\n[F]前[C]qi1n[HK]\r\n"
      u"[Found]\r\n明\r\n-\r\n[F]明[C]m^ng[HK]\r\n[Found]\r\n月\r\n-\r\n[F]月[C]yu7[HK]\r\n");
  if (text.empty()) {
    text = u"床前\n\n明";
    for (int row = 4; row <= 23; ++row) text += u"\n月";
  }
  Result<AnnotatedDocuments> run = AnnotateDocuments(
      script, templ.value(), pm6::DeriveLayout(templ.value()).layout, text, {}, nullptr);
  EXPECT_TRUE(run.ok()) << run.status().message();
  return run.ok() ? run->documents.Document(0) : std::string();
}

// Over 20 pt characters at 9 pt, shuāng, chuāng and zhuāng are wider than
// their rooms and yī is not: the long ones' ruby texts are set with their
// letters closer, yī's as they are, and every ruby text with its room either
// side is no wider than its cell, the room widened from 0.15 em; in the
// files, the letter spacing stands in the ruby texts' styles, DOCX's in
// twips, ODT's in points.
TEST(WordExports, ALongSyllableIsSetCloserAndEachRubyTextKeepsToItsCell) {
  const render_test::DesignedDocument& filled = render_test::LongSyllables();
  Result<CellPages> read = ReadCellPages(filled.document, filled.layout);
  ASSERT_TRUE(read.ok()) << read.status().message();
  const ParagraphPages pages = PagesAsParagraphs({read.value()});
  const std::vector<TextRun>& runs = pages.documents.front().paragraphs.front().runs;
  ASSERT_EQ(runs.size(), 4u);
  const int pitch =
      read->cells[1].character_text->box.left - read->cells[0].character_text->box.left;
  for (const TextRun& run : runs) {
    SCOPED_TRACE(run.ruby);
    const RunStyle& style = pages.styles[run.ruby_style];
    EXPECT_EQ(style.fit.letter_spacing < 0, run.ruby != "yī");
    const double em = style.size * 20, letters = run.ruby == "yī" ? 2 : 6;
    const double width = PinyinWidthEms(run.ruby) * em +
                         style.fit.letter_spacing / 100.0 * em * (letters - 1) +
                         2 * RubyTextPadding(style) * 20;
    EXPECT_LE(width, pitch);
    EXPECT_GT(style.fit.padding, 15);
  }
  for (const Format& f : Formats()) {
    SCOPED_TRACE(f.name);
    const auto items = Export(f, {read.value()}, "long");
    const std::string spacing = f.format == WordFormat::kDocx
                                    ? render_test::EntryOf(items, "word/document.xml")
                                    : render_test::EntryOf(items, "styles.xml");
    EXPECT_NE(spacing.find(f.format == WordFormat::kDocx ? "<w:spacing w:val=\"-"
                                                         : "fo:letter-spacing=\"-"),
              std::string::npos);
  }
}

TEST(WordExports, RowsEmptyRowsPagesAndDocumentsAsTheDocumentsSetThem) {
  const CellPages rows = Read(RowsDocument());
  const CellPages small = Read(render_test::SmallDocument());
  for (const Format& f : Formats()) {
    SCOPED_TRACE(f.name);
    const auto items = Export(f, {small, rows}, "rows");
    const ReadDocument doc = Main(f, items);
    std::vector<std::string> texts;
    std::vector<std::size_t> new_pages;
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
      texts.push_back(doc.paragraphs[i].text);
      if (doc.paragraphs[i].new_page) new_pages.push_back(i);
    }
    // The small document: 中, a blank cell, 国 on its first page with a
    // pinyin over no character; 文 on its second.
    std::vector<std::string> want = {"中\u3000国", "lone", "文", "床前", "", "明"};
    for (int row = 4; row <= 23; ++row) want.push_back("月");
    EXPECT_EQ(texts, want);
    // Page 2 of the small one, the second document, page 2 of the second.
    EXPECT_EQ(new_pages, (std::vector<std::size_t>{2, 3, 25}));
    EXPECT_EQ(doc.paragraphs[0].rubies.size(), 2u);
    EXPECT_TRUE(doc.paragraphs[2].rubies.empty());  // 文 has no pinyin
    // Each document in its own page size: 600 x 400 points, then A4.
    const std::string page_sizes = render_test::EntryOf(
        items, f.format == WordFormat::kDocx ? "word/document.xml" : "styles.xml");
    const char* small_size = f.format == WordFormat::kDocx
                                 ? "<w:pgSz w:w=\"12000\" w:h=\"8000\" w:orient=\"landscape\"/>"
                                 : "fo:page-width=\"600pt\" fo:page-height=\"400pt\"";
    EXPECT_NE(page_sizes.find(small_size), std::string::npos);
  }
}

// A title row is a centred paragraph of its text alone, without the blank
// cells that centre it in the document; the rows after it are as any row.
TEST(WordExports, ATitleRowIsACentredParagraph) {
  pm6::PageDesign design = pm6::StandardDesign();
  design.centred_title = true;
  const CellPages titled = Read(RowsDocument(design, u"明月\n床前明月"));
  ASSERT_FALSE(titled.rows.empty());
  EXPECT_TRUE(titled.rows[0].centred);
  EXPECT_FALSE(titled.rows[1].centred);
  EXPECT_EQ(titled.cells[titled.rows[0].first + 9].character, "明");  // (21 - 2) / 2 cells in
  for (const Format& f : Formats()) {
    SCOPED_TRACE(f.name);
    const ReadDocument doc = Main(f, Export(f, {titled}, "明月"));
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[0].text, "明月");
    EXPECT_TRUE(doc.paragraphs[0].centred);
    EXPECT_EQ(doc.paragraphs[1].text, "床前明月");
    EXPECT_FALSE(doc.paragraphs[1].centred);
  }
}

TEST(XmlEscaped, GivesWellFormedUtf8WhateverTheTextHolds) {
  const struct {
    std::string text, want;
  } cases[] = {
      {"床前 <b>&\"'", "床前 &lt;b&gt;&amp;&quot;&apos;"},
      {"a\x01\x1f\tb\r\n", "a\tb\r\n"},  // control characters XML cannot hold
      {"\xff"
       "a",
       "\uFFFD"
       "a"},                                   // no UTF-8
      {"\xe4\xb8", "\uFFFD\uFFFD"},            // a sequence cut short
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xef\xbf\xbf", "\uFFFD\uFFFD\uFFFD"},  // U+FFFF
      {"ǖǘǚǜ \U00020BB7", "ǖǘǚǜ \U00020BB7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XmlEscaped(c.text), c.want) << c.text;
    EXPECT_EQ(render_test::XmlError("<a>" + XmlEscaped(c.text) + "</a>"), "") << c.text;
  }
}

}  // namespace
}  // namespace glossa::render

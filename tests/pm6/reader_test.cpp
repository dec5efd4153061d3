// The document reader: the cells of filled documents, documents laid out in
// other ways than the template, and files that are no PageMaker document.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/gbk_codec.h"
#include "base/user_text.h"
#include "pm6/byte_writer.h"
#include "pm6/compound_file.h"
#include "pm6/pm6_document.h"
#include "pm6/pm6_reader.h"
#include "pm6/template_design.h"
#include "tests/pm6/pm6_fixtures.h"

namespace glossa {
namespace {

using pm6_test::FilledDocument;
using pm6_test::MarkUp;
using pm6_test::TemplateBytes;

// A failure here does not stop the calling test, which gets an empty list; that is why the tests
// assert the size before they index.
std::vector<Pm6Cell> CellsOf(const std::string& file) {
  Result<Pm6Document> doc = ReadPm6Document(file);
  EXPECT_TRUE(doc.ok()) << doc.status().message();
  if (!doc.ok()) return {};
  Result<std::vector<Pm6Cell>> cells = ListCells(doc.value());
  EXPECT_TRUE(cells.ok()) << cells.status().message();
  return cells.ok() ? cells.value() : std::vector<Pm6Cell>();
}

// 2350 different characters (GB2312 level 1, in code order) and as many
// different pinyin of 3 to 6 letters.
std::u16string DistinctCharacters(std::size_t n) {
  // A full lead byte has 94 trail bytes, A1 to FE, so 2350 characters take exactly 25 leads, B0 to
  // C8. Lead D7 stops at F9, which caps the result at 39 * 94 + 89 = 3755 characters however large
  // n is.
  std::string bytes;
  for (int lead = 0xB0; lead <= 0xD7 && bytes.size() < 2 * n; ++lead)
    for (int trail = 0xA1; trail <= 0xFE && bytes.size() < 2 * n; ++trail) {
      if (lead == 0xD7 && trail > 0xF9) break;  // the end of level 1
      bytes += static_cast<char>(lead);
      bytes += static_cast<char>(trail);
    }
  return gbk::Decode(bytes);
}

// The first three letters are k in base 26, lowest digit first, which keeps them distinct below 26
// * 26 * 26 = 17576; k % 4 letters z then vary the length. k = 27 gives "bba" and three z,
// "bbazzz".
std::string DistinctPinyin(std::size_t k) {
  std::string s;
  for (std::size_t v = k, i = 0; i < 3; ++i, v /= 26) s += static_cast<char>('a' + v % 26);
  return s + std::string(k % 4, 'z');
}

TEST(Pm6Reader, EveryCellOfAFullDocumentInReadingOrder) {
  const std::u16string characters = DistinctCharacters(pm6::kCellCount);
  ASSERT_EQ(characters.size(), pm6::kCellCount);
  std::vector<std::string> pinyin;
  for (std::size_t k = 0; k < pm6::kCellCount; ++k) pinyin.push_back(DistinctPinyin(k));

  // With distinct characters and pinyin a swapped or shifted cell shows itself, where repeated
  // ones would hide it.
  const std::vector<Pm6Cell> cells = CellsOf(FilledDocument(MarkUp(characters, pinyin)));
  ASSERT_EQ(cells.size(), pm6::kCellCount);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const Pm6Cell& c = cells[k];
    ASSERT_EQ(c.state, Pm6CellState::kFilled) << k;
    ASSERT_EQ(c.character, characters.substr(k, 1)) << k;
    ASSERT_TRUE(c.has_pinyin_cell) << k;
    ASSERT_EQ(c.pinyin, pinyin[k]) << k;
    // Pages count from 0: the first division gives the row within the document, the second its
    // page.
    ASSERT_EQ(c.page, k / pm6::kCellsPerRow / pm6::kRowsPerPage) << k;
    if (k > 0 && c.page == cells[k - 1].page) {  // left to right, then top to bottom
      ASSERT_TRUE(c.y > cells[k - 1].y || (c.y == cells[k - 1].y && c.x > cells[k - 1].x)) << k;
    }
  }
}

TEST(Pm6Reader, ListsAShortTextAndSummarises) {
  // The comma has an empty pinyin, which must still leave it a pinyin cell, unlike a character
  // with no pinyin frame over it.
  const std::string doc = FilledDocument(MarkUp(u"中文，好", {"zhong", "wen", "", "hao"}));
  const std::vector<Pm6Cell> cells = CellsOf(doc);
  ASSERT_EQ(cells.size(), pm6::kCellCount);
  EXPECT_EQ(cells[0].character, u"中");
  EXPECT_EQ(cells[0].pinyin, "zhong");
  EXPECT_EQ(cells[2].character, u"，");
  EXPECT_TRUE(cells[2].has_pinyin_cell);
  EXPECT_EQ(cells[2].pinyin, "");
  EXPECT_EQ(cells[3].pinyin, "hao");
  // This is the first cell past the text; the fill must have cleared its placeholder.
  EXPECT_EQ(cells[4].state, Pm6CellState::kEmpty);
  EXPECT_FALSE(cells[4].pinyin_placeholder);

  Result<std::string> listing = InspectPm6(doc);
  ASSERT_TRUE(listing.ok()) << listing.status().message();
  // The listing numbers cells and pages from 1, so cells[2] is listed as 3. Neighbouring empty
  // cells share one line, which ends with the page: page 1 holds 704 cells, and the 4 filled ones
  // leave 5 to 704.
  EXPECT_NE(listing->find("      1  p1  中  zhong\n"), std::string::npos) << listing.value();
  EXPECT_NE(listing->find("      3  p1  ，\n"), std::string::npos) << listing.value();
  EXPECT_NE(listing->find("5-704  p1  (empty)\n"), std::string::npos) << listing.value();
  EXPECT_NE(listing->find("\n2350 cells: 4 filled, 2346 empty\n"), std::string::npos)
      << listing.value();
}

TEST(Pm6Reader, TheTemplateIsAllPlaceholders) {
  Result<std::string> listing = InspectPm6(TemplateBytes());
  ASSERT_TRUE(listing.ok()) << listing.status().message();
  EXPECT_NE(listing->find("2350 cells: 0 filled, 0 empty, 2350 placeholders\n"), std::string::npos)
      << listing.value();
}

// A document laid out unlike the template: frames in no particular order,
// texts wherever the writer puts them, a centred row that wraps, pinyin over
// some cells only, and one pinyin over no character.
TEST(Pm6Reader, PairsByGeometryNotByLayout) {
  pm6::DocumentSpec spec;
  spec.pages = 2;
  spec.fonts = {{"Pinyin Face", pm6::kCharsetAnsi, 0, 2048},
                {"SimSun", pm6::kCharsetGb2312, 0, 256}};
  auto gbk = [](std::u16string_view s) { return gbk::Encode(s).value(); };
  // 12 pt characters: 240 twips a cell. A frame 3 cells wide, centred, with
  // four characters: "一二三" on the first line, "四" centred on the second.
  pm6::FrameSpec row{0, -360, 1000, 360, 2000, gbk(u"一二三四"), 1, 120, pm6::kAlignCentre, {}};
  // Makes an 8-byte pinyin record, count first and up to six letters from byte 2, in a frame 400
  // twips wide whose bottom edge is the character line's top. "san" at 240, 1000 gets the box 40
  // to 440 by 850 to 1000.
  auto pinyin_over = [](int page, int centre_x, int line_top, const char* letters) {
    std::string rec(8, '\0');
    rec[0] = static_cast<char>(std::string_view(letters).size());
    rec.replace(2, std::string_view(letters).size(), letters);
    return pm6::FrameSpec{page,
                          static_cast<std::int16_t>(centre_x - 200),
                          static_cast<std::int16_t>(line_top - 150),
                          static_cast<std::int16_t>(centre_x + 200),
                          static_cast<std::int16_t>(line_top),
                          rec,
                          0,
                          50,
                          pm6::kAlignCentre,
                          {}};
  };
  const int line = 288;  // automatic leading of 12 pt
  // The row's first line spans -360 to 360, so its cells centre on -240, 0 and 240; 四, alone on
  // the line at 1288, centres on 0 as 二 does. On page 1 the two zero bytes after 甲 make an empty
  // second cell, and "jia" is centred half a cell in from the frame's left edge.
  spec.frames = {
      pinyin_over(0, 0, 1000 + line, "si"),  // over 四, centred below 二
      pinyin_over(0, 240, 1000, "san"),      // over 三
      pinyin_over(0, -240, 1000, "yi"),      // over 一
      pinyin_over(0, 2000, 1000, "lone"),    // over nothing
      row,
      {1,
       -2000,
       -3000,
       2000,
       -2500,
       gbk(u"甲") + std::string(2, '\0'),
       1,
       120,
       pm6::kAlignLeft,
       {}},
      pinyin_over(1, -2000 + 120, -3000, "jia"),
  };
  Result<std::string> file = pm6::BuildPm6Document(spec);
  ASSERT_TRUE(file.ok()) << file.status().message();
  const std::vector<Pm6Cell> cells = CellsOf(file.value());

  struct Want {
    std::size_t page;
    Pm6CellState state;
    std::u16string character;
    bool has_pinyin;
    std::string pinyin;
  };
  // Cells come by page, then line, then x. 二 must stay without pinyin although "si" has the same
  // centre, since that frame ends at 1288 and not at 1000. A pinyin with no character under it
  // still makes a cell of its own.
  const std::vector<Want> want = {
      {0, Pm6CellState::kNoCharacter, u"", true, "lone"},  // its line stands above the row
      {0, Pm6CellState::kFilled, u"一", true, "yi"},
      {0, Pm6CellState::kFilled, u"二", false, ""},
      {0, Pm6CellState::kFilled, u"三", true, "san"},
      {0, Pm6CellState::kFilled, u"四", true, "si"},
      {1, Pm6CellState::kFilled, u"甲", true, "jia"},
      {1, Pm6CellState::kEmpty, u"", false, ""},
  };
  ASSERT_EQ(cells.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(cells[i].page, want[i].page) << i;
    EXPECT_EQ(cells[i].state, want[i].state) << i;
    EXPECT_EQ(cells[i].character, want[i].character) << i;
    EXPECT_EQ(cells[i].has_pinyin_cell, want[i].has_pinyin) << i;
    EXPECT_EQ(cells[i].pinyin, want[i].pinyin) << i;
  }
}

// Damages one thing of a good file.
std::string Patched(std::string bytes, std::size_t at, std::string_view with) {
  // Overwrites in place and keeps the length, so the file's other offsets still hold and the error
  // comes from the named damage alone.
  bytes.replace(at, with.size(), with);
  return bytes;
}

TEST(Pm6Reader, RejectsFilesThatAreNoPageMakerDocument) {
  const std::string& t = TemplateBytes();
  const std::size_t stream = 512;  // the template's stream starts after the header
  // A compound file's header gives the directory's first sector at 0x30, and sector n starts at (n
  // + 1) * 512 because the header fills the first 512 bytes: sector 3 is at 2048. Two bytes of the
  // number are enough below 65536 sectors.
  const std::size_t directory =
      (static_cast<std::size_t>(static_cast<unsigned char>(t[0x30])) |
       static_cast<std::size_t>(static_cast<unsigned char>(t[0x31])) << 8) *
          512 +
      512;
  std::string toc_outside(4, '\xFF');
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  // Directory entries are 128 bytes with UTF-16 names, so the rename skips the root entry and
  // turns letter 8 of "PageMaker", counted from 0, from r into x. Strings that hold a zero byte
  // need an explicit length, or they would end at it.
  const std::vector<Case> cases = {
      {"empty", "", "not a compound"},
      {"text", "hello, world", "not a compound"},
      {"wrong magic", Patched(t, 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE0"), "not a compound"},
      {"cut in the header", t.substr(0, 300), "not a compound"},
      {"cut in the stream", t.substr(0, 100000), "truncated"},
      {"cut before the directory", t.substr(0, t.size() - 512), "directory"},
      {"stream renamed", Patched(t, directory + 128 + 2 * 8, std::string("x\0", 2)),
       "no PageMaker stream"},
      {"no byte-order mark", Patched(t, stream + 6, std::string("\0\0", 2)), "byte-order mark"},
      {"table of contents outside", Patched(t, stream + 0x30, toc_outside), "table of contents"},
  };
  for (const Case& c : cases) {
    Result<Pm6Document> doc = ReadPm6Document(c.bytes);
    ASSERT_FALSE(doc.ok()) << c.name;
    EXPECT_EQ(doc.status().code(), ErrorCode::kInvalidData) << c.name;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(doc.status().message().rfind("not a PageMaker document: ", 0), 0u)
        << c.name << ": " << doc.status().message();
    EXPECT_NE(doc.status().message().find(c.says), std::string::npos)
        << c.name << ": " << doc.status().message();
  }
}

TEST(Pm6Reader, RejectsARecordThatRunsPastTheStream) {
  // One frame; then the table entry of its text record claims 65535 bytes.
  pm6::DocumentSpec spec;
  spec.fonts = {{"SimSun", pm6::kCharsetGb2312, 0, 256}};
  spec.frames = {{0, 0, 0, 2000, 400, std::string("\xD6\xD0", 2), 0, 120, pm6::kAlignLeft, {}}};
  // The damage goes into the bare stream before it is wrapped, so the compound file around it is
  // well formed and the check on the record itself has to refuse it.
  Result<std::string> stream = pm6::BuildPm6Stream(spec);
  ASSERT_TRUE(stream.ok());
  std::string s = stream.value();
  const std::size_t toc = static_cast<unsigned char>(s[0x30]) |
                          static_cast<std::size_t>(static_cast<unsigned char>(s[0x31])) << 8;
  // Entries: global info, fonts, colours, layers, then the story: layout,
  // tabs, text.
  const std::size_t text_entry = toc + 16 * 6;
  // Byte 1 of an entry is its type. This stops the test if the writer's order of entries changes,
  // when the patch would hit another record.
  ASSERT_EQ(s[text_entry + 1], '\x0d');
  // Only the count changes: the text still starts inside the stream, but 65535 bytes from there
  // reach past its end.
  pm6::PutU16(s, text_entry + 2, 0xFFFF);
  Result<std::string> file = pm6::WriteCompoundFile("PageMaker", s);
  ASSERT_TRUE(file.ok());
  Result<Pm6Document> doc = ReadPm6Document(file.value());
  ASSERT_FALSE(doc.ok());
  EXPECT_NE(doc.status().message().find("runs past the end of the stream"), std::string::npos)
      << doc.status().message();
}

}  // namespace
}  // namespace glossa

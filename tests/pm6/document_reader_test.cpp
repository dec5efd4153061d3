// The document reader on files that are no PageMaker document, are damaged,
// or name their parts over and over so that a small file would fill memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "pm6/compound_file.h"
#include "pm6/document.h"
#include "pm6/little_endian.h"
#include "pm6/stream_format.h"
#include "tests/pm6/pm6_fixtures.h"
#include "tests/pm6/raw_stream.h"

namespace glossa {
namespace {

using pm6::GetU16;
using pm6::GetU32;
using pm6_test::RawStream;

// Damages one thing of a good file.
std::string Patched(std::string bytes, std::size_t at, std::string_view with) {
  // Overwrites as many bytes as `with` holds, so the length and every later offset stay as they
  // were. A patch holding zero bytes must be passed with its length, since a plain literal ends at
  // the first zero.
  bytes.replace(at, with.size(), with);
  return bytes;
}

std::string InCompoundFile(const std::string& stream) {
  // A function that returns a value cannot use ASSERT, so a failure is recorded here and an empty
  // string handed back.
  Result<std::string> file = pm6::WriteCompoundFile("PageMaker", stream);
  EXPECT_TRUE(file.ok()) << file.status().message();
  return file.ok() ? file.value() : std::string();
}

// One group list of 1000 members, named by 2000 table entries: two million
// records from 40 KB.
std::string GroupsNamedOverAndOver() {
  RawStream s;
  const std::uint32_t text = s.Place("ab");
  std::string list(1000 * pm6::GroupEntry::kSize, '\0');
  // Every member describes the same two bytes of text, so the list costs only its own entries
  // however often it is read.
  for (std::size_t k = 0; k < 1000; ++k) {
    pm6::PutU8(list, k * pm6::GroupEntry::kSize + pm6::TocEntry::kTypeAt, pm6::TextRecord::kType);
    pm6::PutU16(list, k * pm6::GroupEntry::kSize + pm6::TocEntry::kCountAt, 2);
    pm6::PutU32(list, k * pm6::GroupEntry::kSize + pm6::TocEntry::kOffsetAt, text);
  }
  const std::uint32_t list_at = s.Place(list);
  // Each entry gives the same offset, so the list is stored once but counts 2000 times: 2000 x
  // 1000 records.
  for (int i = 0; i < 2000; ++i) s.Entry(pm6::kGroupType, 1000, list_at);
  return InCompoundFile(s.Finish());
}

// One list of 100 text shapes, named by 200 pages: 20,000 frames from 150 KB.
std::string ShapesNamedOverAndOver() {
  using namespace pm6;
  using namespace pm6_test;
  RawStream s;
  s.Entry(GlobalInfoRecord::kType, 1, s.Place(GlobalInfoElement(11906, 16838)));
  s.Entry(FontRecord::kType, 1, s.Place(FontElement("SimSun", kCharsetGb2312)));
  // One Chinese character in two bytes. The count of a text record is in bytes, so it is 2 here,
  // and the run and the paragraph below cover the same 2 bytes.
  const std::uint16_t text = s.Entry(TextRecord::kType, 2, s.Place("\xD6\xD0"));
  const std::uint16_t runs =
      s.Entry(CharacterRunRecord::kType, 1, s.Place(CharacterRunElement(2, 0, 120)));
  const std::uint16_t paragraphs =
      s.Entry(ParagraphRecord::kType, 1, s.Place(ParagraphElement(2, 0)));
  s.Entry(TextBlockRecord::kType, 1, s.Place(TextBlockElement(text, runs, paragraphs, 1)));
  std::string shapes;
  // All the shapes name text block 1, the id given to the block just above, so each one is a frame
  // with real text behind it.
  for (int i = 0; i < 100; ++i) shapes += TextShapeElement({0, 0, 2000, 400}, 1);
  const std::uint32_t shapes_at = s.Place(shapes);
  std::string pages;
  // Each page gets a shape entry of its own, but all the entries point at the one stored list: 200
  // x 100 frames. The entries are made while the pages are put together, before the page record
  // that refers to them.
  for (int p = 0; p < 200; ++p) pages += PageElement(s.Entry(ShapeRecord::kType, 100, shapes_at));
  s.Entry(PageRecord::kType, 200, s.Place(pages));
  return InCompoundFile(s.Finish());
}

TEST(DocumentReader, RejectsFilesThatAreNoPageMakerDocument) {
  const std::string& t = pm6_test::TemplateBytes();
  const std::size_t stream = pm6::kCompoundHeaderSize;  // the template's stream follows the header
  // The header takes the first 512 bytes, so sector n starts at (n + 1) * 512; sector 3, for
  // example, at byte 2048. The 1 is a size_t so that the sum is not done in 32 bits.
  const std::size_t directory = (GetU32(t, 0x30) + std::size_t{1}) * 512;
  // Read as an offset, four such bytes give 0xFFFFFFFF, far past the end of the template's stream.
  std::string toc_outside(4, '\xFF');
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  // The renamed stream is the second directory entry, 128 bytes in. Names there take two bytes a
  // character, so 2 * 8 is the ninth one, and "PageMaker" becomes "PageMakex" with its length
  // unchanged. The wrong magic differs from the right one in its last byte alone.
  const std::vector<Case> cases = {
      {"empty", "", "not a compound"},
      {"text", "hello, world", "not a compound"},
      {"wrong magic", Patched(t, 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE0"), "not a compound"},
      {"cut in the header", t.substr(0, 300), "not a compound"},
      {"cut in the stream", t.substr(0, 100000), "truncated"},
      {"cut before the directory", t.substr(0, t.size() - 512), "directory"},
      {"stream renamed", Patched(t, directory + 128 + 2 * 8, std::string("x\0", 2)),
       "no PageMaker stream"},
      {"no byte-order mark",
       Patched(t, stream + pm6::StreamHeader::kByteOrderAt, std::string(2, '\0')),
       "byte-order mark"},
      {"table of contents outside",
       Patched(t, stream + pm6::StreamHeader::kTocOffsetAt, toc_outside), "table of contents"},
      {"groups named over and over", GroupsNamedOverAndOver(), "the same groups over and over"},
      {"shapes named over and over", ShapesNamedOverAndOver(), "the same shapes over and over"},
  };
  for (const Case& c : cases) {
    Result<pm6::Document> doc = pm6::ReadDocument(c.bytes);
    ASSERT_FALSE(doc.ok()) << c.name;
    EXPECT_EQ(doc.status().code(), ErrorCode::kInvalidData) << c.name;
    // rfind from position 0 matches only at the start, so this checks the prefix; the reason for
    // the case is looked for after it, anywhere in the message.
    EXPECT_EQ(doc.status().message().rfind("not a PageMaker document: ", 0), 0u)
        << c.name << ": " << doc.status().message();
    EXPECT_NE(doc.status().message().find(c.says), std::string::npos)
        << c.name << ": " << doc.status().message();
  }
}

TEST(DocumentReader, RejectsARecordThatRunsPastTheStream) {
  // One frame; then the table entry of its text record claims 65535 bytes.
  pm6::DocumentSpec spec;
  spec.fonts = {{"SimSun", pm6::kCharsetGb2312, 0, 256}};
  spec.frames = {{0, 0, 0, 2000, 400, std::string("\xD6\xD0", 2), 0, 120, pm6::kAlignLeft, {}}};
  Result<std::string> stream = pm6::BuildStream(spec);
  ASSERT_TRUE(stream.ok());
  std::string s = stream.value();
  const std::size_t toc = GetU32(s, pm6::StreamHeader::kTocOffsetAt);
  // Entries: global info, fonts, colours, layers, then the story: layout,
  // tabs, text.
  const std::size_t text_entry = toc + pm6::TocEntry::kSize * 6;
  // The index 6 depends on the order in which BuildStream writes its entries. Should that order
  // change, the test stops here instead of damaging some other record.
  ASSERT_EQ(s[text_entry + pm6::TocEntry::kTypeAt], pm6::TextRecord::kType);
  // Only the count changes, to the largest that 16 bits hold; the offset still points at the real
  // text, so the record starts inside the stream and ends outside it.
  pm6::PutU16(s, text_entry + pm6::TocEntry::kCountAt, 0xFFFF);
  Result<pm6::Document> doc = pm6::ReadDocument(InCompoundFile(s));
  ASSERT_FALSE(doc.ok());
  EXPECT_NE(doc.status().message().find("runs past the end of the stream"), std::string::npos)
      << doc.status().message();
}

}  // namespace
}  // namespace glossa

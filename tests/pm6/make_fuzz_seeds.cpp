// Writes the seed documents of the reader's fuzz target into a folder:
// small documents that reach every part of the reader, and damaged ones
// that each fail or warn in a different way.
//
// Usage: make_pm6_fuzz_seeds FOLDER    (the committed seeds: tests/pm6/seeds)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/gbk_codec.h"
#include "engine/template_layout.h"
#include "pm6/compound_file.h"
#include "pm6/document.h"
#include "pm6/little_endian.h"
#include "pm6/stream_format.h"
#include "tests/pm6/raw_stream.h"

namespace glossa {
namespace {

using namespace pm6;
using namespace pm6_test;

// A Chinese character takes two bytes in this encoding, and the lengths in the records below count
// bytes, not characters.
std::string Gbk(std::u16string_view s) { return gbk::Encode(s).value(); }

// The frame is 400 wide about `centre` and 150 high, and its lower edge lies on `top`, the upper
// edge of the row beneath. Centre 240 and top 1000 give left 40, right 440, upper edge 850 and
// lower edge 1000. The results are narrowed to 16 bits, so the arguments must keep them in that
// range.
FrameSpec PinyinFrame(int page, int centre, int top, std::string record) {
  return FrameSpec{page,
                   static_cast<std::int16_t>(centre - 200),
                   static_cast<std::int16_t>(top - 150),
                   static_cast<std::int16_t>(centre + 200),
                   static_cast<std::int16_t>(top),
                   std::move(record),
                   0,
                   50,
                   kAlignCentre,
                   {}};
}

// Two pages: a centred row that wraps, pinyin over some of its cells and one
// over none, a right-aligned row with a placeholder, a blank cell, a
// paragraph end and a single byte.
DocumentSpec SmallDocument() {
  DocumentSpec spec;
  spec.pages = 2;
  spec.fonts = {{"Pinyin Face", kCharsetAnsi, 0, 2048}, {"SimSun", kCharsetGb2312, 0, 256}};
  // The first row is 720 wide and its pinyin are 240 apart, so three characters fit and the fourth
  // wraps to the middle of a second line. That is why "si" stands at centre 0 and 288 lower than
  // the others. The pinyin are listed out of reading order, and the second character has none.
  spec.frames = {
      PinyinFrame(0, 0, 1288, PinyinRecord("si")),
      PinyinFrame(0, 240, 1000, PinyinRecord("san")),
      PinyinFrame(0, -240, 1000, PinyinRecord("yi")),
      PinyinFrame(0, 2000, 1000, PinyinRecord("lone")),
      {0, -360, 1000, 360, 2000, Gbk(u"一二三四"), 1, 120, kAlignCentre, {}},
      {1,
       -2000,
       -3000,
       2000,
       -2500,
       Gbk(u"甲囗") + std::string(2, '\0') + "\rA" + Gbk(u"乙"),
       1,
       120,
       kAlignRight,
       {}},
      PinyinFrame(1, 1880, -3000, PinyinRecord("jia")),
      PinyinFrame(1, 1640, -3000, std::string(ShippedLayout().pinyin_placeholder)),
  };
  return spec;
}

// The stream offset of the table entry of the nth record of `type`.
std::size_t EntryOf(const std::string& stream, std::uint8_t type, int nth) {
  const std::size_t toc = GetU32(stream, StreamHeader::kTocOffsetAt);
  for (std::size_t i = 0; i < GetU16(stream, StreamHeader::kTocCountAt); ++i) {
    const std::size_t at = toc + TocEntry::kSize * i;
    // nth counts from 0 and goes down only when the type matches, because && stops before it
    // otherwise. With nth 2, two records of the type are passed over and the third is returned.
    if (GetU8(stream, at + TocEntry::kTypeAt) == type && nth-- == 0) return at;
  }
  std::fprintf(stderr, "make_pm6_fuzz_seeds: no such record\n");
  // Without the record there is no offset to patch, so the program ends here instead of writing a
  // seed without its damage.
  std::exit(1);
}

// A story of three runs (one with its own leading) and two paragraphs, its
// text a group of two records, with two pinyin.
std::string RunsAndGroups() {
  RawStream s;
  s.Entry(GlobalInfoRecord::kType, 1, s.Place(GlobalInfoElement(11906, 16838)));
  s.Entry(
      FontRecord::kType, 2,
      s.Place(FontElement("SimSun", kCharsetGb2312) + FontElement("Glossa Pinyin", kCharsetAnsi)));
  // Ten bytes, the paragraph end and ten more make 21. Half of that rounds down to 10, so the
  // first record ends just before the paragraph end and the second holds the other 11.
  const std::string text = Gbk(u"春眠不觉晓\r处处闻啼鸟");
  const std::uint16_t half = static_cast<std::uint16_t>(text.size() / 2);
  // The group gives one sequence number for both records, so the text block refers to the split
  // text just as it would to a single record.
  const std::uint16_t text_seq =
      s.Group(TextRecord::kType,
              {{half, s.Place(text.substr(0, half))},
               {static_cast<std::uint16_t>(text.size() - half), s.Place(text.substr(half))}});
  // The runs cover 4, 6 and 100 bytes: two characters, three characters, and then more than the 11
  // bytes that remain, so the last run reaches past the end of the text.
  const std::uint16_t runs_seq =
      s.Entry(CharacterRunRecord::kType, 3,
              s.Place(CharacterRunElement(4, 0, 120) + CharacterRunElement(6, 0, 200, 300) +
                      CharacterRunElement(100, 0, 160)));
  // The first paragraph counts its own end mark, 10 + 1, and the second has the other 10, together
  // the whole 21 bytes.
  const std::uint16_t paragraphs_seq =
      s.Entry(ParagraphRecord::kType, 2,
              s.Place(ParagraphElement(11, kAlignCentre) + ParagraphElement(10, kAlignRight)));
  std::string blocks = TextBlockElement(text_seq, runs_seq, paragraphs_seq, 1);
  std::string shapes = TextShapeElement({-1200, -2000, 1200, -1000}, 1);
  const std::vector<std::pair<const char*, Box>> pinyin = {{"ch[n", {-1400, -2200, -800, -2000}},
                                                           {"mi1n", {-900, -2200, -400, -2000}}};
  // The story already has id 1. Each pinyin uses one id for both its block and its shape, so the
  // id may go up only after the shape has taken it.
  std::uint32_t id = 2;
  for (const auto& [letters, box] : pinyin) {
    const std::string record = PinyinRecord(letters);
    const auto n = static_cast<std::uint16_t>(record.size());
    blocks += TextBlockElement(
        s.Entry(TextRecord::kType, n, s.Place(record)),
        s.Entry(CharacterRunRecord::kType, 1, s.Place(CharacterRunElement(n, 1, 55))),
        s.Entry(ParagraphRecord::kType, 1, s.Place(ParagraphElement(n, kAlignCentre))), id);
    shapes += TextShapeElement(box, id++);
  }
  // The counts here and in the shape record are written by hand: one story and two pinyin. Another
  // pinyin in the list above needs both raised.
  s.Entry(TextBlockRecord::kType, 3, s.Place(blocks));
  const std::uint16_t page_shapes = s.Entry(ShapeRecord::kType, 3, s.Place(shapes));
  s.Entry(PageRecord::kType, 1, s.Place(PageElement(page_shapes)));
  return WriteCompoundFile("PageMaker", s.Finish()).value();
}

// A compound file whose one stream, under 4096 bytes, lies in the mini
// stream: sectors 0.. hold the mini stream, then the mini FAT, the directory
// and the FAT.
std::string InMiniStream(const std::string& stream) {
  constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kNone = 0xFFFFFFFF;
  // Both divisions round up. A stream of 1000 bytes takes 16 mini sectors of 64, which fill 1024
  // bytes and so 2 sectors of 512; the mini FAT is then sector 2, the directory 3 and the FAT 4.
  const std::size_t mini_sectors = (stream.size() + 63) / 64;
  const std::size_t container_sectors = (mini_sectors * 64 + 511) / 512;
  const std::size_t mini_fat = container_sectors, dir = mini_fat + 1, fat = dir + 1;
  // Room for the header and for sectors 0 up to and including the FAT. The zero filling also pads
  // the stream and leaves the unwritten fields at 0.
  std::string f(512 * (fat + 2), '\0');
  PutBytes(f, 0, std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  PutU16(f, 0x18, 0x3E);
  PutU16(f, 0x1A, 3);
  PutU16(f, 0x1C, 0xFFFE);
  // The sector sizes as powers of two, 2^9 = 512 here and 2^6 = 64 on the next line; they must
  // agree with the sizes used in the sums above.
  PutU16(f, 0x1E, 9);
  PutU16(f, 0x20, 6);
  PutU32(f, 0x2C, 1);
  PutU32(f, 0x30, static_cast<std::uint32_t>(dir));
  PutU32(f, 0x38, static_cast<std::uint32_t>(kMiniStreamCutoff));
  PutU32(f, 0x3C, static_cast<std::uint32_t>(mini_fat));
  PutU32(f, 0x40, 1);
  PutU32(f, 0x44, kEnd);
  // The header has 109 slots for the numbers of FAT sectors, which reach exactly to its end at
  // byte 512. Only the first is used.
  for (std::size_t i = 0; i < 109; ++i)
    PutU32(f, 0x4C + 4 * i, i == 0 ? static_cast<std::uint32_t>(fat) : kFree);
  PutBytes(f, 512, stream);
  // One pass fills both tables, as each is a single sector of 128 four-byte entries. With a
  // container of 2 sectors, the FAT says 0 to 1, 1 end, mini FAT end, directory end, then the mark
  // for the FAT itself, and free from there on. The mini FAT chains the mini sectors of the stream
  // in the same way.
  for (std::size_t s = 0; s < 128; ++s) {
    std::uint32_t next = kFree;
    if (s + 1 < container_sectors) next = static_cast<std::uint32_t>(s + 1);
    if (s + 1 == container_sectors || s == mini_fat || s == dir) next = kEnd;
    if (s == fat) next = 0xFFFFFFFD;
    PutU32(f, 512 * (fat + 1) + 4 * s, next);
    std::uint32_t mini_next = kFree;
    if (s + 1 < mini_sectors) mini_next = static_cast<std::uint32_t>(s + 1);
    if (s + 1 == mini_sectors) mini_next = kEnd;
    PutU32(f, 512 * (mini_fat + 1) + 4 * s, mini_next);
  }
  auto entry = [&](std::size_t at, std::string_view name, std::uint8_t type, std::uint32_t child,
                   std::uint32_t size) {
    for (std::size_t i = 0; i < name.size(); ++i)
      PutU16(f, at + 2 * i, static_cast<unsigned char>(name[i]));
    // The length of a name is in bytes and includes the closing zero: "PageMaker" gives 2 * (9 +
    // 1) = 20.
    PutU16(f, at + 0x40, static_cast<std::uint16_t>(2 * (name.size() + 1)));
    PutU8(f, at + 0x42, type);
    PutU8(f, at + 0x43, 1);
    PutU32(f, at + 0x44, kNone);
    PutU32(f, at + 0x48, kNone);
    PutU32(f, at + 0x4C, child);
    PutU32(f, at + 0x78, size);
  };
  const std::size_t dir_at = 512 * (dir + 1);
  // The root entry stands for the mini stream as a whole, so its size is that of all the mini
  // sectors, while the next entry has the exact length of the stream. The first sector of both is
  // left at 0, which is where each begins.
  entry(dir_at, "Root Entry", 5, 1, static_cast<std::uint32_t>(mini_sectors * 64));
  entry(dir_at + 128, "PageMaker", 2, kNone, static_cast<std::uint32_t>(stream.size()));
  entry(dir_at + 256, "", 0, kNone, 0);
  entry(dir_at + 384, "", 0, kNone, 0);
  return f;
}

// One story of two characters in a stream small enough for the mini stream.
std::string MiniStream() {
  RawStream s;
  s.Entry(GlobalInfoRecord::kType, 1, s.Place(GlobalInfoElement(11906, 16838)));
  s.Entry(FontRecord::kType, 1, s.Place(FontElement("SimSun", kCharsetGb2312)));
  // Two characters, 4 bytes, and the run and the paragraph cover the same 4.
  const std::uint16_t text = s.Entry(TextRecord::kType, 4, s.Place(Gbk(u"中文")));
  const std::uint16_t runs =
      s.Entry(CharacterRunRecord::kType, 1, s.Place(CharacterRunElement(4, 0, 120)));
  const std::uint16_t paragraphs =
      s.Entry(ParagraphRecord::kType, 1, s.Place(ParagraphElement(4, kAlignLeft)));
  s.Entry(TextBlockRecord::kType, 1, s.Place(TextBlockElement(text, runs, paragraphs, 1)));
  const std::uint16_t shapes =
      s.Entry(ShapeRecord::kType, 1, s.Place(TextShapeElement({-600, 0, 600, 400}, 1)));
  s.Entry(PageRecord::kType, 1, s.Place(PageElement(shapes)));
  return InMiniStream(s.Finish(false));
}

}  // namespace
}  // namespace glossa

// Builds every seed in memory and then writes them out. Returns 2 when called without exactly one
// folder and 1 when a file cannot be written.
int main(int argc, char** argv) {
  using namespace glossa;
  using namespace glossa::pm6;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pm6_fuzz_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string small = BuildStream(SmallDocument()).value();
  auto whole = [](const std::string& stream) {
    return WriteCompoundFile("PageMaker", stream).value();
  };
  // The change is made to a fresh copy of the bare stream, which is wrapped afterwards. Each seed
  // so has its own damage only, and the compound file around it stays whole, letting the reader
  // get as far as the stream.
  auto patched = [&](auto change) {
    std::string s = small;
    change(s);
    return whole(s);
  };
  // The directory belongs to the compound file and not to the stream, so this damage has to be
  // done after wrapping.
  std::string bad_directory = whole(small);
  PutU32(bad_directory, 0x30, 0x7FFFFFF0);  // the directory's first sector lies past the end
  const std::vector<std::pair<const char*, std::string>> seeds = {
      {"small.pm6", whole(small)},
      {"runs_and_groups.pm6", RunsAndGroups()},
      {"mini_stream.pm6", MiniStream()},
      {"damaged_truncated.pm6", whole(small).substr(0, 6000)},
      {"damaged_directory.pm6", bad_directory},
      {"damaged_no_byte_order.pm6",
       patched([](std::string& s) { PutU16(s, StreamHeader::kByteOrderAt, 0); })},
      {"damaged_record_past_end.pm6", patched([](std::string& s) {
         PutU16(s, EntryOf(s, TextRecord::kType, 2) + TocEntry::kCountAt, 0xFFFF);
       })},
      {"damaged_missing_text_block.pm6", patched([](std::string& s) {
         // From the table entry to the first shape of the list it points at. Its text block id
         // becomes 77, in a document of only eight frames.
         const std::size_t shapes =
             GetU32(s, EntryOf(s, ShapeRecord::kType, 0) + TocEntry::kOffsetAt);
         PutU32(s, shapes + ShapeRecord::kTextBlockAt, 77);
       })},
      {"damaged_shared_shapes.pm6", patched([](std::string& s) {
         const std::size_t pages =
             GetU32(s, EntryOf(s, PageRecord::kType, 0) + TocEntry::kOffsetAt);
         PutU16(s, pages + PageRecord::kSize + PageRecord::kShapesAt,
                GetU16(s, pages + PageRecord::kShapesAt));  // page 2 names page 1's shapes
       })},
      {"damaged_no_run.pm6", patched([](std::string& s) {  // the first row has no run
         // Index 4 is the fifth run record. It is the row's because four pinyin frames stand
         // before the row in SmallDocument; moving frames there would make this hit another one.
         PutU16(s, EntryOf(s, CharacterRunRecord::kType, 4) + TocEntry::kCountAt, 0);
       })},
  };
  for (const auto& [name, bytes] : seeds) {
    // Stops at the first failure; the seeds already written stay in the folder.
    Status written = WriteFileAtomically(folder / name, bytes);
    if (!written.ok()) {
      std::fprintf(stderr, "make_pm6_fuzz_seeds: %s\n", written.message().c_str());
      return 1;
    }
  }
  return 0;
}

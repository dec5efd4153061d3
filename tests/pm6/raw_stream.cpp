/*
 * Writes PageMaker streams by hand, so that tests control offsets, counts and sequence numbers.
 * Bytes are placed first, the returned offset goes into a table entry, and the entry's sequence
 * number goes into the records that refer to it, so a record is entered before its referrers.
 * Shapes name their text block by id instead. The table of contents grows apart from the placed
 * bytes until the last step appends it and fills in the header.
 */
#include "tests/pm6/raw_stream.h"

#include "engine/template_layout.h"
#include "pm6/compound_file.h"
#include "pm6/little_endian.h"
#include "pm6/stream_format.h"

namespace glossa::pm6_test {

using namespace pm6;

// The buffer starts as 64 zero bytes, so the first block lands at 64 and leaves the front to the
// header. With 134 bytes there, the next goes to 192.
std::uint32_t RawStream::Place(std::string_view bytes) {
  const std::size_t at = (bytes_.size() + 63) / 64 * 64;
  PutBytes(bytes_, at, bytes);
  return static_cast<std::uint32_t>(at);
}

// The sequence number is the entry's position in the table, counted from 0.
std::uint16_t RawStream::Entry(std::uint8_t type, std::uint16_t count, std::uint32_t offset) {
  const std::size_t at = toc_.size();
  toc_.resize(at + TocEntry::kSize, '\0');
  PutU8(toc_, at + TocEntry::kTypeAt, type);
  PutU16(toc_, at + TocEntry::kCountAt, count);
  PutU32(toc_, at + TocEntry::kOffsetAt, offset);
  PutU16(toc_, at + TocEntry::kEndMarkAt, 0xFFFF);
  return static_cast<std::uint16_t>(at / TocEntry::kSize);
}

// The member list is a placed block of its own, and the table entry points at it with the number
// of members as its count. Members may repeat an offset, which lengthens a story without storing
// its bytes again.
std::uint16_t RawStream::Group(
    std::uint8_t type, const std::vector<std::pair<std::uint16_t, std::uint32_t>>& members) {
  std::string list(members.size() * GroupEntry::kSize, '\0');
  for (std::size_t k = 0; k < members.size(); ++k) {
    PutU8(list, k * GroupEntry::kSize + TocEntry::kTypeAt, type);
    PutU16(list, k * GroupEntry::kSize + TocEntry::kCountAt, members[k].first);
    PutU32(list, k * GroupEntry::kSize + TocEntry::kOffsetAt, members[k].second);
  }
  return Entry(kGroupType, static_cast<std::uint16_t>(members.size()), Place(list));
}

// The table goes in before the padding, so its offset holds with or without it; 1500 bytes pad to
// 2048. The header is written over the zeros reserved at the front.
std::string RawStream::Finish(bool pad) {
  const std::uint32_t toc_at = Place(toc_);
  std::string s = bytes_;
  if (pad) s.resize((s.size() + 1023) / 1024 * 1024, '\0');
  PutU16(s, StreamHeader::kByteOrderAt, StreamHeader::kLittleEndian);
  PutU8(s, StreamHeader::kVersionAt, kVersion60);
  PutU16(s, StreamHeader::kTocCountAt, static_cast<std::uint16_t>(toc_.size() / TocEntry::kSize));
  PutU32(s, StreamHeader::kTocOffsetAt, toc_at);
  return s;
}

// The page box is centred on the origin. Right and bottom take what the halves leave, so an odd
// width keeps its full size: 11907 gives -5953 and 5954.
std::string GlobalInfoElement(int page_width, int page_height) {
  std::string r(GlobalInfoRecord::kSize, '\0');
  PutU16(r, GlobalInfoRecord::kPageCountAt, 1);
  PutS16(r, GlobalInfoRecord::kLeftPageAt, static_cast<std::int16_t>(-page_width / 2));
  PutS16(r, GlobalInfoRecord::kLeftPageAt + 2, static_cast<std::int16_t>(-page_height / 2));
  PutS16(r, GlobalInfoRecord::kLeftPageAt + 4,
         static_cast<std::int16_t>(page_width - page_width / 2));
  PutS16(r, GlobalInfoRecord::kLeftPageAt + 6,
         static_cast<std::int16_t>(page_height - page_height / 2));
  return r;
}

std::string FontElement(std::string_view name, std::uint8_t charset) {
  std::string r(FontRecord::kSize, '\0');
  PutBytes(r, FontRecord::kNameAt, name);
  PutU8(r, FontRecord::kCharsetAt, charset);
  return r;
}

std::string PageElement(std::uint16_t shapes_seq) {
  std::string r(PageRecord::kSize, '\0');
  PutU16(r, PageRecord::kShapesAt, shapes_seq);
  return r;
}

// `text_block_id` must equal the id given to a TextBlockElement; it is not a sequence number.
// Coordinates have to fit 16 signed bits.
std::string TextShapeElement(const Box& box, std::uint32_t text_block_id) {
  std::string r(ShapeRecord::kSize, '\0');
  PutU8(r, ShapeRecord::kKindAt, ShapeRecord::kTextKind);
  PutS16(r, ShapeRecord::kBoxAt, static_cast<std::int16_t>(box.left));
  PutS16(r, ShapeRecord::kBoxAt + 2, static_cast<std::int16_t>(box.top));
  PutS16(r, ShapeRecord::kBoxAt + 4, static_cast<std::int16_t>(box.right));
  PutS16(r, ShapeRecord::kBoxAt + 6, static_cast<std::int16_t>(box.bottom));
  PutU32(r, ShapeRecord::kTextBlockAt, text_block_id);
  return r;
}

// The story part is an array of 16-bit sequence numbers, and the Seq constants are indices into
// it, hence the factor of 2.
std::string TextBlockElement(std::uint16_t text_seq, std::uint16_t runs_seq,
                             std::uint16_t paragraphs_seq, std::uint32_t id) {
  std::string r(TextBlockRecord::kSize, '\0');
  PutU16(r, TextBlockRecord::kStoryAt + 2 * TextBlockRecord::kTextSeq, text_seq);
  PutU16(r, TextBlockRecord::kStoryAt + 2 * TextBlockRecord::kRunsSeq, runs_seq);
  PutU16(r, TextBlockRecord::kStoryAt + 2 * TextBlockRecord::kParagraphsSeq, paragraphs_seq);
  PutU32(r, TextBlockRecord::kIdAt, id);
  return r;
}

std::string CharacterRunElement(std::uint16_t length, std::uint16_t font, std::uint16_t size,
                                std::uint16_t leading) {
  std::string r(CharacterRunRecord::kSize, '\0');
  PutU16(r, CharacterRunRecord::kLengthAt, length);
  PutU16(r, CharacterRunRecord::kFontAt, font);
  PutU16(r, CharacterRunRecord::kPointsAt, size);
  PutU16(r, CharacterRunRecord::kLeadingAt, leading);
  return r;
}

std::string ParagraphElement(std::uint16_t length, std::uint8_t align) {
  std::string r(ParagraphRecord::kSize, '\0');
  PutU16(r, ParagraphRecord::kLengthAt, length);
  PutU8(r, ParagraphRecord::kAlignAt, align);
  return r;
}

// Byte 0 is the letter count, byte 1 stays zero and the letters start at byte 2, so "ab" begins 2,
// 0, a, b. More letters than the layout allows would lengthen the record.
std::string PinyinRecord(std::string_view letters) {
  std::string r(2 + ShippedLayout().max_pinyin_length, '\0');
  r[0] = static_cast<char>(letters.size());
  r.replace(2, letters.size(), letters);
  return r;
}

// Parts of a story point at one stored block, so the file grows far less than the text in it: ten
// text parts make 600000 bytes of story from 60000 stored. Each pinyin story adds a table entry,
// and sequence numbers have 16 bits, so `pinyin` must stay a little below 65536.
std::string CrowdedColumnDocument(std::size_t text_parts, std::size_t run_parts,
                                  std::size_t pinyin) {
  using namespace pm6;
  constexpr std::uint16_t kTextPart = 60000, kRunPart = 20000;
  RawStream s;
  s.Entry(GlobalInfoRecord::kType, 1, s.Place(GlobalInfoElement(11906, 16838)));
  s.Entry(FontRecord::kType, 2,
          s.Place(FontElement("SimSun", kCharsetGb2312) + FontElement("Pinyin", kCharsetAnsi)));
  // 60000 is even, so the two-byte characters end exactly at the part's length, and it still fits
  // a 16-bit count.
  std::string text;
  while (text.size() < kTextPart) text += "\xB0\xA1";
  const std::uint32_t text_at = s.Place(text);
  const std::uint16_t story_text = s.Group(
      TextRecord::kType,
      std::vector<std::pair<std::uint16_t, std::uint32_t>>(text_parts, {kTextPart, text_at}));
  std::uint16_t story_runs;
  if (run_parts == 0) {
    story_runs = s.Entry(CharacterRunRecord::kType, 1, s.Place(CharacterRunElement(1, 0, 120)));
  } else {
    std::string runs;
    for (std::size_t i = 0; i < kRunPart; ++i) runs += CharacterRunElement(1, 0, 120);
    const std::uint32_t runs_at = s.Place(runs);
    story_runs = s.Group(
        CharacterRunRecord::kType,
        std::vector<std::pair<std::uint16_t, std::uint32_t>>(run_parts, {kRunPart, runs_at}));
  }
  const std::uint16_t story_paragraphs =
      s.Entry(ParagraphRecord::kType, 1, s.Place(ParagraphElement(1, kAlignLeft)));
  // The pinyin stories share these bytes, one run and one paragraph, which span the whole record
  // with its zeros.
  const std::string record = PinyinRecord("ab");
  const auto record_size = static_cast<std::uint16_t>(record.size());
  const std::uint16_t pinyin_runs =
      s.Entry(CharacterRunRecord::kType, 1, s.Place(CharacterRunElement(record_size, 1, 50)));
  const std::uint16_t pinyin_paragraphs =
      s.Entry(ParagraphRecord::kType, 1, s.Place(ParagraphElement(record_size, kAlignCentre)));
  const std::uint32_t record_at = s.Place(record);
  std::string blocks = TextBlockElement(story_text, story_runs, story_paragraphs, 1);
  std::string shapes = TextShapeElement({0, 0, 1, 10}, 1);
  for (std::size_t j = 1; j <= pinyin; ++j) {
    const std::uint16_t own_text = s.Entry(TextRecord::kType, record_size, record_at);
    blocks += TextBlockElement(own_text, pinyin_runs, pinyin_paragraphs,
                               static_cast<std::uint32_t>(j + 1));
    // The bottom edge falls on a multiple of 288, the line height at 12 points: j = 1 gives 188 to
    // 288. From j = 101 the places repeat. Left -80 and right 320 centre on 120, the middle of a
    // 240-twip character.
    const int top = static_cast<int>(288 * (j % 100)) - 100;  // over the column's top cells
    shapes += TextShapeElement({-80, top, 320, top + 100}, static_cast<std::uint32_t>(j + 1));
  }
  const auto frames = static_cast<std::uint16_t>(pinyin + 1);
  s.Entry(TextBlockRecord::kType, frames, s.Place(blocks));
  const std::uint16_t page_shapes = s.Entry(ShapeRecord::kType, frames, s.Place(shapes));
  s.Entry(PageRecord::kType, 1, s.Place(PageElement(page_shapes)));
  Result<std::string> file = WriteCompoundFile("PageMaker", s.Finish());
  return file.ok() ? file.value() : std::string();
}

}  // namespace glossa::pm6_test

/*
 * Builds a PageMaker document from a DocumentSpec by filling fixed-size records and handing them
 * to a StreamBuilder. Records point at each other by the sequence numbers that Add returns and by
 * ids counted here, so whatever is named must be added first: stories, then the text blocks that
 * name them, then shape lists, then the pages that name those. BuildPm6Stream checks the spec as
 * it goes and stops at the first bad frame. BuildPm6Document wraps the finished stream in a
 * compound file.
 */
#include "pm6/pm6_document.h"

#include <array>
#include <utility>

#include "pm6/byte_writer.h"
#include "pm6/compound_file.h"

namespace glossa::pm6 {
namespace {

constexpr std::uint32_t kNoTransform = 0xFFFFFFFF;
// Colours are counted from 0: [None] is 0, [Paper] 1 and [Black] 2. Reordering the colour record
// would change the colour of all text.
constexpr std::uint16_t kTextColour = 2;  // [Black] in the colour list below

std::string GlobalInfo(const DocumentSpec& spec) {
  std::string r(2496, '\0');
  PutU8(r, 0, 0);  // one-sided
  PutU16(r, 0x2e, 1);
  PutU16(r, 0x30, static_cast<std::uint16_t>(spec.pages));
  PutU16(r, 0x32, 1);
  // Left and right page as left, top, right, bottom around the page centre.
  const auto half_w = static_cast<std::int16_t>(spec.page_width / 2);
  const auto half_h = static_cast<std::int16_t>(spec.page_height / 2);
  for (std::size_t at : {std::size_t{0x36}, std::size_t{0x3e}}) {
    PutS16(r, at, static_cast<std::int16_t>(-half_w));
    PutS16(r, at + 2, static_cast<std::int16_t>(-half_h));
    // The far edge is the full size minus the half, not the half again, so an odd size survives
    // the division: a width of 11907 gives -5953 and 5954, which are 11907 apart. The reader gets
    // the page size back from that difference.
    PutS16(r, at + 4, static_cast<std::int16_t>(spec.page_width - half_w));
    PutS16(r, at + 6, static_cast<std::int16_t>(spec.page_height - half_h));
  }
  PutBytes(r, 0x4e, "DISPLAY");
  return r;
}

std::string Font(const FontSpec& f) {
  std::string r(94, '\0');
  // The name field is 64 bytes long; cutting at 63 leaves at least one zero byte, which ends the
  // name.
  PutBytes(r, 0, f.name.substr(0, 63));
  PutU8(r, 64, f.charset);
  PutU8(r, 65, f.pitch_and_family);
  PutU8(r, 85, 3);  // TrueType
  PutU16(r, 90, f.units_per_em);
  return r;
}

std::string Colour(std::string_view name, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::string r(210, '\0');
  PutBytes(r, 0, name);
  PutU8(r, 0x22, 0x18);  // RGB
  PutU8(r, 0x26, red);
  PutU8(r, 0x27, green);
  PutU8(r, 0x28, blue);
  return r;
}

// `shapes_seq` is the sequence number of the page's shape list, the only link from a page to its
// frames. `page_number` counts from 1.
std::string Page(std::uint16_t shapes_seq, std::uint32_t page_number) {
  std::string r(472, '\0');
  PutU16(r, 0, 8);
  PutU16(r, 2, shapes_seq);
  PutU16(r, 4, 7);
  PutU16(r, 16, 1);
  PutU16(r, 18, 1);
  PutU16(r, 28, 240);
  PutU16(r, 30, 240);
  PutU32(r, 444, 2);
  PutU32(r, 468, page_number);
  return r;
}

std::string TextShape(const FrameSpec& f, std::uint32_t text_block_id, std::uint32_t shape_id) {
  std::string r(258, '\0');
  PutU8(r, 0, 1);  // text
  PutS16(r, 6, f.left);
  PutS16(r, 8, f.top);
  PutS16(r, 10, f.right);
  PutS16(r, 12, f.bottom);
  PutU32(r, 0x1c, kNoTransform);
  // This id ties the shape to its text block: it must equal the one TextBlock stores at the same
  // offset 0x20 of its own record.
  PutU32(r, 0x20, text_block_id);
  PutU32(r, 0xfe, shape_id);
  return r;
}

std::string TextBlock(const std::array<std::uint16_t, 6>& story_seqs, std::uint32_t id) {
  std::string r(36, '\0');
  // The six numbers fill bytes 0 to 11 in the order the story's records were added. The reader
  // takes the text from place 2, the character runs from 3 and the paragraphs from 4.
  for (std::size_t i = 0; i < story_seqs.size(); ++i) PutU16(r, 2 * i, story_seqs[i]);
  PutU32(r, 0x20, id);
  return r;
}

// One run covers the whole story, so `length` is the byte count of the text and the frame's font
// and size apply to all of it.
std::string CharacterRun(std::uint16_t length, const FrameSpec& f) {
  std::string r(30, '\0');
  PutU16(r, 0, length);
  PutU16(r, 2, f.font);
  PutU16(r, 4, f.size);
  PutU16(r, 6, 0xFFFF);  // automatic leading
  PutU16(r, 8, kTextColour);
  PutU16(r, 12, 0xFFFF);  // normal width
  PutU8(r, 14, 0x7F);     // no tracking
  const std::uint16_t seen[] = {700, 583, 333, 333, 0, 100};
  for (std::size_t i = 0; i < 6; ++i) PutU16(r, 18 + 2 * i, seen[i]);
  return r;
}

std::string Paragraph(std::uint16_t length, std::uint8_t align) {
  std::string r(80, '\0');
  PutU16(r, 0, length);
  PutU8(r, 3, align);
  PutU32(r, 6, 0xFFFFFFFF);  // no style
  return r;
}

// The per-story layout records: only their leading story length is filled.
std::string StoryHead(std::size_t size, std::uint16_t length) {
  std::string r(size, '\0');
  PutU16(r, 0, length);
  return r;
}

}  // namespace

Result<std::string> BuildPm6Stream(const DocumentSpec& spec) {
  // The limit also keeps the later casts of `pages` to 16 bits and to an unsigned size exact.
  if (spec.pages < 1 || spec.pages > 999) return Status::InvalidData("document: 1 to 999 pages");
  if (spec.frames.size() > 0xFFFF) return Status::InvalidData("document: too many frames");
  StreamBuilder b(spec.free_from);

  // Global info first: readers find it by type, never by sequence number.
  b.Add(kGlobalInfo, 1, GlobalInfo(spec));
  std::string fonts;
  for (const FontSpec& f : spec.fonts) fonts += Font(f);
  b.Add(kFonts, static_cast<std::uint16_t>(spec.fonts.size()), std::move(fonts));
  b.Add(kColours, 4,
        Colour("[None]", 255, 255, 255) + Colour("[Paper]", 255, 255, 255) +
            Colour("[Black]", 0, 0, 0) + Colour("[Registration]", 0, 0, 0));
  {
    std::string layer(46, '\0');
    PutBytes(layer, 0, "Default");
    b.Add(kLayers, 1, std::move(layer));
  }

  // Stories, six consecutive sequence numbers each, then their text blocks.
  std::string blocks;
  // Frames may name pages in any order, so shapes are gathered by page here and written once all
  // frames have been seen.
  std::vector<std::string> shapes(static_cast<std::size_t>(spec.pages));
  std::vector<std::uint16_t> shape_counts(shapes.size(), 0);
  // One counter serves text blocks and shapes, so no id is given twice: the first frame gets 1 and
  // 2, the second 3 and 4.
  std::uint32_t id = 1;
  for (const FrameSpec& f : spec.frames) {
    if (f.page < 0 || f.page >= spec.pages)
      return Status::InvalidData("document: a frame names a page that does not exist");
    if (f.font >= spec.fonts.size())
      return Status::InvalidData("document: a frame names a font that does not exist");
    // Lengths are stored in 16 bits, so this must come before the cast below; 65535 bytes still
    // fit.
    if (f.text.size() > 0xFFFF) return Status::InvalidData("document: a story over 65535 bytes");
    const auto length = static_cast<std::uint16_t>(f.text.size());
    std::array<std::uint16_t, 6> seqs;
    seqs[0] = b.Add(kStoryLayout, 1, StoryHead(64, length));
    seqs[1] = b.Add(kStoryTabs, 1, StoryHead(16, length));
    // Only the text can be pinned to a stream offset; the other five records of the story go
    // wherever the builder puts them.
    seqs[2] = f.text_offset ? b.AddAt(kText, length, f.text, *f.text_offset)
                            : b.Add(kText, length, f.text);
    seqs[3] = b.Add(kCharacterRuns, 1, CharacterRun(length, f));
    seqs[4] = b.Add(kParagraphs, 1, Paragraph(length, f.align));
    seqs[5] = b.Add(kStoryLines, 1, StoryHead(164, length));
    const std::uint32_t block_id = id++;
    const std::uint32_t shape_id = id++;
    blocks += TextBlock(seqs, block_id);
    auto page = static_cast<std::size_t>(f.page);
    shapes[page] += TextShape(f, block_id, shape_id);
    if (++shape_counts[page] == 0)
      return Status::InvalidData("document: too many frames on a page");
  }
  b.Add(kTextBlocks, static_cast<std::uint16_t>(spec.frames.size()), std::move(blocks));

  std::string pages;
  for (std::size_t p = 0; p < shapes.size(); ++p) {
    // A page without frames still gets a shape list, with count 0, so that its page record has a
    // sequence number to name.
    std::uint16_t seq = b.Add(kShapes, shape_counts[p], std::move(shapes[p]));
    pages += Page(seq, static_cast<std::uint32_t>(p + 1));
  }
  b.Add(kPages, static_cast<std::uint16_t>(spec.pages), std::move(pages));
  return b.Finish(spec.version);
}

Result<std::string> BuildPm6Document(const DocumentSpec& spec) {
  Result<std::string> stream = BuildPm6Stream(spec);
  if (!stream.ok()) return stream.status();
  return WriteCompoundFile("PageMaker", stream.value());
}

}  // namespace glossa::pm6

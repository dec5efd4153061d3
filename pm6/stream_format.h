// The layout of the `PageMaker` stream, the one definition that the reader
// and the writer share: the stream header, the table of contents, and for
// each record type its type byte, the size of one element and the offsets of
// its fields. All integers are little-endian; lengths and coordinates are in
// twips (1/1440 inch), boxes are left, top, right, bottom around the page
// centre with y growing downwards. Values marked "seen" are what real files
// hold, copied without a known meaning.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glossa::pm6 {

struct StreamHeader {
  static constexpr std::size_t kSize = 0x36;
  static constexpr std::size_t kByteOrderAt = 0x06;  // u16
  static constexpr std::uint16_t kLittleEndian = 0x99FF;
  static constexpr std::uint16_t kBigEndian = 0xFF99;
  static constexpr std::size_t kSeenAt = 0x08;  // five u16, seen 0x23, 0x0209, 6, 12, 4
  static constexpr std::uint16_t kSeen[5] = {0x23, 0x0209, 6, 12, 4};
  static constexpr std::size_t kUsedEndAt = 0x16;       // u32, repeated at 0x1a
  static constexpr std::size_t kUsedEndAgainAt = 0x1a;  // u32
  static constexpr std::size_t kOneAt = 0x26;           // u16 1, seen
  static constexpr std::size_t kVersionAt = 0x2a;       // u8
  static constexpr std::size_t kTocCountAt = 0x2e;      // u16 entries of the table of contents
  static constexpr std::size_t kTocOffsetAt = 0x30;     // u32 stream offset of the table
  static constexpr std::size_t kEndMarkAt = 0x34;       // u16 0xFFFF
};

inline constexpr std::uint8_t kVersion60 = 0x32;  // PageMaker 6.0
inline constexpr std::uint8_t kVersion65 = 0x33;  // PageMaker 6.5

// A table-of-contents entry; its index is the record's sequence number. A
// group entry (type kGroupType) names `count` group entries at its offset,
// which all share its sequence number.
struct TocEntry {
  static constexpr std::size_t kSize = 16;
  static constexpr std::size_t kTypeAt = 0x01;       // u8; 0 for an unused entry
  static constexpr std::size_t kCountAt = 0x02;      // u16 elements (group entries for a group)
  static constexpr std::size_t kOffsetAt = 0x04;     // u32 stream offset of element 0
  static constexpr std::size_t kEndMarkAt = 0x08;    // u16 0xFFFF
  static constexpr std::size_t kOneAt = 0x0a;        // u8 1
  static constexpr std::size_t kTypeAgainAt = 0x0b;  // u8
};
struct GroupEntry {  // the first ten bytes of a TocEntry
  static constexpr std::size_t kSize = 10;
};
inline constexpr std::uint8_t kGroupType = 0x01;

struct GlobalInfoRecord {
  static constexpr std::uint8_t kType = 0x18;
  static constexpr std::size_t kSize = 2496;
  static constexpr std::size_t kOptionsAt = 0x00;          // u8, bit 0x02 double-sided
  static constexpr std::size_t kCurrentPageAt = 0x2e;      // u16
  static constexpr std::size_t kPageCountAt = 0x30;        // u16
  static constexpr std::size_t kFirstPageNumberAt = 0x32;  // u16
  static constexpr std::size_t kLeftPageAt = 0x36;         // box
  static constexpr std::size_t kRightPageAt = 0x3e;        // box
  static constexpr std::size_t kDisplayAt = 0x4e;          // the text "DISPLAY", seen
};

struct PageRecord {
  static constexpr std::uint8_t kType = 0x05;
  static constexpr std::size_t kSize = 472;
  static constexpr std::size_t kShapesAt = 0x02;     // u16 sequence number of the page's shapes
  static constexpr std::size_t kPageNumberAt = 468;  // u32
};

struct ShapeRecord {
  static constexpr std::uint8_t kType = 0x19;
  static constexpr std::size_t kSize = 258;
  static constexpr std::size_t kKindAt = 0x00;       // u8
  static constexpr std::size_t kBoxAt = 0x06;        // box
  static constexpr std::size_t kTransformAt = 0x1c;  // u32, kNoTransform for none
  static constexpr std::size_t kTextBlockAt = 0x20;  // u32 id of a TextBlockRecord element
  static constexpr std::size_t kIdAt = 0xfe;         // u32
  static constexpr std::uint8_t kTextKind = 1;
  static constexpr std::uint8_t kLineKind = 3;
  static constexpr std::uint8_t kBoxKind = 4;
  static constexpr std::uint32_t kNoTransform = 0xFFFFFFFF;
  // Lines and boxes: their ends (a line) or corners (a box) are the box
  // field; a box's stroke and fill as below.
  static constexpr std::size_t kFillColourAt = 0x04;    // u16 index of a ColourRecord element
  static constexpr std::size_t kStrokeTypeAt = 0x20;    // u8: 0 solid, 5 dashes
  static constexpr std::size_t kStrokeWidthAt = 0x23;   // u16 fifths of a point
  static constexpr std::size_t kFillTypeAt = 0x26;      // u8: 0 none
  static constexpr std::size_t kStrokeColourAt = 0x28;  // u16 index of a ColourRecord element
  static constexpr std::size_t kStrokeTintAt = 0x2c;    // u16 percent
  static constexpr std::size_t kFillTintAt = 0x90;      // u16 percent
  // A line's stroke lies elsewhere: its colour where a box has its fill's.
  static constexpr std::size_t kLineColourAt = 0x04;       // u8 index of a ColourRecord element
  static constexpr std::size_t kLineMirroredAt = 0x26;     // u16, 0: drawn from end to end
  static constexpr std::size_t kLineStrokeTypeAt = 0x2e;   // u8
  static constexpr std::size_t kLineStrokeWidthAt = 0x30;  // u16 fifths of a point
  static constexpr std::size_t kLineStrokeTintAt = 0x33;   // u8 percent
  static constexpr std::uint8_t kSolidStroke = 0;
  static constexpr std::uint8_t kDashedStroke = 5;
};

// A story's records: six sequence numbers in this order.
struct TextBlockRecord {
  static constexpr std::uint8_t kType = 0x1a;
  static constexpr std::size_t kSize = 36;
  static constexpr std::size_t kStoryAt = 0x00;  // six u16
  static constexpr std::size_t kIdAt = 0x20;     // u32
  static constexpr std::size_t kLayoutSeq = 0, kTabsSeq = 1, kTextSeq = 2, kRunsSeq = 3,
                               kParagraphsSeq = 4, kLinesSeq = 5, kStorySeqs = 6;
};

// The story's bytes, one byte an element: 0x0d ends a paragraph, 0x09 is a tab.
struct TextRecord {
  static constexpr std::uint8_t kType = 0x0d;
  static constexpr std::size_t kSize = 1;
  static constexpr std::uint8_t kParagraphEnd = 0x0d;
};

struct CharacterRunRecord {
  static constexpr std::uint8_t kType = 0x1c;
  static constexpr std::size_t kSize = 30;
  static constexpr std::size_t kLengthAt = 0x00;    // u16 bytes of the story
  static constexpr std::size_t kFontAt = 0x02;      // u16 index of a FontRecord element
  static constexpr std::size_t kPointsAt = 0x04;    // u16 size, tenths of a point
  static constexpr std::size_t kLeadingAt = 0x06;   // u16 tenths of a point, kAutoLeading
  static constexpr std::size_t kColourAt = 0x08;    // u16 index of a ColourRecord element
  static constexpr std::size_t kWidthAt = 0x0c;     // u16, 0xFFFF normal
  static constexpr std::size_t kTrackingAt = 0x0e;  // u8, 0x7F none
  static constexpr std::size_t kSeenAt = 0x12;      // six u16, seen 700, 583, 333, 333, 0, 100
  static constexpr std::uint16_t kSeen[6] = {700, 583, 333, 333, 0, 100};
  static constexpr std::uint16_t kAutoLeading = 0xFFFF;
};

struct ParagraphRecord {
  static constexpr std::uint8_t kType = 0x0b;
  static constexpr std::size_t kSize = 80;
  static constexpr std::size_t kLengthAt = 0x00;  // u16 bytes of the story
  static constexpr std::size_t kAlignAt = 0x03;   // u8, an Alignment
  static constexpr std::size_t kStyleAt = 0x06;   // u32, 0xFFFFFFFF none
};
enum Alignment : std::uint8_t {
  kAlignLeft = 0,
  kAlignRight = 1,
  kAlignCentre = 2,
  kAlignJustify = 3,
  kAlignForce = 4,
};

struct FontRecord {
  static constexpr std::uint8_t kType = 0x13;
  static constexpr std::size_t kSize = 94;
  static constexpr std::size_t kNameAt = 0x00;  // face name, NUL-padded
  static constexpr std::size_t kNameSize = 64;
  static constexpr std::size_t kCharsetAt = 64;         // u8 Windows character set
  static constexpr std::size_t kPitchAndFamilyAt = 65;  // u8
  static constexpr std::size_t kTrueTypeAt = 85;        // u8 3 for TrueType
  static constexpr std::size_t kUnitsPerEmAt = 90;      // u16
  static constexpr std::uint8_t kTrueType = 3;
};
inline constexpr std::uint8_t kCharsetAnsi = 0x00;
inline constexpr std::uint8_t kCharsetGb2312 = 0x86;

struct ColourRecord {
  static constexpr std::uint8_t kType = 0x15;
  static constexpr std::size_t kSize = 210;
  static constexpr std::size_t kNameAt = 0x00;
  static constexpr std::size_t kModelAt = 0x22;  // u8
  static constexpr std::size_t kRgbAt = 0x26;    // u8 red, green, blue
  static constexpr std::uint8_t kRgbModel = 0x18;
};

// Per-story layout data; each starts with the u16 story length in bytes.
struct StoryLayoutRecord {
  static constexpr std::uint8_t kType = 0x1b;
  static constexpr std::size_t kSize = 64;
};
struct StoryTabsRecord {
  static constexpr std::uint8_t kType = 0x09;
  static constexpr std::size_t kSize = 16;
};
struct StoryLinesRecord {
  static constexpr std::uint8_t kType = 0x0c;
  static constexpr std::size_t kSize = 164;
};
inline constexpr std::size_t kStoryLengthAt = 0x00;

struct LayerRecord {
  static constexpr std::uint8_t kType = 0x31;
  static constexpr std::size_t kSize = 46;
  static constexpr std::size_t kNameAt = 0x00;
};

}  // namespace glossa::pm6

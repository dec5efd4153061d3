// A PageMaker 6 document as this library sees it: pages, fonts, and the text
// frames with their stories. ReadDocument reads one from a file; BuildDocument
// writes one from a plain description.
//
// ReadDocument takes the `PageMaker` stream out of the compound file, reads
// its table of contents and collects the fonts, the pages and every text
// frame with its story: the text bytes, the character runs and the
// paragraphs. It reads untrusted files: a file that is no compound file, has
// no `PageMaker` stream, or whose stream contradicts itself (a record or list
// outside the stream, records or shapes named over and over) gives an
// InvalidData error whose message starts "not a PageMaker document: ". Parts
// that can be skipped (a frame naming a missing text block, a page naming the
// shape list of another) are skipped with a warning.
//
// BuildDocument makes each frame one story (six records: layout, tabs, text,
// its character runs, one paragraph, line data), one text block and one text
// shape on its page. The text of a frame may be pinned to a fixed stream
// offset; everything else is laid out from `free_from` on (see StreamBuilder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "pm6/stream_format.h"

namespace glossa::pm6 {

// ---------------------------------------------------------------------------
// The document as read.

// A box in twips, origin at the page centre, y growing downwards.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

struct Font {
  std::string name;          // face name as stored (bytes up to the first NUL)
  std::uint8_t charset = 0;  // Windows character set: kCharsetGb2312, kCharsetAnsi, ...
};

struct CharacterRun {
  std::uint16_t length = 0;   // bytes of the story it covers
  std::uint16_t font = 0;     // index into Document::fonts
  std::uint16_t size = 0;     // tenths of a point
  std::uint16_t leading = 0;  // tenths of a point; CharacterRunRecord::kAutoLeading
};

struct Paragraph {
  std::uint16_t length = 0;  // bytes of the story it covers
  std::uint8_t align = 0;    // an Alignment
};

// A stretch of a story's bytes as one text record holds it.
struct TextPiece {
  std::size_t story_byte = 0;     // the first story byte it holds
  std::size_t stream_offset = 0;  // where that byte lies in the stream
  std::size_t length = 0;
};

struct Story {
  std::string text;                // the story's bytes
  std::vector<CharacterRun> runs;  // in story order
  std::vector<Paragraph> paragraphs;
  std::vector<TextPiece> pieces;  // where `text` comes from, in story order
};

struct Frame {
  std::size_t page = 0;  // 0-based
  Box box;
  std::size_t story = 0;  // index into Document::stories
};

// A drawn line or box of a page: a line runs from (box.left, box.top) to
// (box.right, box.bottom), a box is the rectangle.
struct Rule {
  std::size_t page = 0;  // 0-based
  bool box = false;      // a box; else a line
  Box ends;
  int width = 1;  // fifths of a point
  bool dashed = false;
};

struct Document {
  std::uint8_t version = 0;  // kVersion60, kVersion65
  int page_width = 0;        // twips
  int page_height = 0;       // twips
  std::size_t page_count = 0;
  std::size_t record_count = 0;  // records named by the table of contents
  std::vector<Font> fonts;
  std::vector<Story> stories;         // each read once, however many frames show it
  std::vector<Frame> frames;          // text frames, page by page
  std::vector<Rule> rules;            // lines and boxes, page by page
  std::vector<std::string> warnings;  // parts of the file that were skipped
  // Where the stream lies in the file (compound_file.h, StreamInFile).
  std::size_t stream_piece_size = 0;
  std::vector<std::size_t> stream_piece_offsets;

  // The file offset of byte `story_byte` of `story`, or nothing when no
  // text record holds it.
  std::optional<std::size_t> FileOffsetOf(const Story& story, std::size_t story_byte) const;
};

// The document in `file_bytes`, a whole .pm6 file.
Result<Document> ReadDocument(std::string_view file_bytes);

// How many pages the document in `file_bytes` has and how large they are,
// from its global information and page records alone: the container and the
// table of contents are read and checked, the stories and frames are not.
struct PageSetup {
  std::size_t page_count = 0;
  int page_width = 0;  // twips
  int page_height = 0;
};
// Fails as ReadDocument does for a file that is no PageMaker document or has
// no global information or page record.
Result<PageSetup> ReadPageSetup(std::string_view file_bytes);

// ---------------------------------------------------------------------------
// The description of a document to write.

struct FontSpec {
  std::string name;  // face name as stored, at most 63 bytes
  std::uint8_t charset = kCharsetAnsi;
  std::uint8_t pitch_and_family = 0;
  std::uint16_t units_per_em = 2048;
};

// A character run of a frame's story: `length` bytes in a font and size.
struct RunSpec {
  std::uint16_t length = 0;
  std::uint16_t font = 0;  // index into DocumentSpec::fonts
  std::uint16_t size = 0;  // tenths of a point
};

struct FrameSpec {
  int page = 0;  // 0-based
  // Bounding box in twips, origin at the page centre, y growing downwards.
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
  std::string text;          // the story's bytes
  std::uint16_t font = 0;    // index into DocumentSpec::fonts
  std::uint16_t size = 120;  // tenths of a point
  std::uint8_t align = kAlignLeft;
  std::optional<std::uint32_t> text_offset;  // fixed stream offset of the text
  // The runs of the text, in order and covering it; none: one run of `font`
  // and `size` over the whole text.
  std::vector<RunSpec> runs = {};
};

// The colour a document lists for its rules, after the four every document
// has: the red of the grids of school exercise pages.
inline constexpr std::string_view kRuleColourName = "Grid";
struct Rgb {
  std::uint8_t red, green, blue;
};
inline constexpr Rgb kRuleColour = {230, 80, 80};

// A line or box to draw on a page (see Rule), in the colour kRuleColourName.
struct RuleSpec {
  int page = 0;  // 0-based
  bool box = false;
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's ends, or a box's corners
  std::uint16_t width = 1;                      // fifths of a point
  bool dashed = false;
};

struct DocumentSpec {
  std::int16_t page_width = 11906;   // twips
  std::int16_t page_height = 16838;  // twips
  int pages = 1;
  std::vector<FontSpec> fonts;
  std::vector<FrameSpec> frames;
  // Drawn before the frames of their page, so that text stands over them. A
  // document with rules lists one colour more, kRuleColourName.
  std::vector<RuleSpec> rules;
  std::uint32_t free_from = 1024;  // see StreamBuilder
  std::uint8_t version = kVersion60;
};

// The `PageMaker` stream of the document. Fails on a frame that names a
// missing page or font, a text longer than 65535 bytes, or a layout the
// StreamBuilder refuses.
Result<std::string> BuildStream(const DocumentSpec& spec);

// The stream inside its compound file (stream offset s at file offset 512 + s).
Result<std::string> BuildDocument(const DocumentSpec& spec);

}  // namespace glossa::pm6

// A whole PageMaker 6 document from a plain description: pages, fonts and
// text frames. Each frame becomes one story (six records: layout, tabs, text,
// one character run, one paragraph, line data), one text block and one text
// shape on its page. The text of a frame may be pinned to a fixed stream
// offset; everything else is laid out from `free_from` on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "pm6/pm6_stream.h"

namespace glossa::pm6 {

inline constexpr std::uint8_t kCharsetAnsi = 0x00;
inline constexpr std::uint8_t kCharsetGb2312 = 0x86;

enum Alignment : std::uint8_t { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

struct FontSpec {
  std::string name;  // face name as stored, at most 63 bytes
  std::uint8_t charset = kCharsetAnsi;
  std::uint8_t pitch_and_family = 0;
  std::uint16_t units_per_em = 2048;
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
};

struct DocumentSpec {
  std::int16_t page_width = 11906;   // twips
  std::int16_t page_height = 16838;  // twips
  int pages = 1;
  std::vector<FontSpec> fonts;
  std::vector<FrameSpec> frames;
  std::uint32_t free_from = 1024;  // see StreamBuilder
  std::uint8_t version = kVersion60;
};

// The `PageMaker` stream of the document. Fails on a frame that names a
// missing page or font, a text longer than 65535 bytes, or a layout the
// StreamBuilder refuses.
Result<std::string> BuildPm6Stream(const DocumentSpec& spec);

// The stream inside its compound file (stream offset s at file offset 512 + s).
Result<std::string> BuildPm6Document(const DocumentSpec& spec);

}  // namespace glossa::pm6

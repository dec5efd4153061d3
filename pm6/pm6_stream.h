// The `PageMaker` stream of a PageMaker 6 document: the stream header, the
// records and the table of contents that names them.
//
// Each record gets the next sequence number (the index of its table-of-contents
// entry) when it is added. A record either has a fixed stream offset, or is
// laid out from `free_from` on in the order added; the group lists and the
// table of contents follow. Every record, group list and the table start at a
// multiple of 64, and the stream is padded to a multiple of 1024 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"

namespace glossa::pm6 {

inline constexpr std::size_t kStreamHeaderSize = 0x36;
inline constexpr std::uint8_t kVersion60 = 0x32;  // PageMaker 6.0

// Record types and the size of one element.
enum RecordType : std::uint8_t {
  kPages = 0x05,
  kStoryTabs = 0x09,
  kParagraphs = 0x0b,
  kStoryLines = 0x0c,
  kText = 0x0d,
  kFonts = 0x13,
  kColours = 0x15,
  kGlobalInfo = 0x18,
  kShapes = 0x19,
  kTextBlocks = 0x1a,
  kStoryLayout = 0x1b,
  kCharacterRuns = 0x1c,
  kLayers = 0x31,
};

class StreamBuilder {
 public:
  // Records without a fixed offset are laid out from `free_from` (rounded up
  // to 64) on; it must lie past the header and past every fixed record.
  explicit StreamBuilder(std::uint32_t free_from) : free_from_(free_from) {}

  // A record of `count` elements whose bytes are `bytes`; returns its sequence
  // number.
  std::uint16_t Add(std::uint8_t type, std::uint16_t count, std::string bytes);
  // The same at the fixed stream offset `offset`.
  std::uint16_t AddAt(std::uint8_t type, std::uint16_t count, std::string bytes,
                      std::uint32_t offset);
  // Several records of one type under one sequence number, each part with its
  // element count and bytes (for lists longer than one entry may count).
  struct Part {
    std::uint16_t count;
    std::string bytes;
  };
  std::uint16_t AddGroup(std::uint8_t type, std::vector<Part> parts);

  std::uint16_t next_sequence_number() const { return static_cast<std::uint16_t>(entries_.size()); }

  // The whole stream. Fails when a fixed record overlaps the header, another
  // fixed record or the free area, or when there are more than 65535 entries.
  Result<std::string> Finish(std::uint8_t version) const;

 private:
  struct Entry {
    std::uint8_t type;
    std::vector<Part> parts;  // one part unless the entry is a group
    bool group;
    std::optional<std::uint32_t> fixed_offset;
  };
  std::uint32_t free_from_;
  std::vector<Entry> entries_;
};

}  // namespace glossa::pm6

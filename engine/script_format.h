// The compiled form of a replacement script: one block of bytes, the same in
// memory and in the cache file, that the pass reads in place.
//
// All numbers are little-endian; every table begins at a multiple of 8 bytes
// from the start. After the header:
//  - sections: one SectionRecord a section, then one more whose first_ref is
//    the number of references, so that section i's references are
//    [first_ref(i), first_ref(i + 1)): first its find text's, then its
//    replacement's;
//  - piece_starts (u32, pieces + 1) and piece_units (u16): the distinct
//    pieces the texts are cut into, piece k being units
//    [piece_starts[k], piece_starts[k + 1]); a text is cut before each of its
//    non-ASCII units, so that the many texts that share a character with its
//    reading share the piece;
//  - refs (u32): the pieces of the texts, in order;
//  - key_slots (KeySlot entries, 2^key_bits of them) and postings (u32): a
//    table of the keys (engine/section_keys.h) with open addressing, the
//    search for a key beginning at KeySlot(key, key_bits) and going on to the
//    next slots, at most max_probe of them, until it meets the key or a free
//    slot (kNoKey); each key names its sections, ascending, as
//    postings[first, end);
//  - marker_lines (u32, sections): the line of each section's marker;
//  - run_ends (u32, sections): for each section, the end of the run of
//    sections it belongs to (engine/script.h, Script::RunEnd);
//  - doubt_index (u32) and doubt_units (u16): the characters whose
//    one-character section is marked doubtful, with their other readings
//    (engine/reading_doubts.h).
// The header names the script it was made from by its size and content hash,
// and the sections added to it by theirs, says where the script has a damaged
// byte, and carries a checksum of itself and of everything after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/content_hash.h"

namespace glossa::script_format {

inline constexpr char kMagic[8] = {'G', 'L', 'S', 'C', 'R', 'I', 'P', 'T'};
// Raised whenever the layout or the meaning of any part changes, so that
// cache files of another version are never read as this one.
inline constexpr std::uint32_t kVersion = 6;
// Written as is: read back as another value on a machine of the other byte
// order.
inline constexpr std::uint32_t kByteOrderMark = 0x01020304;
// The table of keys has at least twice as many slots as keys, and between
// 2^kMinKeyBits and 2^kMaxKeyBits of them.
inline constexpr std::uint32_t kMinKeyBits = 4;
inline constexpr std::uint32_t kMaxKeyBits = 28;
// The longest text an image may claim: a script that its reader takes (at
// most 256 MiB) decodes to no more units.
inline constexpr std::uint32_t kMaxTextUnits = std::uint32_t{1} << 28;

// Header flags.
inline constexpr std::uint32_t kIncomplete = 1;  // the script ended inside a section

// A section's flags, in the top bit of find_refs.
inline constexpr std::uint32_t kKeepsNonAscii = 0x80000000u;  // see Script::KeepsNonAscii
inline constexpr std::uint32_t kRefCountMask = 0x7FFFFFFFu;

struct KeySlot {
  std::uint32_t key;  // kNoKey for a free slot
  std::uint32_t first;
  std::uint32_t end;
};

struct SectionRecord {
  std::uint32_t first_ref;
  std::uint32_t find_refs;  // references of the find text, with the flags above
};

// Where a table begins, in bytes from the start, and how many entries it has.
struct Table {
  std::uint64_t offset;
  std::uint64_t count;
};

struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t byte_order;
  std::uint64_t image_size;  // bytes of the whole image, header included
  std::uint64_t script_size;
  std::uint64_t script_hash[2];  // XXH3-128 of the script's bytes, low half first
  // What was added to the script as it was compiled (the user's words,
  // engine/script_compiler.h, SectionAdditions::hash); zero for nothing.
  std::uint64_t additions_hash[2];
  std::uint32_t sections;
  std::uint32_t flags;
  std::uint32_t longest_text;  // units of the longest find text or replacement
  std::uint32_t key_bits;
  std::uint32_t max_probe;  // the most slots a search for a key goes on to
  // The line of the script, from 1, of its first byte that is no text in the
  // encoding it was read in (Script::damaged_line); 0 when none is.
  std::uint32_t damaged_line;
  Table section_records;  // sections + 1
  Table piece_starts;     // pieces + 1
  Table piece_units;
  Table refs;
  Table key_slots;  // 2^key_bits
  Table postings;
  Table marker_lines;  // sections
  Table run_ends;      // sections
  Table doubt_index;   // the marked characters
  Table doubt_units;
  std::uint64_t body_checksum;    // XXH3-64 of the bytes after the header
  std::uint64_t header_checksum;  // XXH3-64 of the header up to this field
};
static_assert(sizeof(Header) % 8 == 0);
static_assert(offsetof(Header, header_checksum) + 8 == sizeof(Header));

// Writes into the header that `image` begins with (at least sizeof(Header)
// bytes) the image's size and the two checksums over it, as the compiler
// finishes an image and as a test or a fuzz target reseals one it changed.
inline void SealImage(std::string& image) {
  Header h;
  std::memcpy(&h, image.data(), sizeof h);
  h.image_size = image.size();
  h.body_checksum = ChecksumOf(std::string_view(image).substr(sizeof h));
  h.header_checksum = ChecksumOf(
      std::string_view(reinterpret_cast<const char*>(&h), offsetof(Header, header_checksum)));
  std::memcpy(image.data(), &h, sizeof h);
}

}  // namespace glossa::script_format

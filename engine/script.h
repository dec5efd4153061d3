// A replacement script, compiled for the pass (engine/script_format.h): its
// sections' texts, each section filed under a key (engine/section_keys.h),
// read in place from an image in memory or from a mapped cache file
// (engine/script_cache.h).
//
// Script format: a line that equals "[Found]" once spaces (U+0020 only) are
// trimmed from both ends opens a section; the three lines after it are the
// find text, an ignored note and the replacement text, taken whole and never
// tested as markers. Every other line is ignored. Lines end at CR LF or at a
// lone CR, where a lone LF is data; a script that holds no CR at all ends its
// lines at LF (see base/text_file.h). A script that ends before the three
// lines of its last section have been read has an unfinished section, which is
// not part of the script: incomplete() tells.
//
// A script file is read as base/text_file.h's DecodeDataText reads a data
// file: GBK, as the shipped scripts are and the system writes them, or UTF-8
// (or UTF-16 with its byte-order mark) as a modern editor saves an edited
// copy, so that such a copy works as it was written. A byte that is no text
// in the encoding read is kept (GBK) or read as U+FFFD (UTF-8, UTF-16), and
// damaged_line() names its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/content_hash.h"
#include "engine/section_keys.h"

namespace glossa {

class Script {
 public:
  // A script of no sections.
  Script();
  // The script of a decoded text, compiled in memory.
  static Script FromText(std::u16string_view text);
  // The script of a file's bytes, decoded as DecodeDataText decodes them.
  static Script FromBytes(std::string_view bytes);
  // The script of a compiled image, which `owner` keeps alive. Nothing in it
  // is taken on trust: fails with kInvalidData when the image is not one of
  // this version, is cut short, or its checksums do not match; the tables of
  // an image that passes are read with every bound checked.
  static Result<Script> FromImage(std::string_view image, std::shared_ptr<const void> owner);

  std::size_t size() const { return sections_; }
  bool incomplete() const { return incomplete_; }
  // The line of the file, from 1, of its first byte that is no text in the
  // encoding it was read in; 0 when there is none.
  std::size_t damaged_line() const { return damaged_line_; }
  // The line of the file, counted from 1, that holds section `i`'s marker.
  std::size_t MarkerLine(std::size_t i) const;

  // Section `i`'s find text and replacement, put together from their pieces.
  void Texts(std::size_t i, std::u16string* find, std::u16string* replacement) const;
  // Each of the two alone, for a caller that needs the replacement only when
  // the find text occurs. False, with the text empty, where Texts would give
  // both empty for a damaged section.
  bool FindText(std::size_t i, std::u16string* find) const;
  bool ReplacementText(std::size_t i, std::u16string* replacement) const;
  // The same read in place, where each is kept in one piece (or none), as
  // those of a find text of one unit are; else false.
  bool WholeTexts(std::size_t i, std::u16string_view* find, std::u16string_view* replacement) const;
  // Whether section `i`'s replacement holds the same non-ASCII units in the
  // same order as its find text, so that applying it leaves the working
  // text's non-ASCII units as they were.
  bool KeepsNonAscii(std::size_t i) const;
  // The end of the run section `i` belongs to: a run is a stretch of
  // sections, each of whose find text is one unit that no replacement before
  // it in the run holds, so that applying them one after the other is one
  // sweep over the text that puts each of those units' replacement in its
  // place (the first one's, for a unit two find texts share). A section that
  // is in no run has i + 1.
  std::size_t RunEnd(std::size_t i) const;
  // The sections filed under `key`, ascending; section numbers may be out of
  // range in a crafted image and are checked by the caller. `slot`, when
  // given, is set to the key's slot (below key_slots()) where it has one.
  std::span<const std::uint32_t> SectionsKeyedBy(std::uint32_t key,
                                                 std::size_t* slot = nullptr) const;
  std::size_t key_slots() const { return key_slots_.size / 3; }
  // Asks the processor to fetch where the search for `key` begins, for a
  // caller that looks up many keys.
  void PrefetchKey(std::uint32_t key) const {
    if (key_slots_.size != 0) __builtin_prefetch(key_slots_.data + 3 * KeySlot(key, key_bits_));
  }

  // The other readings of `c` when its one-character section is marked
  // doubtful (engine/reading_doubts.h), joined by spaces; else nothing.
  std::optional<std::u16string_view> OtherReadings(char16_t c) const;
  bool has_doubts() const { return doubt_index_.size != 0; }

  // The size and hash of the file the script was compiled from.
  std::uint64_t source_size() const { return source_size_; }
  const ContentHash& source_hash() const { return source_hash_; }
  // The hash of the sections added as it was compiled; {} for none.
  const ContentHash& additions_hash() const { return additions_hash_; }
  // The compiled image.
  std::string_view image() const { return image_; }

 private:
  // A table of the image: `size` entries of T.
  template <typename T>
  struct View {
    const T* data = nullptr;
    std::size_t size = 0;
    T At(std::size_t i) const { return i < size ? data[i] : T{}; }
  };
  // Section `i`'s references: its find text's [first, find_end), its
  // replacement's [find_end, end); false where they are not in the image.
  bool TextRefs(std::size_t i, std::uint32_t* first, std::uint32_t* find_end,
                std::uint32_t* end) const;
  // FindText (`replacement` false) or ReplacementText.
  bool PartText(std::size_t i, bool replacement, std::u16string* text) const;
  // Appends the pieces of references [from, to) to `text`; false where one
  // is not in the image or the text would pass the longest text.
  bool AppendPieces(std::uint32_t from, std::uint32_t to, std::u16string* text) const;
  // Piece `piece`, or false where it is not in the image.
  bool PieceAt(std::uint32_t piece, std::u16string_view* units) const;
  template <typename T>
  static View<T> ViewAt(std::string_view image, std::uint64_t offset, std::uint64_t size) {
    return {reinterpret_cast<const T*>(image.data() + offset), static_cast<std::size_t>(size)};
  }

  std::shared_ptr<const void> owner_;
  std::string_view image_;
  std::size_t sections_ = 0;
  bool incomplete_ = false;
  std::size_t damaged_line_ = 0;
  std::size_t longest_text_ = 0;
  std::uint32_t key_bits_ = 1;
  std::uint32_t max_probe_ = 0;
  std::uint64_t source_size_ = 0;
  ContentHash source_hash_;
  ContentHash additions_hash_;
  View<std::uint32_t> records_;  // two words a section, and two more
  View<std::uint32_t> piece_starts_;
  View<char16_t> piece_units_;
  View<std::uint32_t> refs_;
  View<std::uint32_t> key_slots_;  // three words a slot
  View<std::uint32_t> postings_;
  View<std::uint32_t> marker_lines_;
  View<std::uint32_t> run_ends_;
  View<std::uint32_t> doubt_index_;
  View<char16_t> doubt_units_;
};

}  // namespace glossa

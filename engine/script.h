// A replacement script, split into its sections.
//
// Script format: a line that equals "[Found]" once spaces (U+0020 only) are
// trimmed from both ends opens a section; the three lines after it are the
// find text, an ignored note and the replacement text, taken whole and never
// tested as markers. Every other line is ignored. Lines end at CR LF or at a
// lone CR, where a lone LF is data; a script that holds no CR at all ends its
// lines at LF (see base/text_file.h). A script that ends before the three
// lines of its last section have been read has an unfinished section, which is
// not part of the script: incomplete() tells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_file.h"

namespace glossa {

struct ScriptSection {
  std::u16string_view find;
  std::u16string_view replacement;
};

class Script {
 public:
  Script() = default;
  // The script of a decoded text.
  static Script FromText(std::u16string text);
  // The script of a file's bytes, decoded from GBK (byte-preserving).
  static Script FromBytes(std::string_view bytes);

  std::size_t size() const { return spans_.size(); }
  // Section `i`, 0-based, in file order; the views live as long as the script.
  ScriptSection section(std::size_t i) const;
  bool incomplete() const { return incomplete_; }
  // The line of the file, counted from 1, that holds section `i`'s marker.
  std::size_t MarkerLine(std::size_t i) const;

 private:
  struct Span {
    std::uint32_t find_at, find_size, replacement_at, replacement_size;
  };
  std::u16string text_;
  std::vector<Span> spans_;
  bool incomplete_ = false;
  LineEnds line_ends_ = LineEnds::kCr;
};

}  // namespace glossa

// Text files as the system reads and writes them: GBK bytes, a line ends at
// CR LF or at a lone CR, a lone LF is a character of its line, the last line
// may lack its end, and every line written ends with CR LF. A text that holds
// no CR at all (saved by an editor that ends lines with LF) may be walked with
// LF as its line end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace glossa {

enum class LineEnds {
  kCr,  // CR LF or a lone CR ends a line; a lone LF is data
  kLf,  // LF ends a line
};

// kLf when `text` holds no CR at all, else kCr.
LineEnds LineEndsOf(std::u16string_view text);

// Walks the lines of a decoded text without copying it.
class LineCursor {
 public:
  explicit LineCursor(std::u16string_view text, LineEnds ends = LineEnds::kCr)
      : text_(text), ends_(ends) {}
  // True when no line is left: the text is used up.
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The next line without its end. At the end, an empty line.
  std::u16string_view Next();

 private:
  std::u16string_view text_;
  LineEnds ends_;
  std::size_t pos_ = 0;
};

// Whole file, decoded from GBK (byte-preserving). Errors name the path.
Result<std::u16string> ReadTextFile(const std::filesystem::path& path);

// Each line encoded as GBK and followed by CR LF; the file is replaced whole.
// Fails, writing nothing, when a character has no GBK encoding.
Status WriteTextFile(const std::filesystem::path& path, const std::vector<std::u16string>& lines);

}  // namespace glossa

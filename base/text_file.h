// Text files as the system reads and writes them: GBK bytes, a line ends at
// CR LF or at a lone CR, a lone LF is a character of its line, the last line
// may lack its end, and every line written ends with CR LF.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace glossa {

// Walks the lines of a decoded text without copying it.
class LineCursor {
 public:
  explicit LineCursor(std::u16string_view text) : text_(text) {}
  // True when no line is left: the text is used up.
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The next line without its end. At the end, an empty line.
  std::u16string_view Next();

 private:
  std::u16string_view text_;
  std::size_t pos_ = 0;
};

// Whole file, decoded from GBK (byte-preserving). Errors name the path.
Result<std::u16string> ReadTextFile(const std::filesystem::path& path);

// Each line encoded as GBK and followed by CR LF; the file is replaced whole.
// Fails, writing nothing, when a character has no GBK encoding.
Status WriteTextFile(const std::filesystem::path& path, const std::vector<std::u16string>& lines);

}  // namespace glossa

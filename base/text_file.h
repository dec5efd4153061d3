// Text files as the system reads and writes them: GBK bytes, a line ends at
// CR LF or at a lone CR, a lone LF is a character of its line, the last line
// may lack its end, and every line written ends with CR LF. A text that holds
// no CR at all (saved by an editor that ends lines with LF) may be walked with
// LF as its line end. A data file that a user edits (the replacement script)
// may also be UTF-8 or UTF-16, as a modern editor saves it: DecodeDataText.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "base/user_text.h"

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

// The line, from 1, that holds unit `unit` of `text`, its lines ending as
// LineEndsOf(text) says.
std::size_t LineAt(std::u16string_view text, std::size_t unit);

// The bytes at the start of a data file that decide, when they are plainly
// not UTF-8, that it is GBK without the rest being scanned.
inline constexpr std::size_t kDataTextSample = std::size_t{64} << 10;

// A data file's text and how it was read.
struct DataText {
  std::u16string text;  // without a byte-order mark
  TextEncoding encoding = TextEncoding::kGbk;
  // The line, from 1, of the first byte that is no text in `encoding` (a
  // byte that starts no GBK character, kept as it is; a byte of no UTF-8
  // sequence or a lone surrogate of UTF-16, read as U+FFFD); 0 when none is.
  std::size_t damaged_line = 0;
};

// Whether the first kDataTextSample bytes of `bytes`, up to their last line
// end, are plainly not UTF-8 (and it has no byte-order mark): DecodeDataText
// then reads it as GBK without scanning the rest.
bool BeginsAsNoUtf8(std::string_view bytes);

// The line, from 1, of the first byte of `bytes` read as GBK that starts no
// GBK character, as DecodeDataText reports it for a GBK file; 0 when there
// is none. Decodes a part at a time, never the whole text at once.
std::size_t GbkDamagedLine(std::string_view bytes);

// The text of a data file's `bytes`, never failing: read as a user's text
// file is (base/user_text.h: a byte-order mark, UTF-16 by its NUL bytes,
// UTF-8, mostly UTF-8 with its stray NUL bytes dropped, else GBK), so that a
// file saved as UTF-8 by a modern editor reads as it was written; a file that
// is no text in that sense is GBK, byte-preserving, as the system always read
// its data files. ASCII reads the same in each. A dropped NUL byte counts as
// a damaged one. A file whose first kDataTextSample bytes (up to their last
// line end) are not even mostly UTF-8 is GBK at once, as the shipped scripts
// are, so that a large script is not scanned whole for an encoding it
// plainly does not have.
DataText DecodeDataText(std::string_view bytes);

// Whole file, decoded from GBK (byte-preserving). Errors name the path.
Result<std::u16string> ReadTextFile(const std::filesystem::path& path);

// Each line encoded as GBK and followed by CR LF; the file is replaced whole.
// Fails, writing nothing, when a character has no GBK encoding.
Status WriteTextFile(const std::filesystem::path& path, const std::vector<std::u16string>& lines);

}  // namespace glossa

/*
 * Joins whole-file reading and writing to the GBK codec, and cuts decoded text into lines.
 * LineEndsOf picks the mode that a LineCursor then keeps for its whole walk.
 */
#include "base/text_file.h"

#include "base/file_io.h"
#include "base/gbk_codec.h"
#include "base/unit_search.h"

namespace glossa {

LineEnds LineEndsOf(std::u16string_view text) {
  return FindUnit(text, u'\r', 0) == std::u16string_view::npos ? LineEnds::kLf : LineEnds::kCr;
}

std::u16string_view LineCursor::Next() {
  const std::size_t start = pos_ < text_.size() ? pos_ : text_.size();
  std::size_t i = FindUnit(text_, ends_ == LineEnds::kLf ? u'\n' : u'\r', start);
  if (i == std::u16string_view::npos) i = text_.size();
  std::u16string_view line = text_.substr(start, i - start);
  std::size_t next = i;
  if (next < text_.size()) {  // at the line end: CR LF, a lone CR, or LF
    ++next;
    // In "a\r\nb" the CR is at 1, so the next line starts at 3. Without this step the LF would
    // open the next line as data.
    if (ends_ == LineEnds::kCr && next < text_.size() && text_[next] == u'\n') ++next;
  }
  pos_ = next;
  return line;
}

Result<std::u16string> ReadTextFile(const std::filesystem::path& path) {
  Result<std::string> bytes = ReadFileBytes(path);
  if (!bytes.ok()) return bytes.status();
  return gbk::Decode(bytes.value());
}

Status WriteTextFile(const std::filesystem::path& path, const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) {
    text += line;
    text += u"\r\n";
  }
  // Everything is encoded before the file is touched, so an unencodable character leaves the old
  // file alone.
  Result<std::string> bytes = gbk::Encode(text);
  if (!bytes.ok()) {
    return bytes.status().About(FileRole::kUnnamed, path);
  }
  return WriteFileAtomically(path, bytes.value());
}

}  // namespace glossa

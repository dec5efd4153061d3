#include "engine/text_file.h"

#include "engine/file_io.h"
#include "platform/gbk_codec.h"

namespace glossa {

std::u16string_view LineCursor::Next() {
  const std::size_t start = pos_;
  std::size_t i = start;
  while (i < text_.size() && text_[i] != u'\r') ++i;
  std::u16string_view line = text_.substr(start < text_.size() ? start : text_.size(), i - start);
  if (i < text_.size()) {  // at a CR: CR LF or a lone CR ends the line
    ++i;
    if (i < text_.size() && text_[i] == u'\n') ++i;
  }
  pos_ = i;
  return line;
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  LineCursor cursor(text);
  while (!cursor.AtEnd()) lines.emplace_back(cursor.Next());
  return lines;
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
  Result<std::string> bytes = gbk::Encode(text);
  if (!bytes.ok()) {
    return Status::InvalidData("cannot write " + PathForMessage(path) + ": " +
                               bytes.status().message());
  }
  return WriteFileAtomically(path, bytes.value());
}

}  // namespace glossa

#include "engine/text_file.h"

#include <cstring>

#include "engine/file_io.h"
#include "platform/gbk_codec.h"

namespace glossa {
namespace {

// Position of the first CR at or after `from`, or text.size(). Scans bytes
// with memchr, which the C library vectorises, and checks each hit for a
// whole CR unit (a byte 0D may also be half of another unit).
std::size_t FindCarriageReturn(std::u16string_view text, std::size_t from) {
  const char* const base = reinterpret_cast<const char*>(text.data());
  const std::size_t total = text.size() * sizeof(char16_t);
  std::size_t at = from * sizeof(char16_t);
  while (at < total) {
    const void* hit = std::memchr(base + at, 0x0D, total - at);
    if (hit == nullptr) break;
    const std::size_t byte = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    const std::size_t unit = byte / sizeof(char16_t);
    if (text[unit] == u'\r') return unit;
    at = byte + 1;
  }
  return text.size();
}

}  // namespace

std::u16string_view LineCursor::Next() {
  const std::size_t start = pos_ < text_.size() ? pos_ : text_.size();
  const std::size_t i = FindCarriageReturn(text_, start);
  std::u16string_view line = text_.substr(start, i - start);
  std::size_t next = i;
  if (next < text_.size()) {  // at a CR: CR LF or a lone CR ends the line
    ++next;
    if (next < text_.size() && text_[next] == u'\n') ++next;
  }
  pos_ = next;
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

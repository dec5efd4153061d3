#include "base/text_file.h"

#include <algorithm>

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

std::size_t LineAt(std::u16string_view text, std::size_t unit) {
  const char16_t end = LineEndsOf(text) == LineEnds::kLf ? u'\n' : u'\r';
  const std::u16string_view before = text.substr(0, std::min(unit, text.size()));
  return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), end));
}

namespace {

// The line, from 1, that holds byte `offset` of `bytes`, an ASCII-compatible
// encoding of `text` (UTF-8 or GBK, whose other bytes are never CR or LF).
std::size_t LineOfByte(std::string_view bytes, std::size_t offset, std::u16string_view text) {
  const char end = LineEndsOf(text) == LineEnds::kLf ? '\n' : '\r';
  const std::string_view before = bytes.substr(0, std::min(offset, bytes.size()));
  return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), end));
}

bool HasUtf16Mark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// `bytes` as GBK, every byte kept, with the line of the first that starts no
// GBK character.
DataText GbkDataText(std::string_view bytes) {
  DataText data;
  data.text = gbk::Decode(bytes);
  data.damaged_line = GbkDamagedLine(bytes);
  return data;
}

}  // namespace

bool BeginsAsNoUtf8(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF") || HasUtf16Mark(bytes)) return false;
  std::string_view sample = bytes.substr(0, kDataTextSample);
  if (sample.size() < bytes.size()) {
    if (const std::size_t end = sample.find_last_of("\r\n"); end != std::string_view::npos) {
      sample = sample.substr(0, end + 1);
    }
  }
  return !IsMostlyUtf8(sample);
}

std::size_t GbkDamagedLine(std::string_view bytes) {
  // A part ends after a line end (CR and LF are never part of a GBK
  // character), so that no character is cut between parts.
  constexpr std::size_t kPart = std::size_t{1} << 20;
  const char end = bytes.find('\r') == std::string_view::npos ? '\n' : '\r';
  std::size_t line = 1;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t stop = std::min(bytes.size(), at + kPart);
    if (stop < bytes.size()) {
      const std::size_t last = bytes.substr(at, stop - at).find_last_of("\r\n");
      if (last != std::string_view::npos) stop = at + last + 1;
    }
    const std::string_view part = bytes.substr(at, stop - at);
    const std::u16string text = gbk::Decode(part);
    const auto escaped = std::find_if(text.begin(), text.end(), gbk::IsEscapedByte);
    if (escaped != text.end()) {
      std::size_t offset = 0;
      for (auto c = text.begin(); c != escaped; ++c) {
        offset += static_cast<std::size_t>(gbk::ByteLength(*c));
      }
      return line + static_cast<std::size_t>(std::count(part.begin(), part.begin() + offset, end));
    }
    line += static_cast<std::size_t>(std::count(part.begin(), part.end(), end));
    at = stop;
  }
  return 0;
}

DataText DecodeDataText(std::string_view bytes) {
  if (BeginsAsNoUtf8(bytes)) return GbkDataText(bytes);
  Result<DecodedText> read = DecodeUserText(bytes);
  // No text as a user's file would be (NUL bytes, random bytes): GBK, every
  // byte kept, as the system always read its data files.
  if (!read.ok()) return GbkDataText(bytes);
  DataText data;
  const TextDecoding& how = read->decoding;
  data.text = std::move(read->text);
  data.encoding = how.encoding;
  if (how.bad_bytes == 0 && how.nul_bytes == 0) return data;
  const std::size_t offset = how.bad_bytes == 0 ? how.first_nul_byte
                             : how.nul_bytes == 0
                                 ? how.first_bad_byte
                                 : std::min(how.first_bad_byte, how.first_nul_byte);
  if (how.encoding == TextEncoding::kUtf16Le || how.encoding == TextEncoding::kUtf16Be) {
    const std::size_t mark = HasUtf16Mark(bytes) ? 2 : 0;
    data.damaged_line = LineAt(data.text, (offset - mark) / 2);
  } else {
    data.damaged_line = LineOfByte(bytes, offset, data.text);
  }
  return data;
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

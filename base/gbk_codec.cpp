#include "base/gbk_codec.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace glossa::gbk {
namespace {

#include "gbk_tables.inc"

constexpr char16_t kEscapeBase = 0xDC00;

// Encoding table: for each UTF-16 unit its GBK code (one byte as 0x00XX, two
// bytes as lead << 8 | trail), 0 for none. Built once as the inverse of the
// decoding tables, which only hold round-trip entries.
const std::array<std::uint16_t, 0x10000>& EncodeTable() {
  static const auto* table = [] {
    auto* t = new std::array<std::uint16_t, 0x10000>{};
    for (int b = 0x80; b <= 0xFF; ++b) {
      if (char16_t c = kGbkSingle[b - 0x80]; c != 0) (*t)[c] = static_cast<std::uint16_t>(b);
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        char16_t c = kGbkDouble[(lead - 0x81) * 191 + (trail - 0x40)];
        if (c != 0) (*t)[c] = static_cast<std::uint16_t>(lead << 8 | trail);
      }
    }
    for (int b = 0x80; b <= 0xFF; ++b) (*t)[kEscapeBase + b] = static_cast<std::uint16_t>(b);
    return t;
  }();
  return *table;
}

}  // namespace

std::u16string Decode(std::string_view bytes) {
  // Sized once for the worst case (one character a byte) and cut to length
  // at the end; runs of ASCII take the short path.
  std::u16string out(bytes.size(), u'\0');
  char16_t* dst = out.data();
  const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = src[i];
    if (b < 0x80) {
      *dst++ = b;
      ++i;
      continue;
    }
    if (b >= 0x81 && b <= 0xFE && i + 1 < n) {
      const unsigned char t = src[i + 1];
      if (t >= 0x40 && t <= 0xFE) {
        const char16_t c = kGbkDouble[(b - 0x81) * 191 + (t - 0x40)];
        if (c != 0) {
          *dst++ = c;
          i += 2;
          continue;
        }
      }
    }
    const char16_t single = kGbkSingle[b - 0x80];
    *dst++ = single != 0 ? single : static_cast<char16_t>(kEscapeBase + b);
    ++i;
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

int ByteLength(char16_t c) {
  if (c < 0x80) return 1;
  std::uint16_t code = EncodeTable()[c];
  if (code == 0) return 0;
  return code > 0xFF ? 2 : 1;
}

std::size_t FindUnencodable(std::u16string_view text) {
  const auto& table = EncodeTable();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 0x80 && table[text[i]] == 0) return i;
  }
  return std::u16string_view::npos;
}

Result<std::string> Encode(std::u16string_view text) {
  const auto& table = EncodeTable();
  std::string out(text.size() * 2, '\0');
  char* dst = out.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      *dst++ = static_cast<char>(c);
      continue;
    }
    const std::uint16_t code = table[c];
    if (code == 0) {
      // A surrogate pair is reported as the one character it stands for.
      char32_t character = c;
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
          text[i + 1] <= 0xDFFF) {
        character = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      }
      return Status::Unencodable(character, i);
    }
    if (code > 0xFF) *dst++ = static_cast<char>(code >> 8);
    *dst++ = static_cast<char>(code & 0xFF);
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

}  // namespace glossa::gbk

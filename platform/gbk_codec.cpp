/*
 * Converts between GBK bytes and UTF-16 through fixed tables. Decoding reads the included tables
 * directly, while the three functions that take UTF-16 share one inverse table, built on first
 * use. A byte that decodes to no character becomes a lone low surrogate carrying its value, and
 * encoding turns that unit back into the same single byte. ASCII bypasses the tables in both
 * directions.
 */
#include "platform/gbk_codec.h"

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
  // The table is allocated once and never freed, so it stays usable while other static objects are
  // destroyed. The static's initialisation also keeps concurrent first calls from building it
  // twice.
  static const auto* table = [] {
    auto* t = new std::array<std::uint16_t, 0x10000>{};
    for (int b = 0x80; b <= 0xFF; ++b) {
      if (char16_t c = kGbkSingle[b - 0x80]; c != 0) (*t)[c] = static_cast<std::uint16_t>(b);
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        // Each lead byte owns a row of 191 trails, 0x40 to 0xFE. Lead 0x82 with trail 0x41 is
        // therefore entry 1 * 191 + 1 = 192.
        char16_t c = kGbkDouble[(lead - 0x81) * 191 + (trail - 0x40)];
        if (c != 0) (*t)[c] = static_cast<std::uint16_t>(lead << 8 | trail);
      }
    }
    // Filled last, so U+DC80 to U+DCFF stand for raw bytes whatever the tables held there.
    for (int b = 0x80; b <= 0xFF; ++b) (*t)[kEscapeBase + b] = static_cast<std::uint16_t>(b);
    return t;
  }();
  return *table;
}

}  // namespace

std::u16string Decode(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      continue;
    }
    if (b >= 0x81 && b <= 0xFE && i + 1 < n) {
      const auto t = static_cast<unsigned char>(bytes[i + 1]);
      if (t >= 0x40 && t <= 0xFE) {
        char16_t c = kGbkDouble[(b - 0x81) * 191 + (t - 0x40)];
        if (c != 0) {
          out.push_back(c);
          ++i;
          continue;
        }
      }
    }
    char16_t single = kGbkSingle[b - 0x80];
    // Only this one byte is consumed, so a failed pair resumes at its second byte. For example,
    // 0x81 0x20 has a trail below 0x40, and the 0x20 is then read as an ordinary space.
    out.push_back(single != 0 ? single : static_cast<char16_t>(kEscapeBase + b));
  }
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
    // ASCII is tested first because its table entries are not filled in and would read as 0.
    if (text[i] >= 0x80 && table[text[i]] == 0) return i;
  }
  return std::u16string_view::npos;
}

Result<std::string> Encode(std::u16string_view text) {
  const auto& table = EncodeTable();
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    const std::uint16_t code = table[c];
    if (code == 0) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "character U+%04X at position %zu has no GBK encoding",
                    static_cast<unsigned>(c), i);
      return Status::InvalidData(buf);
    }
    if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
  }
  return out;
}

}  // namespace glossa::gbk

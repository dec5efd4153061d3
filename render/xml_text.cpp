/*
 * Walks a byte string once and appends it in a form XML accepts. AppendXmlEscaped settles ASCII
 * bytes itself and asks XmlSequenceLength about the others, which gives the length of a sequence
 * to copy whole, or 0 for a byte to replace.
 */
#include "render/xml_text.h"

namespace glossa::render {
namespace {

constexpr char kReplacement[] = "\uFFFD";

// The length of the UTF-8 sequence at the start of `s` that XML may hold,
// or 0 when it is no such sequence.
std::size_t XmlSequenceLength(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  // Narrowed for some leads to refuse overlong forms and values past U+10FFFF: E0 9F BF would be
  // U+07FF, which fits in two bytes. `s` must not be empty, as its first byte is read unchecked.
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  // U+FFFE and U+FFFF are no XML characters.
  if (length == 3 && lead == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE) return 0;
  return length;
}

}  // namespace

void AppendXmlEscaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&apos;";
          break;
        default:
          if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
      }
      ++i;
      continue;
    }
    const std::size_t length = XmlSequenceLength(text.substr(i));
    if (length == 0) {
      // Only one byte is passed over, so the text after a broken sequence is kept: E2 82 followed
      // by "A" gives two replacement characters and then the "A".
      out += kReplacement;
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendXmlEscaped(out, text);
  return out;
}

}  // namespace glossa::render

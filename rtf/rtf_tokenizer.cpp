#include "rtf/rtf_tokenizer.h"

#include <cstdint>
#include <limits>

namespace glossa::rtf {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Token Tokenizer::next() {
  const std::size_t n = bytes_.size();
  while (pos_ < n) {
    const char c = bytes_[pos_];
    switch (c) {
      case '{':
        ++pos_;
        return Token{TokenKind::kGroupStart, bytes_.substr(pos_ - 1, 1)};
      case '}':
        ++pos_;
        return Token{TokenKind::kGroupEnd, bytes_.substr(pos_ - 1, 1)};
      case '\\':
        if (pos_ + 1 >= n) {
          pos_ = n;  // a lone backslash at the very end means nothing
          break;
        }
        if (Token t = readControl(); t.kind != TokenKind::kEnd) return t;
        break;  // a malformed escape was dropped; go on with what follows
      case '\r':
      case '\n':
        ++pos_;  // line ends in RTF are layout of the file, not text
        break;
      default: {
        const std::size_t start = pos_;
        while (pos_ < n) {
          const char d = bytes_[pos_];
          if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n') break;
          ++pos_;
        }
        return Token{TokenKind::kText, bytes_.substr(start, pos_ - start)};
      }
    }
  }
  return Token{};
}

Token Tokenizer::readControl() {
  const std::size_t n = bytes_.size();
  const std::size_t start = ++pos_;  // past the backslash
  const char first = bytes_[start];

  if (!isLetter(first)) {
    ++pos_;
    if (first == '\'') {
      if (pos_ + 1 < n) {
        const int hi = hexValue(bytes_[pos_]);
        const int lo = hexValue(bytes_[pos_ + 1]);
        if (hi >= 0 && lo >= 0) {
          pos_ += 2;
          Token t{TokenKind::kHexByte, bytes_.substr(start - 1, 4)};
          t.byte = static_cast<unsigned char>(hi << 4 | lo);
          return t;
        }
      }
      return Token{};  // \' without two hex digits: dropped
    }
    // A backslash before a line end stands for \par.
    if (first == '\r' || first == '\n') {
      if (first == '\r' && pos_ < n && bytes_[pos_] == '\n') ++pos_;
      return Token{TokenKind::kControlWord, "par"};
    }
    return Token{TokenKind::kControlSymbol, bytes_.substr(start, 1)};
  }

  while (pos_ < n && isLetter(bytes_[pos_])) ++pos_;
  Token t{TokenKind::kControlWord, bytes_.substr(start, pos_ - start)};

  bool negative = false;
  if (pos_ + 1 < n && bytes_[pos_] == '-' && isDigit(bytes_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  if (pos_ < n && isDigit(bytes_[pos_])) {
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    while (pos_ < n && isDigit(bytes_[pos_])) {
      value = value * 10 + (bytes_[pos_] - '0');
      if (value > kLimit) value = kLimit;  // clamp, but keep consuming the digits
      ++pos_;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) {
      value = std::numeric_limits<std::int32_t>::max();
    }
    t.hasParam = true;
    t.param = static_cast<std::int32_t>(value);
  }
  if (pos_ < n && bytes_[pos_] == ' ') ++pos_;  // the delimiting space belongs to the word

  if (t.text == "bin") {
    // The data follows at once; its bytes are never read as RTF.
    const std::size_t count =
        t.hasParam && t.param > 0 ? static_cast<std::size_t>(t.param) : std::size_t{0};
    const std::size_t take = count < n - pos_ ? count : n - pos_;
    Token data{TokenKind::kBinary, bytes_.substr(pos_, take)};
    pos_ += take;
    return data;
  }
  return t;
}

}  // namespace glossa::rtf

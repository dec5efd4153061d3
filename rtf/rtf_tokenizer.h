// Splits RTF bytes into tokens: group braces, control words with their
// optional signed parameter, control symbols, \'hh bytes, \bin data and runs
// of plain text bytes. Plain C++; knows nothing of what the words mean, except
// \bin, whose data must be taken raw so that braces in it do not count.
//
// Every call to next() consumes at least one byte until the input is used up,
// so a loop over the tokens always ends. Malformed input never fails: a
// backslash at the end is dropped, a \' without two hex digits is dropped, a
// parameter too large for 32 bits is clamped, \bin with a count past the end
// takes what is left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace glossa::rtf {

enum class TokenKind {
  kEnd,            // no more input
  kGroupStart,     // {
  kGroupEnd,       // }
  kControlWord,    // \word or \wordN; `text` is the word, `param` the number
  kControlSymbol,  // \x for a character x that is not a letter; `text` is x
  kHexByte,        // \'hh; `byte` is its value
  kBinary,         // the data of \binN; `text` is the data
  kText,           // plain bytes up to the next \ { } or line end
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string_view text;
  bool hasParam = false;
  std::int32_t param = 0;
  unsigned char byte = 0;
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view bytes) : bytes_(bytes) {}

  Token next();

  // Bytes consumed so far.
  std::size_t position() const { return pos_; }

 private:
  // Reads the escape at pos_ (a backslash with at least one byte after it);
  // a token of kind kEnd means the escape was malformed and dropped.
  Token readControl();

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace glossa::rtf

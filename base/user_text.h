// Text files a user opens or hands to the command line, decoded with a
// report of how: the encoding used, whether it was detected or asked for, and
// where the bytes are that are no text in it.
//
// Detection, when the caller names no encoding, in this order:
//  1. A UTF-16 byte-order mark decides: FF FE UTF-16 little-endian (what
//     Windows Notepad calls "Unicode"), FE FF UTF-16 big-endian.
//  2. A file with NUL bytes is, in this order:
//     - UTF-8 with stray NUL bytes, when they are no more than one in
//       kStrayNulRatio bytes and what is left without them is UTF-8 (or
//       mostly UTF-8, as in 4, or begins with the UTF-8 mark): the NUL bytes
//       are dropped, and said so, with where the first was;
//     - UTF-16 without a mark when the whole file reads as UTF-16: an even
//       number of bytes, no unit U+0000, and more than half its units text
//       (ASCII, Latin, Greek, Cyrillic, punctuation, kana, CJK, surrogate
//       pairs) in the byte order in which more of them are, or, where both
//       orders read alike, in the order the NUL bytes show when they stand
//       at one parity only (at odd offsets little-endian, as ASCII puts
//       them; at even offsets big-endian). One NUL byte is no such pattern by
//       itself: a UTF-8 text with a stray NUL is not read as UTF-16;
//     - otherwise no text (kNotText): images, archives, programs, documents
//       of word processors.
//  3. The UTF-8 byte-order mark EF BB BF makes UTF-8.
//  4. Valid UTF-8 is UTF-8 (a file of ASCII alone too: it reads the same).
//     "Mostly UTF-8": no more than one damaged stretch (invalid bytes in a
//     row) for every kMostlyUtf8Ratio valid multi-byte UTF-8 sequences (a
//     UTF-8 file with a damaged byte; GBK text has about one damaged stretch
//     for each sequence that happens to be valid UTF-8). Read as UTF-8, the
//     bad bytes replaced by U+FFFD, and said so: never a whole file switched
//     to GBK.
//  5. Otherwise GBK, the encoding of files from Chinese Windows. When more
//     than one byte, and more than one in kNotTextRatio of its non-ASCII
//     bytes, start no GBK character, the file is no text (random bytes,
//     compressed data).
// A named encoding is used as it is, bad bytes and all, with a UTF-16
// byte-order mark still read as one; only NUL bytes make it fail.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"

namespace glossa {

// The most bytes of a user's text file read (the run takes 4700 characters).
inline constexpr std::size_t kMaxUserTextBytes = std::size_t{64} << 20;

inline constexpr std::size_t kMostlyUtf8Ratio = 4;
inline constexpr std::size_t kNotTextRatio = 16;
inline constexpr std::size_t kStrayNulRatio = 16;

enum class TextEncoding { kUtf8, kUtf16Le, kUtf16Be, kGbk };

// What the caller asks for: detection, or one encoding (UTF-16 of either
// byte order, told by the mark or the NUL bytes, little-endian otherwise).
enum class EncodingChoice { kDetect, kUtf8, kUtf16, kGbk };

// How a text was decoded.
struct TextDecoding {
  TextEncoding encoding = TextEncoding::kUtf8;
  bool forced = false;  // the caller named the encoding; otherwise it was detected
  // Bytes that are no text in `encoding`: replaced by U+FFFD in UTF-8 and
  // UTF-16 (an odd last byte of UTF-16 is dropped), kept as raw bytes in GBK
  // (see gbk_codec.h). Each counts once.
  std::size_t bad_bytes = 0;
  std::size_t first_bad_byte = 0;  // the offset of the first of them in the file
  // Stray NUL bytes dropped from a detected UTF-8 text, and the offset of the
  // first of them in the file.
  std::size_t nul_bytes = 0;
  std::size_t first_nul_byte = 0;
};

struct DecodedText {
  std::u16string text;  // without a byte-order mark
  TextDecoding decoding;
};

// The text of a file's `bytes` (above). Fails with kNotText, count() the
// offset of the byte that shows it, for a file that is no text.
Result<DecodedText> DecodeUserText(std::string_view bytes,
                                   EncodingChoice choice = EncodingChoice::kDetect);

// Whether `bytes` read as UTF-8 are UTF-8, or mostly UTF-8 as rule 4 says.
bool IsMostlyUtf8(std::string_view bytes);

// "gbk", "utf-8" or "utf8", "utf-16" or "utf16", in any letter case.
std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name);

// "UTF-8", "UTF-16LE", "UTF-16BE", "GBK".
const char* EncodingName(TextEncoding encoding);

// UTF-8 for showing a text: a lone surrogate (a kept raw byte, a cut pair)
// becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace glossa

// Text files a user opens or hands to the command line, decoded with a
// report of how: the encoding used, whether it was detected or asked for, and
// where the bytes are that are no text in it.
//
// Detection, when the caller names no encoding, in this order:
//  1. A byte-order mark decides: EF BB BF UTF-8, FF FE UTF-16 little-endian
//     (what Windows Notepad calls "Unicode"), FE FF UTF-16 big-endian.
//  2. NUL bytes at odd offsets only, or at even offsets only, in an even
//     number of bytes make UTF-16 without a mark, little- or big-endian.
//     NUL bytes at both (ASCII beside characters such as 一, U+4E00) make it
//     too when no unit is U+0000 and more than half the units are text
//     (ASCII, Latin, punctuation, CJK) in one byte order and fewer in the
//     other: that order.
//  3. Any other NUL byte makes the file no text (kNotText): images, archives,
//     programs, documents of word processors.
//  4. Valid UTF-8 is UTF-8 (a file of ASCII alone too: it reads the same).
//  5. "Mostly UTF-8": no more than one damaged stretch (invalid bytes in a
//     row) for every kMostlyUtf8Ratio valid multi-byte UTF-8 sequences (a
//     UTF-8 file with a damaged byte; GBK text has about one damaged stretch
//     for each sequence that happens to be valid UTF-8). Read as UTF-8, the
//     bad bytes replaced by U+FFFD, and said so: never a whole file switched
//     to GBK.
//  6. Otherwise GBK, the encoding of files from Chinese Windows. When more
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
};

struct DecodedText {
  std::u16string text;  // without a byte-order mark
  TextDecoding decoding;
};

// The text of a file's `bytes` (above). Fails with kNotText, count() the
// offset of the byte that shows it, for a file that is no text.
Result<DecodedText> DecodeUserText(std::string_view bytes,
                                   EncodingChoice choice = EncodingChoice::kDetect);

// "gbk", "utf-8" or "utf8", "utf-16" or "utf16", in any letter case.
std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name);

// "UTF-8", "UTF-16LE", "UTF-16BE", "GBK".
const char* EncodingName(TextEncoding encoding);

// UTF-8 for showing a text: a lone surrogate (a kept raw byte, a cut pair)
// becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace glossa

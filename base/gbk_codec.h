// GBK (code page 936) conversion that loses no byte.
//
// Decode never fails: a byte below 0x80 is that character, a lead byte with a
// valid trail byte is the GBK character, and any byte that starts no GBK
// character becomes the lone surrogate U+DC00 + byte, which GBK itself never
// yields. Encode maps those back, so Encode(Decode(b)) == b for every byte
// string b. U+0000 and U+0006 are ordinary one-byte characters.
//
// The mapping is ICU's windows-936-2000 table, compiled in at build time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/status.h"

namespace glossa::gbk {

// Bytes to UTF-16 text. Total and deterministic.
std::u16string Decode(std::string_view bytes);

// UTF-16 text to bytes. Fails on the first character GBK cannot encode (a
// character outside GBK, a lone surrogate other than an escaped byte); the
// message names the character and its position. Nothing is ever replaced by "?".
Result<std::string> Encode(std::u16string_view text);

// Bytes `c` takes in GBK: 1 or 2, or 0 when it cannot be encoded.
int ByteLength(char16_t c);

// Position of the first character of `text` that cannot be encoded, or npos.
std::size_t FindUnencodable(std::u16string_view text);

// True for U+DC80..U+DCFF, the characters that stand for a kept raw byte.
inline bool IsEscapedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

}  // namespace glossa::gbk

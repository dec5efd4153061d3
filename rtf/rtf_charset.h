// The code pages an RTF document's text bytes are written in, and their
// decoding to UTF-16.
//
// 936 is GBK, decoded through the byte-preserving GBK codec, and 1252
// (Windows Western) through a table of its own; other Windows code pages go
// through Qt's converters (ICU). A code page no converter knows is read as
// 1252, which keeps ASCII right and turns each other byte into one character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glossa::rtf {

constexpr int kCodePageGbk = 936;
constexpr int kCodePageWestern = 1252;

// The code page of a font's \fcharset value, or 0 for "the document's code
// page" (charset 1, DEFAULT_CHARSET, and values this reader does not know).
int codePageOfCharset(std::int32_t charset);

// Decodes `bytes` written in `code_page`. Total: every byte string decodes.
std::u16string decodeBytes(std::string_view bytes, int codePage);

}  // namespace glossa::rtf

// Text files a user opens or hands to the command line: UTF-16 when they start
// with a UTF-16 byte-order mark (what Windows Notepad calls "Unicode"), UTF-8
// when they start with a UTF-8 byte-order mark or are valid UTF-8 with at
// least one non-ASCII byte (what text files on Linux are), GBK otherwise (what
// the template, the script and files from Windows are).
#pragma once

#include <string>
#include <string_view>

namespace glossa {

enum class TextEncoding { kUtf8, kUtf16Le, kUtf16Be, kGbk };

TextEncoding DetectTextEncoding(std::string_view bytes);

// The text of `bytes` in the detected encoding, without a byte-order mark.
// GBK decoding keeps every byte (see gbk_codec.h); invalid UTF-8 is never
// chosen, so decoding never fails.
std::u16string DecodeUserText(std::string_view bytes);

// UTF-8 for showing a text: a lone surrogate (a kept raw byte, a cut pair)
// becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace glossa

// The decoding of users' text files on any bytes, detected and in each named
// encoding: it either refuses the file as no text, at a byte that is there,
// or gives a text without NUL characters whose bad bytes lie in the file;
// GBK keeps every byte, and UTF-8 without bad bytes is the bytes themselves
// but for the stray NUL bytes it names.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/gbk_codec.h"
#include "base/user_text.h"

namespace {

using glossa::EncodingChoice;
using glossa::TextEncoding;

void Check(std::string_view bytes, EncodingChoice choice) {
  glossa::Result<glossa::DecodedText> decoded = glossa::DecodeUserText(bytes, choice);
  if (!decoded.ok()) {
    const glossa::Status status = decoded.status();
    if (status.code() != glossa::ErrorCode::kNotText || status.count() >= bytes.size()) {
      std::abort();
    }
    return;
  }
  const glossa::TextDecoding& how = decoded->decoding;
  const std::u16string& text = decoded->text;
  if (text.find(u'\0') != std::u16string::npos) std::abort();
  if (how.forced != (choice != EncodingChoice::kDetect)) std::abort();
  if (how.bad_bytes > bytes.size()) std::abort();
  if (how.bad_bytes > 0 && how.first_bad_byte >= bytes.size()) std::abort();
  if (how.encoding == TextEncoding::kGbk) {
    glossa::Result<std::string> back = glossa::gbk::Encode(text);
    if (!back.ok() || back.value() != bytes) std::abort();
  }
  if (how.nul_bytes > 0 &&
      (how.encoding != TextEncoding::kUtf8 || how.forced || how.first_nul_byte >= bytes.size() ||
       bytes[how.first_nul_byte] != '\0' ||
       how.nul_bytes * glossa::kStrayNulRatio > bytes.size())) {
    std::abort();
  }
  if (how.encoding == TextEncoding::kUtf8 && how.bad_bytes == 0) {
    std::string body(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes);
    std::erase(body, '\0');
    if (glossa::ToUtf8(text) != body) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (EncodingChoice choice : {EncodingChoice::kDetect, EncodingChoice::kUtf8,
                                EncodingChoice::kUtf16, EncodingChoice::kGbk}) {
    Check(bytes, choice);
  }
  return 0;
}

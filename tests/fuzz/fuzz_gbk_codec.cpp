// Any bytes decode and encode back to themselves; any UTF-16 text either
// encodes, with each character taking the bytes ByteLength says, or is
// refused at the first character FindUnencodable names.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/gbk_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glossa;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Result<std::string> back = gbk::Encode(gbk::Decode(bytes));
  if (!back.ok() || back.value() != bytes) std::abort();

  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  }
  Result<std::string> encoded = gbk::Encode(text);
  const std::size_t bad = gbk::FindUnencodable(text);
  if (encoded.ok() != (bad == std::u16string::npos)) std::abort();
  if (encoded.ok()) {
    std::size_t total = 0;
    for (char16_t c : text) total += static_cast<std::size_t>(gbk::ByteLength(c));
    if (total != encoded.value().size()) std::abort();
    Result<std::string> again = gbk::Encode(gbk::Decode(encoded.value()));
    if (!again.ok() || again.value() != encoded.value()) std::abort();
  } else if (gbk::ByteLength(text[bad]) != 0) {
    std::abort();
  }
  return 0;
}

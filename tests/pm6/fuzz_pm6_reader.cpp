// Fuzz target: the document reader must reject or list any bytes without a
// crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pm6/cell_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glossa::pm6::InspectDocument(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

// Search for one UTF-16 unit, eight units at a time where the processor
// allows. The script reader looks for line ends with it and the replacement
// pass for anchor units; both scan long texts.
#pragma once

#include <cstddef>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glossa {

// Position of the first `unit` at or after `from`, or std::u16string_view::npos.
inline std::size_t FindUnit(std::u16string_view text, char16_t unit, std::size_t from) {
  const char16_t* data = text.data();
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i needle = _mm_set1_epi16(static_cast<short>(unit));
  for (; i + 8 <= n; i += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, needle));
    if (mask != 0)
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; i < n; ++i) {
    if (data[i] == unit) return i;
  }
  return std::u16string_view::npos;
}

}  // namespace glossa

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
  // Sixteen units a step while they last, with one test for both halves.
  for (; i + 16 <= n; i += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 8));
    const __m128i hits =
        _mm_packs_epi16(_mm_cmpeq_epi16(low, needle), _mm_cmpeq_epi16(high, needle));
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
  if (i + 8 <= n) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, needle));
    if (mask != 0)
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    i += 8;
  }
  // The last few units: the eight that end the text, less those already
  // looked at or before `from`.
  if (i < n && n >= 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + n - 8));
    const unsigned seen = static_cast<unsigned>(i - (n - 8));  // units of the block before i
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, needle))) &
                          (0xFFFFu << (2 * seen));
    if (mask != 0) return n - 8 + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
    return std::u16string_view::npos;
  }
#endif
  for (; i < n; ++i) {
    if (data[i] == unit) return i;
  }
  return std::u16string_view::npos;
}

}  // namespace glossa

// Template documents made by the tests: the fixed layout of the splice with
// character cells at the starts of the 64-byte rows of the first filled range
// and pinyin cells at the starts of the 64-byte blocks of the second, and
// arbitrary bytes (zero bytes, 06, CR, LF, bytes of 80 and above) everywhere
// else, so that every byte that is not a cell has to come through unchanged.
#pragma once

#include <cstddef>
#include <string>

namespace glossa::testing {

inline constexpr std::size_t kCharacterCellsStart = 29760;
inline constexpr std::size_t kPinyinCellsStart = 34880;
inline constexpr std::size_t kCellStride = 64;

std::string MakeTemplateBytes(std::size_t length, std::size_t character_cells,
                              std::size_t pinyin_cells, unsigned seed = 1);

}  // namespace glossa::testing

#include "tests/engine/test_template.h"

#include <random>

namespace glossa::testing {

std::string MakeTemplateBytes(std::size_t length, std::size_t character_cells,
                              std::size_t pinyin_cells, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(length, '\0');
  for (char& b : bytes) b = static_cast<char>(rng() & 0xFF);
  // Inside the filled ranges the bytes between cells stay below 80 so that no
  // lead byte can join a cell's first byte into another character; a cell
  // lies where its bytes start a character of their own.
  for (std::size_t i = 29760; i < 185232 && i < length; ++i) {
    if (i >= 34460 && i < 34880) continue;
    bytes[i] = static_cast<char>(rng() % 0x60 + 0x10);
  }
  bytes[29759] = '\0';
  bytes[34879] = '\0';
  for (std::size_t k = 0; k < character_cells; ++k) {
    bytes.replace(kCharacterCellsStart + kCellStride * k, 2, "\xe0\xed");
  }
  for (std::size_t k = 0; k < pinyin_cells; ++k) {
    bytes.replace(kPinyinCellsStart + kCellStride * k, 8, std::string("\x06\x00rubeta", 8));
  }
  return bytes;
}

}  // namespace glossa::testing

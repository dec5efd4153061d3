/*
 * Makes template documents for the tests and reads their cells back. Both makers fill a string
 * with seeded random bytes and then overwrite placeholders in place, so equal arguments give equal
 * documents. They differ in where character cells go: on fixed 64-byte rows, or at the layout's
 * own offsets. The result can then be wrapped as a compound file.
 */
#include "tests/support/test_template.h"

#include <random>

#include "pm6/compound_file.h"

namespace glossa::testing {

namespace {

// Arbitrary bytes, below 80 inside the filled ranges, with a zero byte before
// each range so that nothing before it can pair with its first byte.
std::string Filler(std::size_t length, unsigned seed, const TemplateLayout& layout) {
  std::mt19937 rng(seed);
  std::string bytes(length, '\0');
  for (char& b : bytes) b = static_cast<char>(rng() & 0xFF);
  for (const ByteRange& range : layout.filled_ranges) {
    for (std::size_t i = range.first; i < range.end && i < length; ++i) {
      // Yields 10 to 6F hex: a remainder of 5F gives 6F. Filler inside a range is thus never zero,
      // which would read as blank, and never a byte of 80 or above.
      bytes[i] = static_cast<char>(rng() % 0x60 + 0x10);
    }
    // Nothing before a range can pair with its first byte.
    if (range.first > 0 && range.first <= length) bytes[range.first - 1] = '\0';
  }
  return bytes;
}

}  // namespace

std::string MakeTemplateBytes(std::size_t length, std::size_t character_cells,
                              std::size_t pinyin_cells, unsigned seed,
                              const TemplateLayout& layout) {
  std::string bytes = Filler(length, seed, layout);
  constexpr std::size_t kRow = 64;
  // Needs a layout with at least one filled range.
  const std::size_t first_row = layout.filled_ranges.front().first;
  for (std::size_t k = 0; k < character_cells; ++k) {
    // Cell 2 starts 128 bytes after the first row. Replacing as many bytes as are inserted keeps
    // later offsets in place; a start past the end of the string throws.
    bytes.replace(first_row + kRow * k, layout.character_placeholder.size(),
                  layout.character_placeholder);
  }
  for (std::size_t k = 0; k < pinyin_cells; ++k) {
    bytes.replace(layout.pinyin_cells[k], layout.pinyin_placeholder.size(),
                  layout.pinyin_placeholder);
  }
  return bytes;
}

std::string MakeLaidOutTemplateBytes(std::size_t length, std::size_t cells, unsigned seed,
                                     const TemplateLayout& layout) {
  std::string bytes = Filler(length, seed, layout);
  // The layout must list at least `cells` offsets of each kind.
  for (std::size_t k = 0; k < cells; ++k) {
    bytes.replace(layout.character_cells[k], layout.character_placeholder.size(),
                  layout.character_placeholder);
    bytes.replace(layout.pinyin_cells[k], layout.pinyin_placeholder.size(),
                  layout.pinyin_placeholder);
  }
  return bytes;
}

std::string AsPageMakerFile(const std::string& template_bytes) {
  // Throws when the template is shorter than the header. Byte 600 becomes byte 88 of the stream,
  // and lands at 600 again behind the 512-byte header.
  const std::string stream = template_bytes.substr(pm6::kCompoundHeaderSize);
  return pm6::WriteCompoundFile("PageMaker", stream).value();
}

std::string ShownCells(const std::string& document, const TemplateLayout& layout) {
  std::string shown;
  for (std::size_t offset : layout.character_cells) {
    const std::string cell = document.substr(offset, 2);
    // The blank is built with an explicit length, because a literal of two zero bytes would
    // convert to an empty string.
    shown += cell == std::string(2, '\0') ? std::string("_") : cell;
  }
  return shown;
}

}  // namespace glossa::testing

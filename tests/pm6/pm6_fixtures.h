// Documents the tests share: the template as the generator builds it, and the
// template filled through the engine's own fill and splice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pm6/cell_geometry.h"

namespace glossa::pm6_test {

// The generator's template bytes (built once).
const std::string& TemplateBytes();

// The document the engine makes of `marked_up` text: the template text
// filled and spliced into the template's bytes.
std::string FilledDocument(std::u16string_view marked_up);

// Marked-up text for pairs of character and pinyin.
std::u16string MarkUp(std::u16string_view characters, const std::vector<std::string>& pinyin);

// The cells of a document file with the shipped layout; a failure to read or
// lay them out fails the test and gives none.
std::vector<pm6::Cell> CellsOf(const std::string& file);

}  // namespace glossa::pm6_test

// Documents the tests share: the template as the generator builds it, and the
// template filled through the engine's own fill and splice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glossa::pm6_test {

// The generator's template bytes (built once).
const std::string& TemplateBytes();

// The document the engine makes of `marked_up` text: the template text
// filled, written as a text image and spliced into the template's bytes.
std::string FilledDocument(std::u16string_view marked_up);

// Marked-up text for pairs of character and pinyin.
std::u16string MarkUp(std::u16string_view characters, const std::vector<std::string>& pinyin);

}  // namespace glossa::pm6_test

// Documents made as a run makes them: the shipped script and a shipped
// template (data/), through the engine, for the exports' tests in real
// readers and their benchmark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace glossa::render_test {

inline constexpr char kStandardTemplate[] = "RUBETA.PRO";
inline constexpr char kLargePrintTemplate[] = "RUBETA-LARGE.PRO";

// data/sample.txt, decoded.
Result<std::u16string> SampleText();

// A text of at least `characters` Han characters: the sample's poems over
// and over, each line also run on into one long line, so that the rows are
// short and full, with empty lines and punctuation at their edges.
Result<std::u16string> LongText(std::size_t characters);

// The documents AnnotateDocuments makes of `text` with data/RUBETA.DAT and
// data/`template_file`, its line breaks starting rows; the compiled script
// and the template's index kept in the cache folder.
Result<std::vector<std::string>> ShippedDocuments(std::u16string_view text,
                                                  std::string_view template_file);

}  // namespace glossa::render_test

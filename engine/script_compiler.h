// Compiles a replacement script's decoded text into the image the pass reads
// (engine/script_format.h): the sections parsed as engine/script.h says, their
// texts cut into shared pieces, each filed under its key
// (engine/section_keys.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content_hash.h"

namespace glossa {

// The image of the script `text`, of fewer than 2^31 units. `source_size` and `source_hash` name
// the file it was decoded from (0 and {} for a text from no file), `damaged_line` the line of its
// first damaged byte (0: none). Takes time linear in the text, and about twice the text's size in
// memory while it works.
std::string CompileScript(std::u16string_view text, std::uint64_t source_size,
                          const ContentHash& source_hash, std::size_t damaged_line);

}  // namespace glossa

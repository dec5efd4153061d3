// The title of a text's exports (the PDF's title, the HTML's <title>): the
// text's first line, or its file name. Every front end names its exports
// through this one rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace glossa::render {

// The most characters of a title taken from the text.
inline constexpr std::size_t kTitleCharacters = 30;

// The first line of `text` that has more than spaces, trimmed; where it is
// longer than kTitleCharacters, cut after the last punctuation mark within
// them (a sentence, a clause), else at kTitleCharacters with "…" after it.
// Without such a line, `file_name` (UTF-8, its folder and extension left
// off: "静夜思" for "poems/静夜思.txt"); without that either, "PMOUTPUT".
// The result is UTF-8.
std::string ExportTitle(std::u16string_view text, std::string_view file_name);

}  // namespace glossa::render

// Document assembly: the filled template text goes to a text image file, and
// the document is spliced from the template's own bytes and two fixed byte
// ranges of the text image, at the same offsets.
//
//   range  offsets            source
//   1      0 .. 29759         template
//   2      29760 .. 34459     text image
//   3      34460 .. 34879     template
//   4      34880 .. 185231    text image
//   5      185232 .. L-1      template (L = template length)
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"

namespace glossa {

struct SpliceRange {
  enum class Source { kTemplate, kTextImage };
  std::size_t first;  // first offset
  std::size_t end;    // one past the last offset
  Source source;
};

// Ranges 1 to 4; range 5 runs from kSpliceEnd to the template's end.
inline constexpr std::array<SpliceRange, 4> kSpliceRanges{{
    {0, 29760, SpliceRange::Source::kTemplate},
    {29760, 34460, SpliceRange::Source::kTextImage},
    {34460, 34880, SpliceRange::Source::kTemplate},
    {34880, 185232, SpliceRange::Source::kTextImage},
}};
inline constexpr std::size_t kSpliceEnd = 185232;

// Writes `text` as GBK followed by CR LF to `path`, replacing the file whole.
// Fails, writing nothing, when a character has no GBK encoding.
Status WriteTextImage(std::u16string_view text, const std::filesystem::path& path);

// The document from the bytes of a text image and of a template: as long as
// the template, ranges 2 and 4 from the image, the rest from the template.
// Fails when either is shorter than kSpliceEnd bytes.
Result<std::string> SpliceDocumentBytes(std::string_view image_bytes,
                                        std::string_view template_bytes);

// Reads the text image and the template files and splices them. Fails, naming
// the file, when one is missing, unreadable or too short.
Result<std::string> SpliceDocument(const std::filesystem::path& image_path,
                                   const std::filesystem::path& template_path);

// Writes the document to `path` as given (no extension added), replacing any
// existing file whole and atomically.
Status WriteDocument(std::string_view document_bytes, const std::filesystem::path& path);

}  // namespace glossa

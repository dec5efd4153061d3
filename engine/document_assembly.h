// Document assembly: the document is the template's own bytes with each of the
// layout's filled ranges taken from the filled template text, at the same
// offsets; every byte before, between and after the ranges is the template's.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/template_layout.h"

namespace glossa {

// The document from the bytes of the filled text (`image_bytes`, the filled
// template text encoded as GBK) and of the template: as long as the template,
// the filled ranges from the image, the rest from the template. Fails with
// kTooShort when either is shorter than the layout's MinimumTemplateSize().
Result<std::string> SpliceDocument(const TemplateLayout& layout, std::string_view image_bytes,
                                   std::string_view template_bytes);

// Writes the document to `path` as given (no extension added), replacing any
// existing file whole and atomically. An empty document (there is none yet)
// is refused (kInvalidData) and writes nothing.
Status WriteDocument(std::string_view document_bytes, const std::filesystem::path& path);

}  // namespace glossa

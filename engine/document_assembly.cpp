#include "engine/document_assembly.h"

#include "base/file_io.h"

namespace glossa {

Result<std::string> SpliceDocument(const TemplateLayout& layout, std::string_view image_bytes,
                                   std::string_view template_bytes) {
  const std::size_t needed = layout.MinimumTemplateSize();
  if (template_bytes.size() < needed) {
    return Status::TooShort(template_bytes.size(), needed).As(FileRole::kTemplate);
  }
  if (image_bytes.size() < needed) return Status::TooShort(image_bytes.size(), needed);
  std::string document(template_bytes);
  for (const ByteRange& range : layout.filled_ranges) {
    document.replace(range.first, range.size(), image_bytes.substr(range.first, range.size()));
  }
  return document;
}

Status WriteDocument(std::string_view document_bytes, const std::filesystem::path& path) {
  // An empty document is what there is before the first run; writing it would
  // only replace a file with nothing.
  if (document_bytes.empty()) {
    return Status::InvalidData("there is no document yet: annotate a text first");
  }
  return WriteFileAtomically(path, document_bytes).As(FileRole::kDocument);
}

}  // namespace glossa

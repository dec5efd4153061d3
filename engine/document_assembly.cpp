/*
 * Keeps a run's documents as one shared template plus each document's filled bytes, and rebuilds a
 * whole document on request. Add and Document must walk the ranges in the same order, since the
 * stored bytes carry no offsets.
 */
#include "engine/document_assembly.h"

#include "base/file_io.h"

namespace glossa {

DocumentSeries::DocumentSeries(std::string_view template_bytes, const TemplateLayout& layout)
    : template_(std::make_shared<const std::string>(template_bytes)),
      ranges_(layout.filled_ranges) {}

void DocumentSeries::Add(std::string_view filled, std::size_t placed) {
  std::string fill;
  for (const ByteRange& range : ranges_) fill.append(filled.substr(range.first, range.size()));
  fills_.push_back(std::move(fill));
  placed_.push_back(placed);
}

std::string DocumentSeries::Document(std::size_t i) const {
  std::string document = *template_;
  std::size_t from = 0;
  for (const ByteRange& range : ranges_) {
    // Each replacement has the length of what it replaces, so later offsets stay valid. With
    // ranges of 10 and 6 bytes, the second is read from 10.
    document.replace(range.first, range.size(), fills_[i], from, range.size());
    from += range.size();
  }
  return document;
}

std::filesystem::path SeriesDocumentPath(const std::filesystem::path& first, std::size_t i) {
  if (i == 0) return first;
  std::filesystem::path name = first.stem();
  // `i` counts from 0, so the second document, `i` 1, gets "-2".
  name += "-" + std::to_string(i + 1);
  name += first.extension();
  return first.parent_path() / name;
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

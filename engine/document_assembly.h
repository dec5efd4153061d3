// Documents: the series of one run, their names, and writing them. Each
// document is the template's own bytes with the layout's filled ranges taken
// from its fill (FillTemplate), at the same offsets; every byte before,
// between and after the ranges is the template's.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "engine/template_layout.h"

namespace glossa {

// The documents of one run, which share one template: each is the template's
// bytes with the filled ranges taken from its own fill. Only the
// filled ranges are kept for each (about 155 KB where the template is 2.4
// MB), so that a long text's many documents take little memory.
class DocumentSeries {
 public:
  DocumentSeries() = default;
  // A series of no documents yet over the template `template_bytes` (at
  // least layout.MinimumTemplateSize() bytes) and `layout`'s filled ranges.
  DocumentSeries(std::string_view template_bytes, const TemplateLayout& layout);

  // Adds the document whose filled ranges `filled` holds at their offsets (a
  // fill's document, at least as long as the ranges reach), with `placed`
  // characters.
  void Add(std::string_view filled, std::size_t placed);

  std::size_t size() const { return fills_.size(); }
  bool empty() const { return fills_.empty(); }
  // Document `i` (< size()), as long as the template.
  std::string Document(std::size_t i) const;
  // The characters placed in document `i`.
  std::size_t placed(std::size_t i) const { return placed_[i]; }

 private:
  std::shared_ptr<const std::string> template_;
  std::vector<ByteRange> ranges_;
  std::vector<std::string> fills_;  // each the filled ranges' bytes, one after the other
  std::vector<std::size_t> placed_;
};

// The name of document `i` of a series whose first is `first`: `first`
// itself, then the same name with "-2", "-3", ... before its extension
// ("poem.pm6", "poem-2.pm6"; "out", "out-2").
std::filesystem::path SeriesDocumentPath(const std::filesystem::path& first, std::size_t i);

// Writes the document to `path` as given (no extension added), replacing any
// existing file whole and atomically. An empty document (there is none yet)
// is refused (kInvalidData) and writes nothing.
Status WriteDocument(std::string_view document_bytes, const std::filesystem::path& path);

}  // namespace glossa

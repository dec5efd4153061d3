// Documents: the series of one run, their names, and writing them. Each
// document is the template's own bytes with the layout's filled ranges taken
// from its fill (FillTemplate), at the same offsets; every byte before,
// between and after the ranges is the template's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "engine/template_layout.h"

namespace glossa {

// The documents of one run, which share one template: each is the template's
// bytes with the filled ranges taken from its own fill. Of each document only
// the stretches of its filled ranges where it differs from the template are
// kept (about 15 KB a document of the shipped template, whose filled ranges
// are 155 KB and which is 1.7 MB), so that a long text's many documents take
// little memory, and a document can be written from the template and those
// stretches (Pieces) without being built.
class DocumentSeries {
 public:
  DocumentSeries() = default;
  // A series of no documents yet over the template `template_bytes` (at
  // least layout.MinimumTemplateSize() bytes) and `layout`'s filled ranges.
  // The series holds the template with whoever else does: copies of the
  // series, and a caller that keeps it for the runs of a batch.
  DocumentSeries(std::shared_ptr<const std::string> template_bytes, const TemplateLayout& layout);
  // The same over a copy of `template_bytes`.
  DocumentSeries(std::string_view template_bytes, const TemplateLayout& layout);

  // What a document's cells hold.
  struct Counts {
    std::size_t placed = 0;       // characters
    std::size_t with_pinyin = 0;  // of them, those with a pinyin
    std::size_t known = 0;        // of them, known characters left without pinyin
  };

  // Adds the document whose filled ranges `filled` holds at their offsets (a
  // fill's document, at least as long as the ranges reach), with `counts`.
  void Add(std::string_view filled, Counts counts);

  std::size_t size() const { return documents_.size(); }
  bool empty() const { return documents_.empty(); }
  // Document `i` (< size()), as long as the template.
  std::string Document(std::size_t i) const;
  // Document `i` (< size()) as pieces that together, in order, are its
  // bytes: spans of the template and of the stretches that differ from it.
  // They stay valid as long as the series does and no document is added.
  std::vector<std::string_view> Pieces(std::size_t i) const;
  // The characters placed in document `i`.
  std::size_t placed(std::size_t i) const { return documents_[i].counts.placed; }
  const Counts& counts(std::size_t i) const { return documents_[i].counts; }
  // The template the documents are made of (empty for a series of none).
  std::string_view template_bytes() const {
    return template_ == nullptr ? std::string_view() : std::string_view(*template_);
  }

 private:
  // A stretch where a document differs from the template: `gap` template
  // bytes after the end of the one before (or the template's start), then
  // `size` bytes of the document's own. Kept in 32 bits, as a long text's
  // series holds hundreds of documents of a thousand or more stretches
  // each; a longer gap or stretch is split into several.
  struct Stretch {
    std::uint32_t gap = 0;
    std::uint32_t size = 0;
  };
  struct Filled {
    std::vector<Stretch> changed;  // in the template's order
    std::string bytes;             // the document's bytes there, one stretch after the other
    Counts counts;
  };

  // Appends the stretch of `size` bytes `gap` bytes after the last one.
  static void AddStretch(std::size_t gap, std::size_t size, std::vector<Stretch>* out);

  std::shared_ptr<const std::string> template_;
  std::vector<ByteRange> ranges_;
  std::vector<Filled> documents_;
};

// The name of document `i` of a series whose first is `first`: `first`
// itself, then the same name with "-2", "-3", ... before its extension
// ("poem.pm6", "poem-2.pm6"; "out", "out-2").
std::filesystem::path SeriesDocumentPath(const std::filesystem::path& first, std::size_t i);

// Writes the document to `path` as given (no extension added), replacing any
// existing file whole and atomically (WriteFileAtomically). An empty document
// (there is none yet) is refused (kInvalidData) and writes nothing.
Status WriteDocument(std::string_view document_bytes, const std::filesystem::path& path);
// The same for document `i` of `series`, written from its pieces.
Status WriteDocument(const DocumentSeries& series, std::size_t i,
                     const std::filesystem::path& path);

}  // namespace glossa

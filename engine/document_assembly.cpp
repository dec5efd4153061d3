#include "engine/document_assembly.h"

#include <cstring>

#include "base/file_io.h"

namespace glossa {
namespace {

// Equal bytes between two changes that still join them into one stretch: a
// shorter gap costs more as a piece of its own than as bytes kept twice.
constexpr std::size_t kJoinedGap = 16;

// The first offset from `at` on, before `end`, where `a` and `b` differ, or
// `end`.
std::size_t FirstDifference(const char* a, const char* b, std::size_t at, std::size_t end) {
  while (at + 8 <= end && std::memcmp(a + at, b + at, 8) == 0) at += 8;
  while (at < end && a[at] == b[at]) ++at;
  return at;
}

}  // namespace

void DocumentSeries::AddStretch(std::size_t gap, std::size_t size, std::vector<Stretch>* out) {
  constexpr std::size_t kMost = UINT32_MAX;
  for (; gap > kMost; gap -= kMost) out->push_back({static_cast<std::uint32_t>(kMost), 0});
  for (; size > kMost; size -= kMost, gap = 0) {
    out->push_back({static_cast<std::uint32_t>(gap), static_cast<std::uint32_t>(kMost)});
  }
  out->push_back({static_cast<std::uint32_t>(gap), static_cast<std::uint32_t>(size)});
}

DocumentSeries::DocumentSeries(std::shared_ptr<const std::string> template_bytes,
                               const TemplateLayout& layout)
    : template_(std::move(template_bytes)), ranges_(layout.filled_ranges) {}

DocumentSeries::DocumentSeries(std::string_view template_bytes, const TemplateLayout& layout)
    : DocumentSeries(std::make_shared<const std::string>(template_bytes), layout) {}

void DocumentSeries::Add(std::string_view filled, Counts counts) {
  Filled document;
  document.counts = counts;
  const char* const now = filled.data();
  const char* const was = template_->data();
  std::size_t done = 0;  // the template's bytes before this are covered by stretches and gaps
  for (const ByteRange& range : ranges_) {
    for (std::size_t at = FirstDifference(now, was, range.first, range.end); at < range.end;
         at = FirstDifference(now, was, at, range.end)) {
      std::size_t end = at + 1;
      for (std::size_t same = 0, k = end; k < range.end && same < kJoinedGap; ++k) {
        if (now[k] != was[k]) {
          end = k + 1;
          same = 0;
        } else {
          ++same;
        }
      }
      AddStretch(at - done, end - at, &document.changed);
      document.bytes.append(now + at, end - at);
      at = done = end;
    }
  }
  // A long text's series holds hundreds of documents: each keeps only what it
  // uses, not the room its lists grew to.
  document.changed.shrink_to_fit();
  document.bytes.shrink_to_fit();
  documents_.push_back(std::move(document));
}

std::vector<std::string_view> DocumentSeries::Pieces(std::size_t i) const {
  const Filled& document = documents_[i];
  const std::string_view templ = *template_;
  const std::string_view bytes = document.bytes;
  std::vector<std::string_view> pieces;
  pieces.reserve(2 * document.changed.size() + 1);
  std::size_t at = 0;    // in the template
  std::size_t from = 0;  // in the document's bytes
  for (const Stretch& changed : document.changed) {
    if (changed.gap > 0) pieces.push_back(templ.substr(at, changed.gap));
    if (changed.size > 0) pieces.push_back(bytes.substr(from, changed.size));
    at += changed.gap + std::size_t{changed.size};
    from += changed.size;
  }
  if (at < templ.size()) pieces.push_back(templ.substr(at));
  return pieces;
}

std::string DocumentSeries::Document(std::size_t i) const {
  std::string document;
  document.reserve(template_->size());
  for (std::string_view piece : Pieces(i)) document.append(piece);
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

Status WriteDocument(const DocumentSeries& series, std::size_t i,
                     const std::filesystem::path& path) {
  return WriteFileAtomically(path, series.Pieces(i)).As(FileRole::kDocument);
}

}  // namespace glossa

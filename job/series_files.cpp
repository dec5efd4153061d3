/*
 * Works out which files a series takes on disk and which ones a longer run left there.
 * PlanSeriesFiles comes first: it follows links to the base file and derives the further names
 * from it. OlderSeriesMembers goes on from that base and count, sorting what it finds by comparing
 * bytes with the template. Neither writes or removes anything.
 */
#include "job/series_files.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "base/file_io.h"
#include "engine/annotate.h"
#include "engine/document_assembly.h"

namespace glossa::job {
namespace fs = std::filesystem;

SeriesFiles PlanSeriesFiles(const fs::path& first, std::size_t count) {
  SeriesFiles files;
  files.base = first;
  std::error_code ec;
  // Through links, a target that does not exist yet included, to the file
  // the first document's write replaces.
  constexpr int kMostLinks = 40;
  // The bound ends a cycle of links, which would otherwise loop forever.
  for (int hops = 0; hops < kMostLinks && fs::is_symlink(fs::symlink_status(files.base, ec));
       ++hops) {
    const fs::path target = fs::read_symlink(files.base, ec);
    if (ec) break;
    // A relative target counts from the link's own folder: /a/poem.pm6 pointing to b/x.pm6 gives
    // /a/b/x.pm6.
    files.base = target.is_absolute() ? target : files.base.parent_path() / target;
  }
  const fs::file_status status = fs::status(files.base, ec);
  const bool exists = !ec && fs::exists(status);
  if (exists && !fs::is_regular_file(status) && count > 1) {
    files.left_out = count - 1;
    count = 1;
  }
  files.paths.push_back(first);
  for (std::size_t i = 1; i < count; ++i) files.paths.push_back(SeriesDocumentPath(files.base, i));
  return files;
}

namespace {

// How far the older members of a series are looked for: past the most
// documents a run writes, no run of ours wrote them.
constexpr std::size_t kMostSeriesMembers = kMostDocuments;

// Whether `bytes` is a document of the template `document`.
bool SameTemplate(std::string_view bytes, std::string_view document, const TemplateLayout& layout) {
  if (bytes.size() != document.size()) return false;
  std::size_t from = 0;
  // Needs the ranges ordered by their start; overlaps are fine. With 10-20 and 15-30, bytes 0 to 9
  // are compared, the second range only moves `from` to 30, and the tail is compared from there.
  for (const ByteRange& range : layout.filled_ranges) {
    if (range.first > from &&
        bytes.substr(from, range.first - from) != document.substr(from, range.first - from)) {
      return false;
    }
    from = std::max(from, range.end);
  }
  return bytes.substr(std::min(from, bytes.size())) ==
         document.substr(std::min(from, document.size()));
}

}  // namespace

OlderMembers OlderSeriesMembers(const SeriesFiles& files, std::string_view template_bytes,
                                const TemplateLayout& layout) {
  const std::string_view document = template_bytes;
  const std::size_t count = files.paths.size() + files.left_out;
  // An empty template would match any empty file, so nothing is listed.
  if (files.left_out > 0 || document.empty()) return {};
  OlderMembers older;
  std::error_code ec;
  // k counts from 0 but the names from 1: after a run of two documents the search starts at k = 2,
  // which is poem-3.pm6.
  for (std::size_t k = count; k < kMostSeriesMembers; ++k) {
    const fs::path path = SeriesDocumentPath(files.base, k);
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) break;
    std::error_code size_error;
    const bool regular = fs::is_regular_file(status);
    // The length is checked first, so that a file of another size is not read.
    if (!regular || fs::file_size(path, size_error) != document.size() || size_error) {
      older.others.push_back(path);
      continue;
    }
    Result<std::string> bytes = ReadFileBytes(path, document.size());
    if (bytes.ok() && SameTemplate(bytes.value(), document, layout)) {
      older.documents.push_back(path);
    } else {
      older.others.push_back(path);
    }
  }
  return older;
}
}  // namespace glossa::job

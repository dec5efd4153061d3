#include "job/series_files.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <system_error>

#include "base/file_io.h"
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
  for (int hops = 0; hops < kMostLinks && fs::is_symlink(fs::symlink_status(files.base, ec));
       ++hops) {
    const fs::path target = fs::read_symlink(files.base, ec);
    if (ec) break;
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

// k when `name` is STEM-k EXT with k > 1, else 0.
std::size_t MemberNumber(const std::string& name, const std::string& stem,
                         const std::string& extension) {
  if (name.size() <= stem.size() + 1 + extension.size()) return 0;
  if (name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '-') return 0;
  if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) return 0;
  const char* begin = name.data() + stem.size() + 1;
  const char* end = name.data() + name.size() - extension.size();
  if (*begin == '0') return 0;  // poem-02.pm6 is no member's name
  std::size_t k = 0;
  const auto [ptr, error] = std::from_chars(begin, end, k);
  if (error != std::errc() || ptr != end || k < 2) return 0;
  return k;
}

// Whether `bytes` is a document of the template `document` was made from.
bool SameTemplate(std::string_view bytes, std::string_view document, const TemplateLayout& layout) {
  if (bytes.size() != document.size()) return false;
  std::size_t from = 0;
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

OlderMembers OlderSeriesMembers(const SeriesFiles& files, std::string_view document,
                                const TemplateLayout& layout) {
  const std::size_t count = files.paths.size() + files.left_out;
  if (files.left_out > 0 || document.empty()) return {};
  const fs::path folder = files.base.has_parent_path() ? files.base.parent_path() : fs::path(".");
  const std::string stem = files.base.stem().string();
  const std::string extension = files.base.extension().string();
  std::map<std::size_t, fs::path> members, others;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::size_t k = MemberNumber(it->path().filename().string(), stem, extension);
    if (k <= count) continue;
    const fs::path path = folder / it->path().filename();
    std::error_code kind;
    const bool regular = it->is_regular_file(kind) && !it->is_symlink(kind);
    if (!regular || it->file_size(kind) != document.size() || kind) {
      others.emplace(k, path);
      continue;
    }
    Result<std::string> bytes = ReadFileBytes(path, document.size());
    if (bytes.ok() && SameTemplate(bytes.value(), document, layout)) {
      members.emplace(k, path);
    } else {
      others.emplace(k, path);
    }
  }
  OlderMembers older;
  for (auto& [k, path] : members) older.documents.push_back(std::move(path));
  for (auto& [k, path] : others) older.others.push_back(std::move(path));
  return older;
}

}  // namespace glossa::job

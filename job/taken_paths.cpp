/*
 * Keys each path by its resolved text, so that two spellings of one file meet in one entry.
 */
#include "job/taken_paths.h"

#include <system_error>

namespace glossa::job {
namespace {

std::string Resolved(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  // When resolving fails, the path is only normalized as text, with links unfollowed.
  return ec ? path.lexically_normal().native() : resolved.native();
}

}  // namespace

bool TakenPaths::Take(const std::filesystem::path& path, std::string what) {
  // An earlier entry keeps its own `what`.
  return taken_.emplace(Resolved(path), std::move(what)).second;
}

const std::string* TakenPaths::Find(const std::filesystem::path& path) const {
  auto it = taken_.find(Resolved(path));
  return it == taken_.end() ? nullptr : &it->second;
}

}  // namespace glossa::job

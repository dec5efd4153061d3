// The files a batch reads or writes, each once: a document or an export must
// not replace an input, the script, the template, or another output. Paths
// are compared as the file system resolves them (links and "..").
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

namespace glossa::job {

class TakenPaths {
 public:
  // Takes `path` as `what` ("the script", "an input", "a document"); returns
  // false, taking nothing, when it is taken already.
  bool Take(const std::filesystem::path& path, std::string what);
  // What `path` is taken as, or null when it is free.
  const std::string* Find(const std::filesystem::path& path) const;

 private:
  // The resolved path's text -> what it is. The text, not a path, which
  // would keep a list of its components beside it: a batch of thousands of
  // files takes each of their names.
  std::unordered_map<std::string, std::string> taken_;
};

}  // namespace glossa::job

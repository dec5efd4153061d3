// The files a batch reads or writes, each once: a document or an export must
// not replace an input, the script, the template, or another output. Paths
// are compared as the file system resolves them (links and "..").
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace glossa::job {

class TakenPaths {
 public:
  // Takes `path` as `what` ("the script", "an input", "a document"); returns
  // false, taking nothing, when it is taken already.
  bool Take(const std::filesystem::path& path, std::string what);
  // What `path` is taken as, or null when it is free.
  const std::string* Find(const std::filesystem::path& path) const;

 private:
  std::map<std::filesystem::path, std::string> taken_;  // resolved path -> what it is
};

}  // namespace glossa::job

#include "engine/data_files.h"

#include "base/file_io.h"

namespace glossa {

Result<Script> LoadScript(const std::filesystem::path& path) {
  Result<std::string> bytes = ReadFileBytes(path);
  if (!bytes.ok()) return bytes.status().As(FileRole::kScript);
  return Script::FromBytes(bytes.value());
}

Result<std::string> LoadTemplate(const std::filesystem::path& path, const TemplateLayout& layout) {
  Result<std::string> bytes = ReadFileBytes(path);
  if (!bytes.ok()) return bytes.status().As(FileRole::kTemplate);
  if (bytes->size() < layout.MinimumTemplateSize()) {
    return Status::TooShort(bytes->size(), layout.MinimumTemplateSize())
        .About(FileRole::kTemplate, path);
  }
  return bytes;
}

}  // namespace glossa

#include "engine/data_files.h"

namespace glossa {
Result<Script> LoadScript(const std::filesystem::path& path) {
  Result<std::string> bytes = ReadFileBytes(path, kMaxScriptBytes);
  if (!bytes.ok()) return bytes.status().As(FileRole::kScript);
  Script script = Script::FromBytes(bytes.value());
  if (script.size() == 0) return Status::NoSections().About(FileRole::kScript, path);
  return script;
}

Result<std::string> LoadTemplate(const std::filesystem::path& path, const TemplateLayout& layout) {
  Result<std::string> bytes = ReadFileBytes(path, kMaxTemplateBytes);
  if (!bytes.ok()) return bytes.status().As(FileRole::kTemplate);
  if (bytes->size() < layout.MinimumTemplateSize()) {
    return Status::TooShort(bytes->size(), layout.MinimumTemplateSize())
        .About(FileRole::kTemplate, path);
  }
  return bytes;
}

}  // namespace glossa

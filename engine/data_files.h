// The files a run reads, read at the edges of the data path (the window and
// the command line) so that the annotate operation itself stays in memory.
// Errors carry the file's role and path.
#pragma once

#include <filesystem>
#include <string>

#include "base/status.h"
#include "engine/script.h"
#include "engine/template_layout.h"

namespace glossa {

// The replacement script at `path` (FileRole::kScript on failure).
Result<Script> LoadScript(const std::filesystem::path& path);

// The template document's bytes at `path`; a template shorter than `layout`
// needs fails with kTooShort. Errors are FileRole::kTemplate with the path.
Result<std::string> LoadTemplate(const std::filesystem::path& path, const TemplateLayout& layout);

}  // namespace glossa

// The --inspect listing of a document: its cells in reading order, each
// character (decoded from GBK) with its pinyin, and a summary line.
#pragma once

#include <filesystem>
#include <string>

#include "base/status.h"

namespace glossa::cli {

// Reads `document` and lists it. Fails, naming the file, when it cannot be
// read or is no PageMaker document.
Result<std::string> ListDocument(const std::filesystem::path& document);

}  // namespace glossa::cli

// Whole files as bytes. Errors are values whose message names the path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"

namespace glossa {

// Exactly the file's bytes, read in one go.
Result<std::string> ReadFileBytes(const std::filesystem::path& path);

// Replaces `path` whole and atomically: the bytes go to a temporary file in the
// same folder, which is then renamed over the target. On failure the target is
// as it was and no temporary file is left behind.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes a file; a file that is already gone is no error.
Status RemoveFileIfExists(const std::filesystem::path& path);

// UTF-8 form of a path for messages.
std::string PathForMessage(const std::filesystem::path& path);

}  // namespace glossa

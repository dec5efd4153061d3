// Whole files as bytes. Errors are values that carry the path and the
// system's error number.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"

namespace glossa {

// Exactly the file's bytes, read in one go. Fails with kNotFound when nothing
// is at `path`, kNotAFile for a folder or another kind of entry, kReadFailed
// when it cannot be opened or read.
Result<std::string> ReadFileBytes(const std::filesystem::path& path);

// Replaces `path` whole and atomically: the bytes go to a temporary file in the
// same folder, which is then renamed over the target. On failure (kWriteFailed,
// naming `path`) the target is as it was and no temporary file is left behind.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes a file; a file that is already gone is no error.
Status RemoveFileIfExists(const std::filesystem::path& path);

}  // namespace glossa

#include "base/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

namespace glossa {
namespace fs = std::filesystem;

std::string PathForMessage(const fs::path& path) {
  std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

Result<std::string> ReadFileBytes(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    return Status::NotFound("file not found: " + PathForMessage(path));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::IoError("cannot open " + PathForMessage(path));
  std::string bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return Status::IoError("cannot read " + PathForMessage(path));
  bytes.resize(static_cast<std::size_t>(size));
  in.seekg(0, std::ios::beg);
  if (!in.read(bytes.data(), size)) return Status::IoError("cannot read " + PathForMessage(path));
  return bytes;
}

Status WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // A name of our own beside the target, so that the rename stays within one
  // file system and never replaces the target with a partial file.
  std::random_device rd;
  const fs::path temp =
      folder / (".glossa-" + std::to_string(rd()) + "-" + path.filename().string() + ".tmp");
  {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
      return Status::IoError("cannot write " + PathForMessage(path) + ": " + std::strerror(errno));
    }
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int saved_errno = errno;
    if (std::fclose(f) != 0 || !written) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      return Status::IoError("cannot write " + PathForMessage(path) + ": " +
                             std::strerror(written ? errno : saved_errno));
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Status::IoError("cannot write " + PathForMessage(path) + ": " + ec.message());
  }
  return Status::Ok();
}

Status RemoveFileIfExists(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) return Status::IoError("cannot delete " + PathForMessage(path) + ": " + ec.message());
  return Status::Ok();
}

}  // namespace glossa

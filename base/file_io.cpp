#include "base/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace glossa {
namespace fs = std::filesystem;

Result<std::string> ReadFileBytes(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
    return Status::ReadFailed(path, ec.value());
  }
  if (!fs::exists(st)) return Status::NotFound(path);
  if (fs::is_directory(st)) return Status::NotAFile(path, "a folder");
  if (!fs::is_regular_file(st)) return Status::NotAFile(path, "a device or pipe");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return Status::ReadFailed(path, errno);
  std::string bytes;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size > 0) bytes.resize(static_cast<std::size_t>(size));
  }
  std::rewind(f);
  const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
  const bool failed = std::ferror(f) != 0 || got != bytes.size();
  const int saved_errno = errno;
  std::fclose(f);
  if (failed) return Status::ReadFailed(path, saved_errno != 0 ? saved_errno : EIO);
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
      return Status::WriteFailed(path, errno);
    }
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int saved_errno = errno;
    if (std::fclose(f) != 0 || !written) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      return Status::WriteFailed(path, written ? errno : saved_errno);
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Status::WriteFailed(path, ec.value());
  }
  return Status::Ok();
}

Status RemoveFileIfExists(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) return Status::WriteFailed(path, ec.value());
  return Status::Ok();
}

}  // namespace glossa

#include "render/zip_archive.h"

#include <zip.h>

#include <memory>

namespace glossa::render {
namespace {

// 1980-01-01 00:00 UTC, the first time a ZIP entry can hold.
constexpr time_t kEntryTime = 315532800;

// zlib's fastest level: an export is made while its user waits, and at the
// default level deflating took three times as long, for files two thirds
// the size.
constexpr zip_uint32_t kDeflateLevel = 1;

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

Status ZipError(std::string_view what, zip_error_t* error) {
  Status status = Status::InvalidData("cannot write the ZIP archive (" + std::string(what) +
                                      "): " + zip_error_strerror(error));
  zip_error_fini(error);
  return status;
}

Status ArchiveError(std::string_view what, zip_t* archive) {
  Status status = Status::InvalidData("cannot write the ZIP archive (" + std::string(what) +
                                      "): " + zip_strerror(archive));
  zip_discard(archive);
  return status;
}

// The bytes `source` holds, from its start.
Result<std::string> BytesOf(zip_source_t* source) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(source, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
    return ZipError("size", zip_source_error(source));
  }
  std::string bytes(stat.size, '\0');
  if (zip_source_open(source) != 0) return ZipError("open", zip_source_error(source));
  const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
    return ZipError("read", zip_source_error(source));
  }
  return bytes;
}

}  // namespace

Result<std::string> ZipArchive(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  // The archive is written into this buffer; it is kept past zip_close.
  SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (buffer == nullptr) return ZipError("buffer", &error);
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) return ZipError("open", &error);
  zip_source_keep(buffer.get());

  for (const ZipEntry& entry : entries) {
    zip_source_t* bytes =
        zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), /*freep=*/0);
    if (bytes == nullptr) return ArchiveError(entry.name, archive);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), bytes, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(bytes);
      return ArchiveError(entry.name, archive);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    const zip_int32_t method = entry.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    if (zip_set_file_compression(archive, i, method, entry.compressed ? kDeflateLevel : 0) != 0 ||
        zip_file_set_mtime(archive, i, kEntryTime, 0) != 0) {
      return ArchiveError(entry.name, archive);
    }
  }
  if (zip_close(archive) != 0) return ArchiveError("close", archive);
  return BytesOf(buffer.get());
}

}  // namespace glossa::render

#include "render/zip_archive.h"

#include <zip.h>

#include <memory>
#include <string>

#include "render/loaded_functions.h"

namespace glossa::render {
namespace {

// libzip is loaded at the first archive, not with the program: with the
// libraries it needs (libcrypto among them) it took about 2 ms of the
// start-up of every run, and only the DOCX and ODT exports use it. The
// package depends on it by name (cmake/install.cmake), as no program links it.
constexpr char kLibZip[] = "libzip.so.4";

// The functions of libzip the archive calls, each named once: the table
// holds them as members of the name without its zip_ prefix.
#define GLOSSA_LIBZIP_FUNCTIONS(F) \
  F(close)                         \
  F(discard)                       \
  F(error_fini)                    \
  F(error_init)                    \
  F(error_strerror)                \
  F(file_add)                      \
  F(file_set_mtime)                \
  F(open_from_source)              \
  F(set_file_compression)          \
  F(source_buffer)                 \
  F(source_buffer_create)          \
  F(source_close)                  \
  F(source_error)                  \
  F(source_free)                   \
  F(source_keep)                   \
  F(source_open)                   \
  F(source_read)                   \
  F(source_stat)                   \
  F(stat_init)                     \
  F(strerror)

struct LibZip {
#define GLOSSA_LIBZIP_MEMBER(name) decltype(&::zip_##name) name = nullptr;
  GLOSSA_LIBZIP_FUNCTIONS(GLOSSA_LIBZIP_MEMBER)
#undef GLOSSA_LIBZIP_MEMBER
};

// libzip's functions, or null with `*why` set when it cannot be loaded.
const LibZip* TheLibZip(std::string* why) {
  static std::string failure;
  static const LibZip* const loaded = []() -> const LibZip* {
    void* handle = ::dlopen(kLibZip, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      failure = ::dlerror();
      return nullptr;
    }
    static LibZip table;
    bool ok = true;
#define GLOSSA_LIBZIP_LOAD(name) ok = LoadFunction(handle, "zip_" #name, &table.name) && ok;
    GLOSSA_LIBZIP_FUNCTIONS(GLOSSA_LIBZIP_LOAD)
#undef GLOSSA_LIBZIP_LOAD
    if (!ok) {
      failure = std::string(kLibZip) + " lacks a function the archive needs";
      return nullptr;
    }
    return &table;
  }();
  if (loaded == nullptr) *why = failure;
  return loaded;
}

// The table, once ZipArchive has found it loaded.
const LibZip& Zip() {
  std::string unused;
  return *TheLibZip(&unused);
}

// 1980-01-01 00:00 UTC, the first time a ZIP entry can hold.
constexpr time_t kEntryTime = 315532800;

// zlib's fastest level: an export is made while its user waits, and at the
// default level deflating took three times as long, for files two thirds
// the size.
constexpr zip_uint32_t kDeflateLevel = 1;

struct SourceFree {
  void operator()(zip_source_t* source) const { Zip().source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

Status ZipError(std::string_view what, zip_error_t* error) {
  Status status = Status::InvalidData("cannot write the ZIP archive (" + std::string(what) +
                                      "): " + Zip().error_strerror(error));
  Zip().error_fini(error);
  return status;
}

Status ArchiveError(std::string_view what, zip_t* archive) {
  Status status = Status::InvalidData("cannot write the ZIP archive (" + std::string(what) +
                                      "): " + Zip().strerror(archive));
  Zip().discard(archive);
  return status;
}

// The bytes `source` holds, from its start.
Result<std::string> BytesOf(zip_source_t* source) {
  zip_stat_t stat;
  Zip().stat_init(&stat);
  if (Zip().source_stat(source, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
    return ZipError("size", Zip().source_error(source));
  }
  std::string bytes(stat.size, '\0');
  if (Zip().source_open(source) != 0) return ZipError("open", Zip().source_error(source));
  const zip_int64_t read = Zip().source_read(source, bytes.data(), bytes.size());
  Zip().source_close(source);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
    return ZipError("read", Zip().source_error(source));
  }
  return bytes;
}

}  // namespace

Result<std::string> ZipArchive(const std::vector<ZipEntry>& entries) {
  if (std::string why; TheLibZip(&why) == nullptr)
    return Status::InvalidData("cannot write the ZIP archive: " + why);
  zip_error_t error;
  Zip().error_init(&error);
  // The archive is written into this buffer; it is kept past zip_close.
  SourcePtr buffer(Zip().source_buffer_create(nullptr, 0, 0, &error));
  if (buffer == nullptr) return ZipError("buffer", &error);
  zip_t* archive = Zip().open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) return ZipError("open", &error);
  Zip().source_keep(buffer.get());

  for (const ZipEntry& entry : entries) {
    zip_source_t* bytes =
        Zip().source_buffer(archive, entry.bytes.data(), entry.bytes.size(), /*freep=*/0);
    if (bytes == nullptr) return ArchiveError(entry.name, archive);
    const zip_int64_t index = Zip().file_add(archive, entry.name.c_str(), bytes, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      Zip().source_free(bytes);
      return ArchiveError(entry.name, archive);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    const zip_int32_t method = entry.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    if (Zip().set_file_compression(archive, i, method, entry.compressed ? kDeflateLevel : 0) != 0 ||
        Zip().file_set_mtime(archive, i, kEntryTime, 0) != 0) {
      return ArchiveError(entry.name, archive);
    }
  }
  if (Zip().close(archive) != 0) return ArchiveError("close", archive);
  return BytesOf(buffer.get());
}

}  // namespace glossa::render

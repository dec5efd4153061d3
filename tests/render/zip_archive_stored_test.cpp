// The ZIP writer of stored entries (the web build's), read back by libzip
// with its strict consistency checks (every local header against the
// central directory) and each entry's CRC-32 held to zlib's.
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "render/zip_archive.h"

namespace glossa::render {
namespace {

struct ReadEntry {
  std::string name;
  std::string bytes;
  bool stored = false;
  bool crc_holds = false;
};

// The entries as libzip reads them; none where it refuses the archive.
std::vector<ReadEntry> ReadStrictly(const std::string& archive) {
  std::vector<ReadEntry> entries;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error)
                                 : nullptr;
  zip_error_fini(&error);
  if (zip == nullptr) {
    if (source != nullptr) zip_source_free(source);
    return entries;
  }
  for (zip_int64_t i = 0, n = zip_get_num_entries(zip, 0); i < n; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    if (zip_stat_index(zip, index, 0, &stat) != 0) continue;
    ReadEntry entry{stat.name, std::string(stat.size, '\0'), stat.comp_method == ZIP_CM_STORE};
    if (zip_file_t* file = zip_fopen_index(zip, index, 0)) {
      const zip_int64_t read = zip_fread(file, entry.bytes.data(), entry.bytes.size());
      entry.bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
      zip_fclose(file);
    }
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()),
                            static_cast<uInt>(entry.bytes.size()));
    entry.crc_holds = (stat.valid & ZIP_STAT_CRC) != 0 && stat.crc == crc;
    entries.push_back(std::move(entry));
  }
  zip_close(zip);  // frees the source
  return entries;
}

TEST(ZipArchiveStored, ReadsBackEntryForEntryInOrderWithTheirCrcs) {
  const std::string content(100000, 'x');
  std::string binary;
  for (int i = 0; i < 256 * 4; ++i) binary.push_back(static_cast<char>(i));
  const std::vector<ZipEntry> entries = {
      {"mimetype", "application/vnd.oasis.opendocument.text", false},
      {"META-INF/manifest.xml", "<manifest/>"},
      {"content.xml", content},
      {"word/汉字.bin", binary},  // a UTF-8 name
      {"empty", ""},
  };
  const Result<std::string> archive = ZipArchive(entries);
  ASSERT_TRUE(archive.ok()) << archive.status().message();
  const std::vector<ReadEntry> read = ReadStrictly(archive.value());
  ASSERT_EQ(read.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(read[i].name, entries[i].name);
    EXPECT_EQ(read[i].bytes, entries[i].bytes) << entries[i].name;
    EXPECT_TRUE(read[i].stored) << entries[i].name;
    EXPECT_TRUE(read[i].crc_holds) << entries[i].name;
  }
  // ODF: the first entry is `mimetype`, its name at offset 30 and its bytes
  // right after it, so that the file's type shows at a fixed place.
  EXPECT_EQ(archive->substr(30, 8 + 39), "mimetypeapplication/vnd.oasis.opendocument.text");
  // The same entries give the same bytes.
  EXPECT_EQ(ZipArchive(entries).value(), archive.value());
}

TEST(ZipArchiveStored, RefusesWhatNoArchiveCanHold) {
  const struct {
    const char* what;
    std::vector<ZipEntry> entries;
  } cases[] = {
      {"two entries of one name", {{"a.xml", "1"}, {"a.xml", "2"}}},
      {"an entry without a name", {{"", "1"}}},
  };
  for (const auto& c : cases) {
    const Result<std::string> archive = ZipArchive(c.entries);
    ASSERT_FALSE(archive.ok()) << c.what;
    EXPECT_EQ(archive.status().code(), ErrorCode::kInvalidData) << c.what;
  }
}

}  // namespace
}  // namespace glossa::render

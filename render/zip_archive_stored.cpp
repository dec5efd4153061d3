// ZipArchive for a build without libzip (the web page's WebAssembly, for
// which Debian has no libzip): every entry stored as it is, with its CRC-32,
// in the order given, under the same fixed time as the libzip writer's. An
// archive of stored entries is as valid a ZIP as a deflated one, and ODF
// asks for its `mimetype` stored anyway; the files are only larger.
#include <array>
#include <cstdint>
#include <limits>
#include <set>

#include "render/zip_archive.h"

namespace glossa::render {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfCentralDirectory = 0x06054b50;
constexpr std::uint16_t kVersion = 10;         // 1.0: stored entries, no ZIP64
constexpr std::uint16_t kUtf8Names = 1 << 11;  // the name is UTF-8 (general purpose flag 11)
constexpr std::uint16_t kStored = 0;
// 1980-01-01 00:00 in MS-DOS's date (year since 1980, month, day) and time.
constexpr std::uint16_t kEntryDate = (1 << 5) | 1;
constexpr std::uint16_t kEntryTime = 0;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
// Without ZIP64 records, the counts, sizes and offsets are of 16 and 32 bits.
constexpr std::uint64_t kMost32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMostEntries = std::numeric_limits<std::uint16_t>::max();

// The CRC-32 of ZIP (the polynomial 0xEDB88320, reflected), a byte at a time.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    c = kCrcTable[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

void Put16(std::string& out, std::uint64_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint64_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, (value >> 16) & 0xFFFF);
}

bool Ascii(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

Status Refused(std::string_view what) {
  return Status::InvalidData("cannot write the ZIP archive: " + std::string(what));
}

}  // namespace

Result<std::string> ZipArchive(const std::vector<ZipEntry>& entries) {
  if (entries.size() > kMostEntries) return Refused("more than 65535 entries");
  std::set<std::string_view> names;
  std::uint64_t size = 22;  // the end of the central directory
  for (const ZipEntry& entry : entries) {
    if (entry.name.empty() || entry.name.size() > 0xFFFF) {
      return Refused("an entry's name is empty or too long");
    }
    if (!names.insert(entry.name).second) return Refused("two entries named " + entry.name);
    if (entry.bytes.size() > kMost32) return Refused(entry.name + " has 4 GiB or more");
    size += kLocalHeaderSize + kCentralHeaderSize + 2 * entry.name.size() + entry.bytes.size();
  }
  if (size > kMost32) return Refused("the archive would have 4 GiB or more");

  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  std::string central;
  for (const ZipEntry& entry : entries) {
    const std::uint32_t crc = Crc32(entry.bytes);
    const std::uint16_t flags = Ascii(entry.name) ? 0 : kUtf8Names;
    const std::uint64_t offset = out.size();
    // The local header: no extra field, so that an ODF package's first
    // entry, `mimetype`, stands at offset 30 with its bytes right after it.
    Put32(out, kLocalHeader);
    Put16(out, kVersion);
    Put16(out, flags);
    Put16(out, kStored);
    Put16(out, kEntryTime);
    Put16(out, kEntryDate);
    Put32(out, crc);
    Put32(out, entry.bytes.size());  // stored: the sizes are equal
    Put32(out, entry.bytes.size());
    Put16(out, entry.name.size());
    Put16(out, 0);
    out += entry.name;
    out += entry.bytes;

    Put32(central, kCentralHeader);
    Put16(central, kVersion);  // made by: MS-DOS, 1.0
    Put16(central, kVersion);
    Put16(central, flags);
    Put16(central, kStored);
    Put16(central, kEntryTime);
    Put16(central, kEntryDate);
    Put32(central, crc);
    Put32(central, entry.bytes.size());
    Put32(central, entry.bytes.size());
    Put16(central, entry.name.size());
    Put16(central, 0);  // extra field
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    central += entry.name;
  }
  const std::uint64_t central_offset = out.size();
  out += central;
  Put32(out, kEndOfCentralDirectory);
  Put16(out, 0);  // this disk
  Put16(out, 0);  // the disk of the central directory
  Put16(out, entries.size());
  Put16(out, entries.size());
  Put32(out, central.size());
  Put32(out, central_offset);
  Put16(out, 0);  // comment
  return out;
}

}  // namespace glossa::render

#include "pm6/compound_file.h"

#include <cstdint>

#include "pm6/byte_writer.h"

namespace glossa::pm6 {
namespace {

constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kEntriesPerFatSector = kSectorSize / 4;
constexpr std::size_t kHeaderFatSlots = 109;
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

std::size_t SectorsFor(std::size_t bytes) { return (bytes + kSectorSize - 1) / kSectorSize; }

// One directory entry: a UTF-16 name of ASCII characters, its object type
// (5 root storage, 2 stream), the child link and the stream's place.
std::string DirectoryEntry(std::string_view name, std::uint8_t type, std::uint32_t child,
                           std::uint32_t start_sector, std::uint32_t size) {
  std::string e(kDirectoryEntrySize, '\0');
  for (std::size_t i = 0; i < name.size(); ++i)
    PutU16(e, 2 * i, static_cast<unsigned char>(name[i]));
  PutU16(e, 0x40, static_cast<std::uint16_t>(2 * (name.size() + 1)));
  PutU8(e, 0x42, type);
  PutU8(e, 0x43, 1);  // black in the red-black tree
  PutU32(e, 0x44, kNoStream);
  PutU32(e, 0x48, kNoStream);
  PutU32(e, 0x4C, child);
  PutU32(e, 0x74, start_sector);
  PutU32(e, 0x78, size);
  return e;
}

std::string UnusedEntry() {
  std::string e(kDirectoryEntrySize, '\0');
  PutU32(e, 0x44, kNoStream);
  PutU32(e, 0x48, kNoStream);
  PutU32(e, 0x4C, kNoStream);
  return e;
}

}  // namespace

Result<std::string> WriteCompoundFile(std::string_view stream_name, std::string_view stream) {
  if (stream_name.empty() || stream_name.size() > 31)
    return Status::InvalidData("compound file: a stream name must have 1 to 31 characters");
  if (stream.size() < kMiniStreamCutoff)
    return Status::InvalidData("compound file: a stream below 4096 bytes needs a mini stream");
  if (stream.size() > 0xFFFFFFFFu) return Status::InvalidData("compound file: stream too long");

  const std::size_t stream_sectors = SectorsFor(stream.size());
  // The FAT must also cover its own sectors and the directory sector.
  std::size_t fat_sectors = 1;
  while (fat_sectors * kEntriesPerFatSector < stream_sectors + fat_sectors + 1) ++fat_sectors;
  if (fat_sectors > kHeaderFatSlots)
    return Status::InvalidData("compound file: stream too long for a FAT without DIFAT sectors");
  const std::size_t first_fat = stream_sectors;
  const std::size_t directory_sector = first_fat + fat_sectors;
  const std::size_t total_sectors = directory_sector + 1;

  std::string file(kCompoundHeaderSize + total_sectors * kSectorSize, '\0');

  // Header.
  PutBytes(file, 0, std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  PutU16(file, 0x18, 0x003E);  // minor version
  PutU16(file, 0x1A, 0x0003);  // major version 3
  PutU16(file, 0x1C, 0xFFFE);  // little-endian
  PutU16(file, 0x1E, 9);       // 512-byte sectors
  PutU16(file, 0x20, 6);       // 64-byte mini sectors
  PutU32(file, 0x2C, static_cast<std::uint32_t>(fat_sectors));
  PutU32(file, 0x30, static_cast<std::uint32_t>(directory_sector));
  PutU32(file, 0x38, static_cast<std::uint32_t>(kMiniStreamCutoff));
  PutU32(file, 0x3C, kEndOfChain);  // no mini FAT
  PutU32(file, 0x44, kEndOfChain);  // no DIFAT sectors
  for (std::size_t i = 0; i < kHeaderFatSlots; ++i) {
    std::uint32_t slot = i < fat_sectors ? static_cast<std::uint32_t>(first_fat + i) : kFreeSector;
    PutU32(file, 0x4C + 4 * i, slot);
  }

  // Stream sectors.
  PutBytes(file, kCompoundHeaderSize, stream);

  // FAT: the stream as one chain, then the FAT's own sectors, then the
  // directory; every other slot free.
  const std::size_t fat_at = kCompoundHeaderSize + first_fat * kSectorSize;
  for (std::size_t s = 0; s < fat_sectors * kEntriesPerFatSector; ++s) {
    std::uint32_t next = kFreeSector;
    if (s + 1 < stream_sectors)
      next = static_cast<std::uint32_t>(s + 1);
    else if (s + 1 == stream_sectors)
      next = kEndOfChain;
    else if (s < directory_sector)
      next = kFatSector;
    else if (s == directory_sector)
      next = kEndOfChain;
    PutU32(file, fat_at + 4 * s, next);
  }

  // Directory: the root storage (no mini stream) with the one stream as child.
  const std::size_t dir_at = kCompoundHeaderSize + directory_sector * kSectorSize;
  PutBytes(file, dir_at, DirectoryEntry("Root Entry", 5, 1, kEndOfChain, 0));
  PutBytes(file, dir_at + kDirectoryEntrySize,
           DirectoryEntry(stream_name, 2, kNoStream, 0, static_cast<std::uint32_t>(stream.size())));
  PutBytes(file, dir_at + 2 * kDirectoryEntrySize, UnusedEntry());
  PutBytes(file, dir_at + 3 * kDirectoryEntrySize, UnusedEntry());
  return file;
}

}  // namespace glossa::pm6

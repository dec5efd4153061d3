/*
 * Reads one named stream out of an OLE2 compound file, and writes a compound file that holds a
 * single stream. For reading, Open checks the header and loads the sector table (FAT) and the
 * directory; ReadStream then finds the stream's entry and follows its chain, through the mini
 * stream when the stream is shorter than the header's cutoff. The chain readers depend on the
 * tables and bounds Open has set. The writer lays out header, stream, FAT and directory in that
 * order, and refuses sizes that would need a mini stream or DIFAT sectors.
 */
#include "pm6/compound_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pm6/little_endian.h"

namespace glossa::pm6 {
namespace {

constexpr std::string_view kMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", kCompoundSignatureSize);

// Header fields.
constexpr std::size_t kMinorVersionAt = 0x18;
constexpr std::size_t kMajorVersionAt = 0x1A;
constexpr std::size_t kByteOrderAt = 0x1C;
constexpr std::size_t kSectorShiftAt = 0x1E;
constexpr std::size_t kMiniSectorShiftAt = 0x20;
constexpr std::size_t kFatSectorCountAt = 0x2C;
constexpr std::size_t kDirectoryStartAt = 0x30;
constexpr std::size_t kMiniCutoffAt = 0x38;
constexpr std::size_t kMiniFatStartAt = 0x3C;
constexpr std::size_t kMiniFatSectorCountAt = 0x40;
constexpr std::size_t kDifatStartAt = 0x44;
constexpr std::size_t kHeaderFatSlotsAt = 0x4C;
constexpr std::size_t kHeaderFatSlots = 109;
constexpr std::uint16_t kLittleEndian = 0xFFFE;
constexpr std::uint16_t kMiniSectorShift = 6;
constexpr std::size_t kMiniSectorSize = std::size_t{1} << kMiniSectorShift;

// Sector numbers with a meaning of their own.
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;

// Directory entries and their fields.
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kEntryNameBytesAt = 0x40;  // u16: bytes of the UTF-16 name with its NUL
constexpr std::size_t kEntryTypeAt = 0x42;
constexpr std::size_t kEntryColourAt = 0x43;
constexpr std::size_t kEntryLeftAt = 0x44;
constexpr std::size_t kEntryRightAt = 0x48;
constexpr std::size_t kEntryChildAt = 0x4C;
constexpr std::size_t kEntryStartAt = 0x74;
constexpr std::size_t kEntrySizeAt = 0x78;      // u32; version 4 adds the high half at 0x7C
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;  // an absent sibling or child
constexpr std::uint8_t kStreamEntry = 2;
constexpr std::uint8_t kRootEntry = 5;

Status Damaged(std::string why) { return Status::InvalidData(std::move(why)); }

// ---------------------------------------------------------------------------
// Reading.

class CompoundFile {
 public:
  // The constructor is private, so callers get an object only once the header has been checked and
  // the tables loaded.
  static Result<CompoundFile> Open(std::string_view file);
  Result<StreamInFile> ReadStream(std::string_view name) const;

 private:
  explicit CompoundFile(std::string_view file) : file_(file) {}
  // The first `size` bytes of the sector chain from `start`.
  Result<StreamInFile> ReadChain(std::uint32_t start, std::uint64_t size,
                                 const std::string& what) const;
  Result<StreamInFile> ReadMiniChain(std::uint32_t start, std::uint64_t size,
                                     const std::string& what) const;
  // In a version 3 file the high half is ignored, so whatever stands there cannot change the size.
  std::uint64_t EntrySize(std::string_view entry) const {
    std::uint64_t size = GetU32(entry, kEntrySizeAt);
    if (major_version_ == 4)
      size |= static_cast<std::uint64_t>(GetU32(entry, kEntrySizeAt + 4)) << 32;
    return size;
  }

  // A view, not a copy: the file's bytes must outlive this object.
  std::string_view file_;
  std::size_t sector_size_ = 512;
  std::size_t sector_count_ = 0;  // whole sectors after the header
  int major_version_ = 3;
  // Indexed by sector number: fat_[s] is the sector that follows s in its chain, or a marker such
  // as kEndOfChain.
  std::vector<std::uint32_t> fat_;
  // The directory's sectors joined into one string, as they may lie scattered in the file; entry i
  // starts at i * kEntrySize.
  std::string directory_;
  std::uint32_t mini_cutoff_ = kMiniStreamCutoff;
  std::uint32_t mini_fat_start_ = kEndOfChain;
  std::uint32_t mini_fat_sectors_ = 0;
};

Result<CompoundFile> CompoundFile::Open(std::string_view file) {
  // The size test comes first, so that the header fields below can be read without further checks.
  if (file.size() < kCompoundHeaderSize || file.substr(0, kMagic.size()) != kMagic)
    return Damaged("not a compound (OLE2) file");
  CompoundFile cf(file);
  cf.major_version_ = GetU16(file, kMajorVersionAt);
  const std::uint16_t shift = GetU16(file, kSectorShiftAt);
  if (GetU16(file, kByteOrderAt) != kLittleEndian ||
      !((cf.major_version_ == 3 && shift == 9) || (cf.major_version_ == 4 && shift == 12)))
    return Damaged("the compound file header is damaged");
  if (GetU16(file, kMiniSectorShiftAt) != kMiniSectorShift)
    return Damaged("the compound file header is damaged");
  cf.sector_size_ = std::size_t{1} << shift;
  // Without this the subtraction below would wrap round for a file shorter than one sector.
  if (file.size() < cf.sector_size_) return Damaged("the compound file is truncated");
  // The header takes up one whole sector, so sector n starts at (n + 1) * sector_size_. A partial
  // sector at the end is not counted: 1636 bytes in 512-byte sectors give 3 - 1 = 2, numbered 0
  // and 1.
  cf.sector_count_ = file.size() / cf.sector_size_ - 1;
  cf.mini_cutoff_ = GetU32(file, kMiniCutoffAt);
  cf.mini_fat_start_ = GetU32(file, kMiniFatStartAt);
  cf.mini_fat_sectors_ = GetU32(file, kMiniFatSectorCountAt);

  // FAT sector numbers: 109 in the header, the rest in the DIFAT chain.
  const std::uint32_t fat_sectors = GetU32(file, kFatSectorCountAt);
  // Bounds the tables built below by the real size of the file rather than by a number read from
  // it.
  if (fat_sectors > cf.sector_count_) return Damaged("the compound file is truncated");
  std::vector<std::uint32_t> fat_ids;
  for (std::size_t i = 0; i < kHeaderFatSlots && fat_ids.size() < fat_sectors; ++i)
    fat_ids.push_back(GetU32(file, kHeaderFatSlotsAt + 4 * i));
  std::uint32_t difat = GetU32(file, kDifatStartAt);
  const std::size_t per_sector = cf.sector_size_ / 4;
  // The last u32 of a DIFAT sector is the number of the next one, so a 512-byte sector lists 127
  // FAT sectors, not 128. An end marker met too early is no valid sector number and fails the
  // range check.
  for (std::size_t hops = 0; fat_ids.size() < fat_sectors; ++hops) {
    if (difat >= cf.sector_count_ || hops >= cf.sector_count_)
      return Damaged("the compound file's sector table is damaged");
    const std::size_t at = (difat + std::size_t{1}) * cf.sector_size_;
    for (std::size_t i = 0; i + 1 < per_sector && fat_ids.size() < fat_sectors; ++i)
      fat_ids.push_back(GetU32(file, at + 4 * i));
    difat = GetU32(file, at + 4 * (per_sector - 1));
  }
  cf.fat_.reserve(fat_ids.size() * per_sector);
  // The order of the ids matters, since each FAT sector describes the next run of sectors. With
  // 128 slots to a sector, the entry for sector 200 is slot 72 of the second one.
  for (std::uint32_t id : fat_ids) {
    if (id >= cf.sector_count_)
      return Damaged("the compound file is truncated or its sector table is damaged");
    const std::size_t at = (id + std::size_t{1}) * cf.sector_size_;
    for (std::size_t i = 0; i < per_sector; ++i) cf.fat_.push_back(GetU32(file, at + 4 * i));
  }

  // The directory: a chain with no stated length.
  std::uint32_t dir = GetU32(file, kDirectoryStartAt);
  // Only the end marker stops this chain, so the count of hops is what ends one that loops back on
  // itself.
  for (std::size_t hops = 0; dir != kEndOfChain; ++hops) {
    if (dir >= cf.sector_count_ || dir >= cf.fat_.size() || hops >= cf.sector_count_)
      return Damaged("the compound file's directory is damaged");
    cf.directory_.append(file.substr((dir + std::size_t{1}) * cf.sector_size_, cf.sector_size_));
    dir = cf.fat_[dir];
  }
  // Also guarantees one complete entry, which ReadStream and ReadMiniChain take as the root
  // without checking again.
  if (cf.directory_.size() < kEntrySize || GetU8(cf.directory_, kEntryTypeAt) != kRootEntry)
    return Damaged("the compound file has no root storage");
  return cf;
}

Result<StreamInFile> CompoundFile::ReadChain(std::uint32_t start, std::uint64_t size,
                                             const std::string& what) const {
  // Checked before the reserve below, so that a damaged size field cannot ask for a huge
  // allocation.
  if (size > file_.size()) return Damaged(what + " is longer than the file");
  StreamInFile out;
  out.piece_size = sector_size_;
  out.bytes.reserve(static_cast<std::size_t>(size));
  std::uint32_t s = start;
  // The size ends the walk, not the end marker. An empty stream never looks at its start sector,
  // and each pass adds at least one byte, so a chain that loops still comes to an end.
  while (out.bytes.size() < size) {
    if (s >= sector_count_ || s >= fat_.size() || out.bytes.size() > file_.size())
      return Damaged(what + " is truncated or its sector chain is damaged");
    // The last sector is cut to what is left: a stream of 1000 bytes takes 512 and then 488.
    const std::size_t take = std::min<std::size_t>(sector_size_, size - out.bytes.size());
    const std::size_t at = (s + std::size_t{1}) * sector_size_;
    out.piece_offsets.push_back(at);
    out.bytes.append(file_.substr(at, take));
    s = fat_[s];
  }
  return out;
}

Result<StreamInFile> CompoundFile::ReadMiniChain(std::uint32_t start, std::uint64_t size,
                                                 const std::string& what) const {
  if (size > file_.size()) return Damaged(what + " is longer than the file");
  // The root entry's start and size describe the mini stream, an ordinary sector chain that is
  // itself cut into 64-byte mini sectors. It is read whole here, then the mini FAT, and only then
  // is the stream's own chain followed through the two.
  const std::string_view root(directory_.data(), kEntrySize);
  Result<StreamInFile> container =
      ReadChain(GetU32(root, kEntryStartAt), EntrySize(root), "the mini stream");
  if (!container.ok()) return container.status();
  Result<StreamInFile> mini_fat_bytes =
      ReadChain(mini_fat_start_, std::uint64_t{mini_fat_sectors_} * sector_size_, "the mini FAT");
  if (!mini_fat_bytes.ok()) return mini_fat_bytes.status();
  const std::string& mf = mini_fat_bytes->bytes;
  const std::string& c = container->bytes;
  StreamInFile out;
  out.piece_size = kMiniSectorSize;
  std::uint32_t s = start;
  while (out.bytes.size() < size) {
    // The first test keeps the mini FAT lookup at the end of the loop in range; the second makes
    // sure the mini sector starts inside the container, without which c.size() - at would wrap.
    if (std::size_t{s} * 4 + 4 > mf.size() || !Fits(c, std::uint64_t{s} * kMiniSectorSize, 1))
      return Damaged(what + " is truncated or its mini chain is damaged");
    const std::size_t at = std::size_t{s} * kMiniSectorSize;
    // The container may end inside its last mini sector: with 100 bytes in it, mini sector 1
    // starts at 64 and has only 36 to give.
    const std::size_t take = std::min<std::size_t>(
        {kMiniSectorSize, static_cast<std::size_t>(size) - out.bytes.size(), c.size() - at});
    // A mini sector lies inside one sector of the container.
    out.piece_offsets.push_back(container->FileOffset(at));
    out.bytes.append(c, at, take);
    s = GetU32(mf, std::size_t{s} * 4);
  }
  return out;
}

Result<StreamInFile> CompoundFile::ReadStream(std::string_view name) const {
  const std::size_t entries = directory_.size() / kEntrySize;
  auto entry = [&](std::size_t i) {
    return std::string_view(directory_).substr(i * kEntrySize, kEntrySize);
  };
  // Folds ASCII letters only; other characters must match exactly.
  auto upper = [](std::uint16_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint16_t>(c - 'a' + 'A') : c;
  };
  auto name_is = [&](std::string_view e) {
    // The stored length counts two bytes a character and the closing NUL, so a name of 10
    // characters has 22 here. Comparing it first keeps a name from matching a longer one that
    // starts the same way.
    if (GetU16(e, kEntryNameBytesAt) != 2 * (name.size() + 1)) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (upper(GetU16(e, 2 * i)) != upper(static_cast<unsigned char>(name[i]))) return false;
    return true;
  };
  const std::string what = "the " + std::string(name) + " stream";
  // Walk the root's children (a binary tree through the sibling links).
  std::vector<std::uint32_t> todo{GetU32(entry(0), kEntryChildAt)};
  // Sibling links come from the file and may form a loop; visiting an entry once at most ends the
  // walk. The whole tree is searched without relying on its sort order.
  std::vector<bool> seen(entries, false);
  while (!todo.empty()) {
    const std::uint32_t id = todo.back();
    todo.pop_back();
    if (id == kNoEntry || id >= entries || seen[id]) continue;
    seen[id] = true;
    const std::string_view e = entry(id);
    if (GetU8(e, kEntryTypeAt) == kStreamEntry && name_is(e)) {
      const std::uint64_t size = EntrySize(e);
      // A stream of exactly the cutoff's size is in ordinary sectors. Sending a stream down the
      // wrong path would read its start number against the wrong table.
      if (size < mini_cutoff_) return ReadMiniChain(GetU32(e, kEntryStartAt), size, what);
      return ReadChain(GetU32(e, kEntryStartAt), size, what);
    }
    // Only sibling links are followed, not an entry's child link, so a stream inside a nested
    // storage is not found.
    todo.push_back(GetU32(e, kEntryLeftAt));
    todo.push_back(GetU32(e, kEntryRightAt));
  }
  return Damaged("the compound file has no " + std::string(name) + " stream");
}

// ---------------------------------------------------------------------------
// Writing.

constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kEntriesPerFatSector = kSectorSize / 4;

// Rounds up: 4096 bytes take 8 sectors, 4097 take 9.
std::size_t SectorsFor(std::size_t bytes) { return (bytes + kSectorSize - 1) / kSectorSize; }

// One directory entry: a UTF-16 name of ASCII characters, its object type,
// the child link and the stream's place.
std::string DirectoryEntry(std::string_view name, std::uint8_t type, std::uint32_t child,
                           std::uint32_t start_sector, std::uint32_t size) {
  // The zero fill supplies the name's closing NUL and clears the fields not set below. The name
  // may have 31 characters at most: with the NUL that is 64 bytes, and the length field comes
  // right after.
  std::string e(kEntrySize, '\0');
  for (std::size_t i = 0; i < name.size(); ++i)
    PutU16(e, 2 * i, static_cast<unsigned char>(name[i]));
  PutU16(e, kEntryNameBytesAt, static_cast<std::uint16_t>(2 * (name.size() + 1)));
  PutU8(e, kEntryTypeAt, type);
  PutU8(e, kEntryColourAt, 1);  // black in the red-black tree
  PutU32(e, kEntryLeftAt, kNoEntry);
  PutU32(e, kEntryRightAt, kNoEntry);
  PutU32(e, kEntryChildAt, child);
  PutU32(e, kEntryStartAt, start_sector);
  PutU32(e, kEntrySizeAt, size);
  return e;
}

// Its type stays zero, which marks the entry as unused, but the links need kNoEntry because zero
// would point to the root.
std::string UnusedEntry() {
  std::string e(kEntrySize, '\0');
  PutU32(e, kEntryLeftAt, kNoEntry);
  PutU32(e, kEntryRightAt, kNoEntry);
  PutU32(e, kEntryChildAt, kNoEntry);
  return e;
}

}  // namespace

bool HasCompoundSignature(std::string_view head) { return head.starts_with(kMagic); }

// The result holds its own copy of the stream's bytes, while its piece offsets refer to positions
// in the file.
Result<StreamInFile> ReadCompoundStreamInFile(std::string_view file, std::string_view stream_name) {
  Result<CompoundFile> cf = CompoundFile::Open(file);
  if (!cf.ok()) return cf.status();
  return cf->ReadStream(stream_name);
}

Result<std::string> ReadCompoundStream(std::string_view file, std::string_view stream_name) {
  Result<StreamInFile> stream = ReadCompoundStreamInFile(file, stream_name);
  if (!stream.ok()) return stream.status();
  return std::move(stream->bytes);
}

Result<std::string> WriteCompoundFile(std::string_view stream_name, std::string_view stream) {
  if (stream_name.empty() || stream_name.size() > 31)
    return Status::InvalidData("compound file: a stream name must have 1 to 31 characters");
  // A reader looks for anything below the cutoff in the mini stream, and the file written here has
  // none.
  if (stream.size() < kMiniStreamCutoff)
    return Status::InvalidData("compound file: a stream below 4096 bytes needs a mini stream");
  if (stream.size() > 0xFFFFFFFFu) return Status::InvalidData("compound file: stream too long");

  // FAT sectors take up FAT slots themselves, hence the search for a count that fits: 126 stream
  // sectors need one (126 + 1 + 1 = 128), 127 need two.
  const std::size_t stream_sectors = SectorsFor(stream.size());
  // The FAT must also cover its own sectors and the directory sector.
  std::size_t fat_sectors = 1;
  while (fat_sectors * kEntriesPerFatSector < stream_sectors + fat_sectors + 1) ++fat_sectors;
  // With 109 FAT sectors there are 13952 slots; less those sectors and the directory, 13842 are
  // left for the stream, or 7087104 bytes.
  if (fat_sectors > kHeaderFatSlots)
    return Status::InvalidData("compound file: stream too long for a FAT without DIFAT sectors");
  // Sector numbers run on without gaps from the stream at 0. A stream of 4096 bytes has sectors 0
  // to 7, the FAT 8 and the directory 9, ten in all.
  const std::size_t first_fat = stream_sectors;
  const std::size_t directory_sector = first_fat + fat_sectors;
  const std::size_t total_sectors = directory_sector + 1;

  // Zero filled, so the unused end of the last stream sector and the header fields not set below,
  // such as the count of mini FAT sectors, are zero.
  std::string file(kCompoundHeaderSize + total_sectors * kSectorSize, '\0');

  // Header.
  PutBytes(file, 0, kMagic);
  PutU16(file, kMinorVersionAt, 0x003E);
  PutU16(file, kMajorVersionAt, 0x0003);
  PutU16(file, kByteOrderAt, kLittleEndian);
  PutU16(file, kSectorShiftAt, 9);  // 512-byte sectors
  PutU16(file, kMiniSectorShiftAt, kMiniSectorShift);
  PutU32(file, kFatSectorCountAt, static_cast<std::uint32_t>(fat_sectors));
  PutU32(file, kDirectoryStartAt, static_cast<std::uint32_t>(directory_sector));
  PutU32(file, kMiniCutoffAt, static_cast<std::uint32_t>(kMiniStreamCutoff));
  PutU32(file, kMiniFatStartAt, kEndOfChain);  // no mini FAT
  PutU32(file, kDifatStartAt, kEndOfChain);    // no DIFAT sectors
  for (std::size_t i = 0; i < kHeaderFatSlots; ++i) {
    std::uint32_t slot = i < fat_sectors ? static_cast<std::uint32_t>(first_fat + i) : kFreeSector;
    PutU32(file, kHeaderFatSlotsAt + 4 * i, slot);
  }

  // Stream sectors.
  PutBytes(file, kCompoundHeaderSize, stream);

  // FAT: the stream as one chain, then the FAT's own sectors, then the
  // directory; every other slot free.
  const std::size_t fat_at = kCompoundHeaderSize + first_fat * kSectorSize;
  // The tests depend on their order, each one taking the sectors the ones before have left. For a
  // stream of 4096 bytes slots 0 to 6 hold 1 to 7, slot 7 ends the chain, 8 is marked as FAT, 9
  // ends the directory and 10 to 127 are free.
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
  // The child link 1 is the index of the stream's entry, written next, so the two must keep these
  // places.
  PutBytes(file, dir_at, DirectoryEntry("Root Entry", kRootEntry, 1, kEndOfChain, 0));
  PutBytes(file, dir_at + kEntrySize,
           DirectoryEntry(stream_name, kStreamEntry, kNoEntry, 0,
                          static_cast<std::uint32_t>(stream.size())));
  // Four entries of 128 bytes fill the directory's one sector, so the two left over are written as
  // unused ones.
  PutBytes(file, dir_at + 2 * kEntrySize, UnusedEntry());
  PutBytes(file, dir_at + 3 * kEntrySize, UnusedEntry());
  return file;
}

}  // namespace glossa::pm6

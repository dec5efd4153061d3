/*
 * Reads a PageMaker document back from file bytes and lists its character and pinyin cells.
 * ReadPm6Document opens the compound file, joins the sectors of the PageMaker stream, and lets
 * StreamReader turn its table of contents into stories and frames. ListCells then works out where
 * each character falls on the page and matches pinyin frames to the characters below them, and
 * FormatCellListing prints the outcome; InspectPm6 runs the whole chain. Input may be damaged, so
 * offsets are checked before they are followed and chains are bounded against loops.
 */
#include "pm6/pm6_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "base/gbk_codec.h"
#include "base/user_text.h"

namespace glossa {
namespace {

Status NotPageMaker(const std::string& why) {
  return Status::InvalidData("not a PageMaker document: " + why);
}

bool Fits(std::string_view s, std::uint64_t at, std::uint64_t n) {
  // Comparing `n` with what is left, instead of adding it to `at`, keeps a huge offset from
  // wrapping round to a small sum.
  return at <= s.size() && n <= s.size() - at;
}
std::uint8_t U8(std::string_view s, std::size_t at) { return static_cast<std::uint8_t>(s[at]); }
// None of these small readers checks bounds; the caller must know the bytes exist. The low byte
// comes first: 34 12 reads as 0x1234.
std::uint16_t U16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(U8(s, at) | (U8(s, at + 1) << 8));
}
std::int16_t S16(std::string_view s, std::size_t at) {
  return static_cast<std::int16_t>(U16(s, at));
}
// Both halves are widened before the shift, since a 16-bit value is promoted to signed int and
// shifting its top bit there would overflow.
std::uint32_t U32(std::string_view s, std::size_t at) {
  return static_cast<std::uint32_t>(U16(s, at)) |
         (static_cast<std::uint32_t>(U16(s, at + 2)) << 16);
}

std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

// ---------------------------------------------------------------------------
// The compound file: header, FAT (through the DIFAT), directory, one stream.

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kDirEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;

// Holds only a view of the file, so the bytes must outlive the object. The header takes up the
// place of one sector, which puts sector n at (n + 1) * sector_size_: sector 0 of a file with
// 512-byte sectors begins at byte 512.
class CompoundFile {
 public:
  static Result<CompoundFile> Open(std::string_view file);
  // The stream named `name` (ASCII, compared without case) at the top level.
  Result<std::string> ReadStream(std::string_view name) const;

 private:
  explicit CompoundFile(std::string_view file) : file_(file) {}
  // The bytes of the sector chain from `start`, `size` of them.
  Result<std::string> ReadChain(std::uint32_t start, std::uint64_t size,
                                const std::string& what) const;
  Result<std::string> ReadMiniChain(std::uint32_t start, std::uint64_t size) const;

  std::string_view file_;
  std::size_t sector_size_ = 512;
  std::size_t sector_count_ = 0;  // whole sectors after the header
  int major_version_ = 3;
  // For each sector, the number of the next one in its chain.
  std::vector<std::uint32_t> fat_;
  // The directory's sectors joined together, read as entries of 128 bytes; entry 0 is the root.
  std::string directory_;
  // Streams shorter than this are kept in 64-byte pieces inside the mini stream and need
  // ReadMiniChain; the rest lie in ordinary sectors.
  std::uint32_t mini_cutoff_ = 4096;
  std::uint32_t mini_fat_start_ = kEndOfChain;
  std::uint32_t mini_fat_sectors_ = 0;
};

Result<CompoundFile> CompoundFile::Open(std::string_view file) {
  static constexpr std::string_view kMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  if (file.size() < 512 || file.substr(0, 8) != kMagic)
    return NotPageMaker("not a compound (OLE2) file");
  CompoundFile cf(file);
  cf.major_version_ = U16(file, 0x1A);
  const std::uint16_t shift = U16(file, 0x1E);
  if (U16(file, 0x1C) != 0xFFFE ||
      !((cf.major_version_ == 3 && shift == 9) || (cf.major_version_ == 4 && shift == 12)))
    return NotPageMaker("the compound file header is damaged");
  if (U16(file, 0x20) != 6) return NotPageMaker("the compound file header is damaged");
  // Only two shifts get this far: 9 gives sectors of 512 bytes, 12 gives 4096.
  cf.sector_size_ = std::size_t{1} << shift;
  if (file.size() < cf.sector_size_) return NotPageMaker("the compound file is truncated");
  // The check above guarantees at least one sector's worth of bytes, so the subtraction cannot go
  // below 0. A partial sector at the end is not counted: 5000 bytes in sectors of 512 give 9 - 1 =
  // 8.
  cf.sector_count_ = file.size() / cf.sector_size_ - 1;
  cf.mini_cutoff_ = U32(file, 0x38);
  cf.mini_fat_start_ = U32(file, 0x3C);
  cf.mini_fat_sectors_ = U32(file, 0x40);

  // FAT sector numbers: 109 in the header, the rest in the DIFAT chain.
  const std::uint32_t fat_sectors = U32(file, 0x2C);
  // Bounding the count by the sectors really present also bounds the memory the two tables below
  // can take.
  if (fat_sectors > cf.sector_count_) return NotPageMaker("the compound file is truncated");
  std::vector<std::uint32_t> fat_ids;
  // The 109 slots run from 0x4C to the end of the first 512 bytes, which Open has already found to
  // be there.
  for (std::size_t i = 0; i < 109 && fat_ids.size() < fat_sectors; ++i)
    fat_ids.push_back(U32(file, 0x4C + 4 * i));
  std::uint32_t difat = U32(file, 0x44);
  const std::size_t per_sector = cf.sector_size_ / 4;
  // Each DIFAT sector holds FAT sector numbers with the number of the next DIFAT sector in its
  // last slot: 127 and one link in 512 bytes. When the header names them all, the loop does not
  // run and `difat` is never looked at. Counting hops stops a chain that leads back into itself.
  for (std::size_t hops = 0; fat_ids.size() < fat_sectors; ++hops) {
    if (difat >= cf.sector_count_ || hops >= cf.sector_count_)
      return NotPageMaker("the compound file's sector table is damaged");
    const std::size_t at = (difat + 1) * cf.sector_size_;
    for (std::size_t i = 0; i + 1 < per_sector && fat_ids.size() < fat_sectors; ++i)
      fat_ids.push_back(U32(file, at + 4 * i));
    difat = U32(file, at + 4 * (per_sector - 1));
  }
  cf.fat_.reserve(fat_ids.size() * per_sector);
  for (std::uint32_t id : fat_ids) {
    if (id >= cf.sector_count_)
      return NotPageMaker("the compound file is truncated or its sector table is damaged");
    const std::size_t at = (id + std::size_t{1}) * cf.sector_size_;
    for (std::size_t i = 0; i < per_sector; ++i) cf.fat_.push_back(U32(file, at + 4 * i));
  }

  // The directory: a chain with no stated length.
  std::uint32_t dir = U32(file, 0x30);
  // Only the end mark closes this chain, so the hop count is what ends a looped one: a sound chain
  // cannot have more links than the file has sectors.
  for (std::size_t hops = 0; dir != kEndOfChain; ++hops) {
    if (dir >= cf.sector_count_ || dir >= cf.fat_.size() || hops >= cf.sector_count_)
      return NotPageMaker("the compound file's directory is damaged");
    cf.directory_.append(file.substr((dir + std::size_t{1}) * cf.sector_size_, cf.sector_size_));
    dir = cf.fat_[dir];
  }
  // Type 5 marks the root storage. The size test guarantees that entry 0 is complete, which
  // ReadMiniChain and ReadStream rely on when they read it.
  if (cf.directory_.size() < kDirEntrySize || U8(cf.directory_, 0x42) != 5)
    return NotPageMaker("the compound file has no root storage");
  return cf;
}

Result<std::string> CompoundFile::ReadChain(std::uint32_t start, std::uint64_t size,
                                            const std::string& what) const {
  // Checked before the reserve, so that a damaged size field cannot ask for more memory than the
  // file is long.
  if (size > file_.size()) return NotPageMaker(what + " is longer than the file");
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  std::uint32_t s = start;
  // Each turn adds at least one byte, so the loop ends even when the chain is circular. A size of
  // 1000 in sectors of 512 takes 512 and then 488 bytes. With size 0, `start` is never used, so a
  // start that names no sector is fine for an empty mini FAT.
  while (out.size() < size) {
    if (s >= sector_count_ || s >= fat_.size() || out.size() > file_.size())
      return NotPageMaker(what + " is truncated or its sector chain is damaged");
    const std::size_t take = std::min<std::size_t>(sector_size_, size - out.size());
    out.append(file_.substr((s + std::size_t{1}) * sector_size_, take));
    s = fat_[s];
  }
  return out;
}

// The mini stream is an ordinary chain whose start and size stand in the root entry, and the mini
// FAT links its 64-byte pieces. Both are read whole first, then the pieces are followed: piece 3
// lies at byte 192 of the mini stream and its link at byte 12 of the mini FAT.
Result<std::string> CompoundFile::ReadMiniChain(std::uint32_t start, std::uint64_t size) const {
  if (size > file_.size()) return NotPageMaker("the PageMaker stream is longer than the file");
  const std::string_view root(directory_.data(), kDirEntrySize);
  std::uint64_t root_size = U32(root, 0x78);
  // The upper half of a size counts only in version 4 files; in version 3 it is ignored here and
  // in ReadStream.
  if (major_version_ == 4) root_size |= static_cast<std::uint64_t>(U32(root, 0x7C)) << 32;
  Result<std::string> container = ReadChain(U32(root, 0x74), root_size, "the mini stream");
  if (!container.ok()) return container.status();
  Result<std::string> mini_fat_bytes =
      ReadChain(mini_fat_start_, std::uint64_t{mini_fat_sectors_} * sector_size_, "the mini FAT");
  if (!mini_fat_bytes.ok()) return mini_fat_bytes.status();
  const std::string& mf = mini_fat_bytes.value();
  const std::string& c = container.value();
  std::string out;
  std::uint32_t s = start;
  while (out.size() < size) {
    // The last piece of the mini stream may be short, so only its first byte is required here, and
    // `take` is cut to what is there.
    if (std::size_t{s} * 4 + 4 > mf.size() || !Fits(c, std::uint64_t{s} * kMiniSectorSize, 1))
      return NotPageMaker("the PageMaker stream is truncated or its mini chain is damaged");
    const std::size_t at = std::size_t{s} * kMiniSectorSize;
    const std::size_t take = std::min<std::size_t>(
        {kMiniSectorSize, static_cast<std::size_t>(size) - out.size(), c.size() - at});
    out.append(c, at, take);
    s = U32(mf, std::size_t{s} * 4);
  }
  return out;
}

Result<std::string> CompoundFile::ReadStream(std::string_view name) const {
  const std::size_t entries = directory_.size() / kDirEntrySize;
  auto entry = [&](std::size_t i) {
    return std::string_view(directory_).substr(i * kDirEntrySize, kDirEntrySize);
  };
  auto name_is = [&](std::string_view e) {
    const std::uint16_t bytes = U16(e, 0x40);
    // The stored length is in bytes of UTF-16 and includes the final zero: "PageMaker" has 9
    // letters, so 2 * (9 + 1) = 20. Comparing it first also keeps a longer name with the same
    // beginning from matching.
    if (bytes != 2 * (name.size() + 1)) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      std::uint16_t c = U16(e, 2 * i);
      if (c >= 'a' && c <= 'z') c = static_cast<std::uint16_t>(c - 'a' + 'A');
      char want = name[i];
      if (want >= 'a' && want <= 'z') want = static_cast<char>(want - 'a' + 'A');
      if (c != static_cast<unsigned char>(want)) return false;
    }
    return true;
  };
  // Walk the root's children (a binary tree through the sibling links).
  std::vector<std::uint32_t> todo{U32(entry(0), 0x4C)};
  std::vector<bool> seen(entries, false);
  while (!todo.empty()) {
    const std::uint32_t id = todo.back();
    todo.pop_back();
    // Links come from the file, so an entry may be named twice or lie outside the directory.
    // Marking entries as seen makes the walk end on a circular tree.
    if (id == kNoStream || id >= entries || seen[id]) continue;
    seen[id] = true;
    const std::string_view e = entry(id);
    // Type 2 is a stream. Storages are passed by without following their own children, which keeps
    // the search at the top level.
    if (U8(e, 0x42) == 2 && name_is(e)) {
      std::uint64_t size = U32(e, 0x78);
      if (major_version_ == 4) size |= static_cast<std::uint64_t>(U32(e, 0x7C)) << 32;
      if (size < mini_cutoff_) return ReadMiniChain(U32(e, 0x74), size);
      return ReadChain(U32(e, 0x74), size, "the PageMaker stream");
    }
    // Both sibling links are followed whatever the name compares to, so the stream is found even
    // in a tree that is not sorted.
    todo.push_back(U32(e, 0x44));
    todo.push_back(U32(e, 0x48));
  }
  return NotPageMaker("the compound file has no PageMaker stream");
}

// ---------------------------------------------------------------------------
// The PageMaker stream: header, table of contents, records.

enum : std::uint8_t {
  kPages = 0x05,
  kParagraphs = 0x0b,
  kText = 0x0d,
  kFonts = 0x13,
  kGlobalInfo = 0x18,
  kShapes = 0x19,
  kTextBlocks = 0x1a,
  kCharacterRuns = 0x1c,
};

// Element sizes of the record types that are read here.
std::optional<std::size_t> ElementSize(std::uint8_t type) {
  switch (type) {
    case kPages:
      return 472;
    case kParagraphs:
      return 80;
    case kText:
      return 1;
    case kFonts:
      return 94;
    case kGlobalInfo:
      return 2496;
    case kShapes:
      return 258;
    case kTextBlocks:
      return 36;
    case kCharacterRuns:
      return 30;
    default:
      return std::nullopt;
  }
}

// One run of equal elements in the stream; element i begins at offset + i * size. Records from one
// group share `seq`, and `size` is 0 for types ElementSize does not know.
struct Record {
  std::uint8_t type;
  std::uint16_t seq;
  std::uint16_t count;
  std::uint32_t offset;
  std::size_t size;  // bytes of one element
};

class StreamReader {
 public:
  explicit StreamReader(std::string_view s) : s_(s) {}
  Result<Pm6Document> Read();

 private:
  Status ReadTableOfContents();
  Status AddRecord(std::uint8_t type, std::uint16_t seq, std::uint16_t count, std::uint32_t offset);
  // Does no check of its own: AddRecord has verified the whole run for types of known size, so `i`
  // only has to be below `r.count`.
  std::string_view Element(const Record& r, std::size_t i) const {
    return s_.substr(r.offset + i * r.size, r.size);
  }
  std::vector<const Record*> OfType(std::uint8_t type) const;
  std::vector<const Record*> WithSeq(std::uint16_t seq, std::uint8_t type) const;
  std::optional<std::size_t> StoryOf(std::uint32_t text_block_id, Pm6Document& doc);

  std::string_view s_;
  std::vector<Record> records_;
  // Holds places in `records_` and not pointers, because it is filled while that vector still
  // grows and may move its contents.
  std::multimap<std::uint16_t, std::size_t> by_seq_;
  std::map<std::uint32_t, std::array<std::uint16_t, 6>> text_blocks_;
  // Keyed by the sequence numbers of text, runs and paragraphs; gives the story's index in the
  // document.
  std::map<std::array<std::uint16_t, 3>, std::size_t> story_of_records_;
  // Bytes and elements copied into stories. Real files name each story's
  // records once; a file whose text blocks name the same records over and
  // over would make copies without end, so a budget stops it.
  std::size_t copied_ = 0;
  bool over_budget_ = false;
};

Status StreamReader::AddRecord(std::uint8_t type, std::uint16_t seq, std::uint16_t count,
                               std::uint32_t offset) {
  // Empty records are dropped here, so each one kept has at least one element. Read depends on
  // that when it takes element 0 of the global information without looking at the count.
  if (count == 0) return Status::Ok();
  const std::optional<std::size_t> size = ElementSize(type);
  if (size && !Fits(s_, offset, std::uint64_t{count} * *size))
    return NotPageMaker("record " + std::to_string(seq) + " (type " + Hex(type) +
                        ") runs past the end of the stream");
  // A type of unknown size is kept without a bounds check. That holds only as long as nobody calls
  // Element on it, so a newly read type must first be added to ElementSize.
  records_.push_back({type, seq, count, offset, size.value_or(0)});
  by_seq_.emplace(seq, records_.size() - 1);
  return Status::Ok();
}

// Entries are 16 bytes each and their place in the table is their sequence number. A type of 0 is
// skipped but still uses up its number, otherwise later references would be off by one.
Status StreamReader::ReadTableOfContents() {
  const std::uint16_t entries = U16(s_, 0x2e);
  const std::uint32_t at = U32(s_, 0x30);
  if (!Fits(s_, at, std::uint64_t{entries} * 16))
    return NotPageMaker("the table of contents lies outside the stream");
  for (std::uint16_t seq = 0; seq < entries; ++seq) {
    const std::size_t e = at + std::size_t{seq} * 16;
    const std::uint8_t type = U8(s_, e + 1);
    const std::uint16_t count = U16(s_, e + 2);
    const std::uint32_t offset = U32(s_, e + 4);
    if (type == 0) continue;
    if (type != 1) {
      Status st = AddRecord(type, seq, count, offset);
      if (!st.ok()) return st;
      continue;
    }
    // A group: `count` entries of 10 bytes sharing this sequence number.
    if (!Fits(s_, offset, std::uint64_t{count} * 10))
      return NotPageMaker("group " + std::to_string(seq) + " lies outside the stream");
    for (std::uint16_t k = 0; k < count; ++k) {
      const std::size_t g = offset + std::size_t{k} * 10;
      Status st = AddRecord(U8(s_, g + 1), seq, U16(s_, g + 2), U32(s_, g + 4));
      if (!st.ok()) return st;
    }
  }
  return Status::Ok();
}

// The pointers lead into `records_`, so they stay good only once the table of contents has been
// read and the vector no longer grows.
std::vector<const Record*> StreamReader::OfType(std::uint8_t type) const {
  std::vector<const Record*> out;
  for (const Record& r : records_)
    if (r.type == type) out.push_back(&r);
  return out;
}

// Records with the same sequence number come out in the order they were added, which lets StoryOf
// join a text that is split over several records.
std::vector<const Record*> StreamReader::WithSeq(std::uint16_t seq, std::uint8_t type) const {
  std::vector<const Record*> out;
  auto [first, last] = by_seq_.equal_range(seq);
  for (auto it = first; it != last; ++it)
    if (records_[it->second].type == type) out.push_back(&records_[it->second]);
  return out;
}

// The story of a text block, read once however many frames show it.
std::optional<std::size_t> StreamReader::StoryOf(std::uint32_t text_block_id, Pm6Document& doc) {
  auto block = text_blocks_.find(text_block_id);
  if (block == text_blocks_.end()) return std::nullopt;
  const std::array<std::uint16_t, 6>& seqs = block->second;
  // Text blocks that name the same three records show the same story. They get the same index,
  // which is how frames threaded together can be recognised later.
  const std::array<std::uint16_t, 3> key{seqs[2], seqs[3], seqs[4]};
  if (auto known = story_of_records_.find(key); known != story_of_records_.end())
    return known->second;
  // A stream of 100000 bytes allows 265536 units, where text counts by byte and runs and
  // paragraphs by element. The fixed part leaves room for small files.
  const std::size_t budget = 2 * s_.size() + 65536;
  // `copied_` never shrinks, so once over the budget the flag stays set. StoryOf then returns
  // nothing, just as for a missing text block, and Read must look at `over_budget_` to tell the
  // two apart.
  auto spend = [&](std::size_t n) {
    copied_ += n;
    over_budget_ = copied_ > budget;
    return !over_budget_;
  };
  Pm6Story story;
  for (const Record* r : WithSeq(seqs[2], kText)) {
    if (!spend(r->count)) return std::nullopt;
    story.text.append(s_.substr(r->offset, r->count));
  }
  for (const Record* r : WithSeq(seqs[3], kCharacterRuns)) {
    if (!spend(r->count)) return std::nullopt;
    for (std::size_t i = 0; i < r->count; ++i) {
      std::string_view e = Element(*r, i);
      story.runs.push_back({U16(e, 0), U16(e, 2), U16(e, 4), U16(e, 6)});
    }
  }
  for (const Record* r : WithSeq(seqs[4], kParagraphs)) {
    if (!spend(r->count)) return std::nullopt;
    for (std::size_t i = 0; i < r->count; ++i) {
      std::string_view e = Element(*r, i);
      story.paragraphs.push_back({U16(e, 0), U8(e, 3)});
    }
  }
  doc.stories.push_back(std::move(story));
  story_of_records_.emplace(key, doc.stories.size() - 1);
  return doc.stories.size() - 1;
}

Result<Pm6Document> StreamReader::Read() {
  // 0x36 bytes take in the header fields read below, the last being the 4 bytes at 0x30 that
  // locate the table of contents.
  if (s_.size() < 0x36) return NotPageMaker("the PageMaker stream is too short");
  // The mark is read as little-endian, so the bytes FF 99 give 0x99FF and are accepted, while 99
  // FF give 0xFF99 and mean the other byte order.
  if (U16(s_, 6) == 0xFF99)
    return NotPageMaker("a big-endian (Macintosh) document is not supported");
  if (U16(s_, 6) != 0x99FF) return NotPageMaker("the PageMaker stream has no byte-order mark");
  Pm6Document doc;
  doc.version = U8(s_, 0x2a);
  Status st = ReadTableOfContents();
  if (!st.ok()) return st;
  doc.record_count = records_.size();

  const std::vector<const Record*> info = OfType(kGlobalInfo);
  if (info.empty()) return NotPageMaker("it has no global information record");
  {
    std::string_view g = Element(*info[0], 0);
    // The edges are measured from the page centre, so the size is their difference: 5953 - (-5953)
    // = 11906. The subtraction is done in int and cannot overflow.
    doc.page_width = S16(g, 0x3a) - S16(g, 0x36);
    doc.page_height = S16(g, 0x3c) - S16(g, 0x38);
  }
  for (const Record* r : OfType(kFonts)) {
    for (std::size_t i = 0; i < r->count; ++i) {
      std::string_view e = Element(*r, i);
      std::string_view name = e.substr(0, 64);
      // The name ends at its first zero byte; without one, `find` gives npos and all 64 bytes are
      // taken.
      doc.fonts.push_back({std::string(name.substr(0, name.find('\0'))), U8(e, 64)});
    }
  }
  for (const Record* r : OfType(kTextBlocks)) {
    for (std::size_t i = 0; i < r->count; ++i) {
      std::string_view e = Element(*r, i);
      std::array<std::uint16_t, 6> seqs;
      for (std::size_t k = 0; k < 6; ++k) seqs[k] = U16(e, 2 * k);
      // If an id occurs twice, the first text block keeps it, since emplace does not replace.
      text_blocks_.emplace(U32(e, 0x20), seqs);
    }
  }

  const std::vector<const Record*> pages = OfType(kPages);
  if (pages.empty()) return NotPageMaker("it has no page record");
  // Pages come from the first page record alone, and their order in it gives the page index.
  doc.page_count = pages[0]->count;
  std::set<const Record*> shape_lists_used;
  for (std::size_t p = 0; p < doc.page_count; ++p) {
    const std::uint16_t shapes_seq = U16(Element(*pages[0], p), 2);
    for (const Record* r : WithSeq(shapes_seq, kShapes)) {
      // Each shape list belongs to one page; a second page naming it would
      // only repeat its frames.
      if (!shape_lists_used.insert(r).second) {
        doc.warnings.push_back("page " + std::to_string(p + 1) +
                               " names the shape list of an earlier page; skipped");
        continue;
      }
      for (std::size_t i = 0; i < r->count; ++i) {
        std::string_view e = Element(*r, i);
        if (U8(e, 0) != 1) continue;  // not a text shape
        const std::uint32_t block_id = U32(e, 0x20);
        std::optional<std::size_t> story = StoryOf(block_id, doc);
        if (over_budget_)
          return NotPageMaker("its text blocks name the same records over and over");
        // A frame whose text block is missing costs only that frame and a warning, so the rest of
        // the document can still be listed.
        if (!story) {
          doc.warnings.push_back("a text frame on page " + std::to_string(p + 1) +
                                 " names text block " + std::to_string(block_id) +
                                 ", which does not exist; skipped");
          continue;
        }
        Pm6Frame f;
        f.page = p;
        f.box = {S16(e, 6), S16(e, 8), S16(e, 10), S16(e, 12)};
        f.story = *story;
        doc.frames.push_back(f);
      }
    }
  }
  return doc;
}

// ---------------------------------------------------------------------------
// Cells.

constexpr std::uint8_t kCharsetGb2312 = 0x86;
constexpr char16_t kPlaceholderCharacter = u'\u56D7';
// The length is given because the second byte is zero and would end a plain C string. The bytes
// are a count of 6, a zero and six letters, so PinyinLetters accepts this record too.
constexpr std::string_view kPinyinPlaceholder("\x06\x00rubeta", 8);

// A pinyin text placed on its page, in twips, before it is matched to a character.
struct PinyinCell {
  std::size_t page;
  int x, y;    // centre of the text, top of its line
  int height;  // its line height
  bool placeholder;
  std::string letters;
};

// The letters of a pinyin record, or nothing when `text` is no pinyin record.
std::optional<std::string> PinyinLetters(std::string_view text) {
  // A record has 8 bytes: the number of letters, a zero, and six places padded with zeros. A count
  // of 2, then 0, "ma" and four zeros gives "ma". A count of 0 gives an empty string, which is a
  // blank pinyin cell and differs from no value at all.
  if (text.size() != 8 || U8(text, 1) != 0 || U8(text, 0) > 6) return std::nullopt;
  const std::size_t n = U8(text, 0);
  for (std::size_t i = 0; i < 6; ++i) {
    const std::uint8_t c = U8(text, 2 + i);
    if (i < n ? (c < 0x21 || c > 0x7E) : c != 0) return std::nullopt;
  }
  return std::string(text.substr(2, n));
}

// Twips of a run's size and line height.
int Em(const Pm6CharacterRun& r) { return std::max(1, r.size * 2); }
// Sizes are tenths of a point and a point is 20 twips, hence the factor 2: size 120 is an em of
// 240. Leading 0xFFFF is automatic and gives 6/5 of the em, here 288. The minimum of 1 keeps a
// zero in the file from giving lines of no height.
int LineHeight(const Pm6CharacterRun& r) {
  return r.leading == 0xFFFF ? Em(r) * 6 / 5 : std::max(1, r.leading * 2);
}

// The run or paragraph that covers byte `at` of its story, by the lengths of
// those before it; the last one when they all end before `at`.
template <typename T>
const T& Covering(const std::vector<T>& items, std::size_t at) {
  // `items` must not be empty, or `back()` has nothing to return; callers check this. With lengths
  // 4 and 6, byte 3 falls to the first item, byte 4 to the second, and byte 12, past both, also to
  // the second.
  std::size_t end = 0;
  for (const T& item : items) {
    end += item.length;
    if (at < end) return item;
  }
  return items.back();
}

struct Placed {
  std::size_t byte;  // first byte of the cell in the story
  int advance;       // twips
  bool cell;         // a two-byte cell, not a single-byte character
};

// Lays a character story into lines the way a text frame does: full-width
// cells one em wide, single bytes half an em, a new line at a paragraph end
// or where the next unit no longer fits. Each cell's width and line height
// go to `cell_em` and `cell_height`.
void AddCharacterCells(const Pm6Frame& frame, const Pm6Story& story, std::vector<Pm6Cell>& cells,
                       std::vector<int>& cell_em, std::vector<int>& cell_height) {
  const std::string& t = story.text;
  // At least 1, so a frame whose edges coincide or are swapped still has a positive width to fill.
  const int width = std::max(1, frame.box.right - frame.box.left);
  std::vector<std::vector<Placed>> lines(1);
  std::vector<int> line_widths(1, 0);
  // `lines`, `line_widths` and `line_start` grow together, one entry per line. The start byte
  // later picks the run and paragraph that set the line's height and alignment, even for a line
  // with nothing in it.
  std::vector<std::size_t> line_start(1, 0);
  auto new_line = [&](std::size_t at) {
    lines.emplace_back();
    line_widths.push_back(0);
    line_start.push_back(at);
  };
  for (std::size_t i = 0; i < t.size();) {
    const std::uint8_t b = U8(t, i);
    if (b == 0x0D) {
      new_line(i + 1);
      ++i;
      continue;
    }
    const Pm6CharacterRun& run = Covering(story.runs, i);
    // Two zero bytes are an empty cell, and a byte from 0x81 up begins a two-byte GBK character.
    // Neither counts as a pair at the last byte of the text, where no second byte is left.
    const bool pair = i + 1 < t.size() && ((b == 0 && t[i + 1] == 0) || b >= 0x81);
    Placed u{i, pair ? Em(run) : Em(run) / 2, pair};
    if (b < 0x20 && !pair) u.advance = 0;  // tabs and control bytes take no cell
    // In a frame 600 wide with an em of 240, two cells take 480 and the third would reach 720, so
    // it begins a new line. A unit wider than the frame stays on its own line; without the test
    // for an empty line, a useless blank line would come before it.
    if (line_widths.back() + u.advance > width && !lines.back().empty()) new_line(i);
    lines.back().push_back(u);
    line_widths.back() += u.advance;
    i += pair ? 2 : 1;
  }

  // Lines past the frame's end are still listed; their depth is held within
  // int so that a huge story cannot overflow it.
  long long y = frame.box.top;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // The run at the start of a line sets the height of the whole line, even if larger text
    // follows on it.
    const Pm6CharacterRun& line_run = Covering(story.runs, line_start[l]);
    int x = frame.box.left;
    if (!story.paragraphs.empty()) {
      const std::uint8_t align = Covering(story.paragraphs, line_start[l]).align;
      // Alignment 1 moves the line right by all the free width and 2 by half of it: 480 used out
      // of 600 moves a centred line by 60. Other values leave it at the left edge.
      if (align == 1) x += width - line_widths[l];
      if (align == 2) x += (width - line_widths[l]) / 2;
    }
    for (const Placed& u : lines[l]) {
      // Single bytes only push `x` along; just two-byte units become cells in the listing.
      if (u.cell) {
        Pm6Cell c;
        c.page = frame.page;
        c.x = x + u.advance / 2;
        c.y = static_cast<int>(y);
        const std::string_view bytes = std::string_view(t).substr(u.byte, 2);
        if (bytes[0] == 0 && bytes[1] == 0) {
          c.state = Pm6CellState::kEmpty;
        } else {
          c.character = gbk::Decode(bytes);
          c.state = c.character.size() == 1 && c.character[0] == kPlaceholderCharacter
                        ? Pm6CellState::kPlaceholder
                        : Pm6CellState::kFilled;
        }
        cells.push_back(std::move(c));
        // These two lists run parallel to `cells`, and PairPinyin uses the same index for all
        // three, so nothing may be added to one alone.
        cell_em.push_back(u.advance);
        cell_height.push_back(LineHeight(line_run));
      }
      x += u.advance;
    }
    y = std::min<long long>(y + LineHeight(line_run), 1 << 28);
  }
}

// The font of the first run decides for the whole story. The caller must have made sure there is a
// run; a font index outside the list means it is no character story.
bool IsCharacterStory(const Pm6Story& story, const std::vector<Pm6Font>& fonts) {
  const std::uint16_t font = story.runs.front().font;
  return font < fonts.size() && fonts[font].charset == kCharsetGb2312;
}

// Pairs each pinyin cell with the character cell it stands over: the nearest
// cell below it on its page whose width takes in the pinyin's centre, within
// two lines. A character cell keeps only the nearest of several pinyin.
void PairPinyin(std::vector<Pm6Cell>& cells, const std::vector<int>& cell_em,
                const std::vector<int>& cell_height, const std::vector<PinyinCell>& pinyin,
                std::vector<Pm6Cell>& lone) {
  // Character cells by page, sorted by x, for a range search.
  std::map<std::size_t, std::vector<std::size_t>> by_page;
  // The widest cell on any page sets how far to each side the search has to look, since a cell's
  // centre can lie at most half its width from a pinyin it covers.
  int widest = 1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    by_page[cells[i].page].push_back(i);
    widest = std::max(widest, cell_em[i]);
  }
  for (auto& [page, ids] : by_page)
    std::sort(ids.begin(), ids.end(),
              [&](std::size_t a, std::size_t b) { return cells[a].x < cells[b].x; });

  // For each character cell, the pinyin that holds it so far and its distance.
  std::vector<std::optional<std::pair<long, std::size_t>>> best(cells.size());  // distance, pinyin
  std::vector<bool> placed(pinyin.size(), false);
  for (std::size_t p = 0; p < pinyin.size(); ++p) {
    const PinyinCell& py = pinyin[p];
    auto page = by_page.find(py.page);
    if (page == by_page.end()) continue;
    const std::vector<std::size_t>& ids = page->second;
    auto from = std::lower_bound(ids.begin(), ids.end(), py.x - widest / 2,
                                 [&](std::size_t i, int x) { return cells[i].x < x; });
    std::optional<std::pair<long, std::size_t>> pick;
    for (auto it = from; it != ids.end() && cells[*it].x <= py.x + widest / 2; ++it) {
      const Pm6Cell& c = cells[*it];
      // The window was sized for the widest cell, so each candidate is tested again with its own
      // width: at 240 wide, a centre may be up to 120 away.
      if (2 * std::abs(c.x - py.x) > cell_em[*it]) continue;
      // The gap runs from the middle of the pinyin line to the top of the character line. A pinyin
      // at 100 with height 120 and a character at 200 give 200 - 160 = 40. With a character line
      // of 288, gaps from -144 to 576 are accepted, so a slight overlap does no harm.
      const long gap = static_cast<long>(c.y) - (py.y + py.height / 2);
      if (gap < -cell_height[*it] / 2 || gap > 2L * cell_height[*it]) continue;
      if (!pick || gap < pick->first) pick = std::make_pair(gap, *it);
    }
    if (!pick) continue;
    auto& held = best[pick->second];
    if (!held || pick->first < held->first) {
      // The pinyin pushed out is not tried on another cell; it ends up among the lone ones. On
      // equal distance, the one that came first stays.
      if (held) placed[held->second] = false;
      held = std::make_pair(pick->first, p);
      placed[p] = true;
    }
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (!best[i]) continue;
    const PinyinCell& py = pinyin[best[i]->second];
    cells[i].has_pinyin_cell = true;
    cells[i].pinyin_placeholder = py.placeholder;
    cells[i].pinyin = py.letters;
  }
  for (std::size_t p = 0; p < pinyin.size(); ++p) {
    // A pinyin without a character is still listed, as a cell of its own at the pinyin's position,
    // so no text drops out unnoticed.
    if (placed[p]) continue;
    Pm6Cell c;
    c.page = pinyin[p].page;
    c.x = pinyin[p].x;
    c.y = pinyin[p].y;
    c.state = Pm6CellState::kNoCharacter;
    c.has_pinyin_cell = true;
    c.pinyin_placeholder = pinyin[p].placeholder;
    c.pinyin = pinyin[p].letters;
    lone.push_back(std::move(c));
  }
}

}  // namespace

Result<Pm6Document> ReadPm6Document(std::string_view file_bytes) {
  Result<CompoundFile> cf = CompoundFile::Open(file_bytes);
  if (!cf.ok()) return cf.status();
  Result<std::string> stream = cf->ReadStream("PageMaker");
  if (!stream.ok()) return stream.status();
  // The reader works on a view of `stream`, which lives until the return; texts and font names are
  // copied into the document, so nothing in it points back here.
  return StreamReader(stream.value()).Read();
}

// Sorts each story into characters, pinyin or other text. Character stories become cells at once,
// pinyin is collected and paired after all frames are known, because a pinyin frame may come
// before or after the characters it belongs to.
Result<std::vector<Pm6Cell>> ListCells(const Pm6Document& document) {
  std::vector<Pm6Cell> cells;
  std::vector<int> cell_em, cell_height;
  std::vector<PinyinCell> pinyin;
  // A story threaded through several frames is laid into its first frame only.
  std::vector<bool> story_laid(document.stories.size(), false);
  for (const Pm6Frame& frame : document.frames) {
    // The index is checked because the document comes from the caller and need not have been made
    // by ReadPm6Document.
    if (frame.story >= document.stories.size() || story_laid[frame.story]) continue;
    story_laid[frame.story] = true;
    const Pm6Story& story = document.stories[frame.story];
    if (story.text.empty()) continue;
    // Covering and IsCharacterStory both need at least one run, so this test has to stay ahead of
    // them.
    if (story.runs.empty())
      return Status::InvalidData("a text frame on page " + std::to_string(frame.page + 1) +
                                 " has no character run, so its cells cannot be placed");
    if (IsCharacterStory(story, document.fonts)) {
      AddCharacterCells(frame, story, cells, cell_em, cell_height);
      continue;
    }
    std::optional<std::string> letters = PinyinLetters(story.text);
    const bool placeholder = story.text == kPinyinPlaceholder;
    if (!letters && !placeholder) continue;  // some other text: no cell
    const Pm6CharacterRun& run = story.runs.front();
    const std::string shown = placeholder ? std::string("rubeta") : *letters;
    // Letters are taken as half an em wide: "ma" at an em of 240 is 2 * 240 / 2 = 240 twips.
    const int text_width = static_cast<int>(shown.size()) * Em(run) / 2;
    int x = (frame.box.left + frame.box.right) / 2;
    const std::uint8_t align = story.paragraphs.empty() ? 0 : story.paragraphs.front().align;
    // `x` starts as the middle of the frame, which is right for centred text (2). Left aligned
    // text and unknown values put the centre half a text width from the left edge, right aligned
    // text the same from the right.
    if (align == 0 || align >= 3) x = frame.box.left + text_width / 2;
    if (align == 1) x = frame.box.right - text_width / 2;
    pinyin.push_back({frame.page, x, frame.box.top, LineHeight(run), placeholder, shown});
  }

  std::vector<Pm6Cell> lone;
  PairPinyin(cells, cell_em, cell_height, pinyin, lone);
  cells.insert(cells.end(), std::make_move_iterator(lone.begin()),
               std::make_move_iterator(lone.end()));
  // Sorting comes after the pairing, as it breaks the match between `cells` and the two lists
  // beside it. The order is by page, then down, then across; on a tie, lone pinyin follow the
  // characters because they were appended last.
  std::stable_sort(cells.begin(), cells.end(), [](const Pm6Cell& a, const Pm6Cell& b) {
    if (a.page != b.page) return a.page < b.page;
    if (a.y != b.y) return a.y < b.y;
    return a.x < b.x;
  });
  return cells;
}

std::string FormatCellListing(const std::vector<Pm6Cell>& cells) {
  std::size_t filled = 0, empty = 0, placeholders = 0, lone = 0;
  std::string out;
  auto line = [&](std::size_t first, std::size_t last, const Pm6Cell& c, const std::string& what) {
    char head[64];
    if (first == last)
      std::snprintf(head, sizeof head, "%7zu  p%zu  ", first + 1, c.page + 1);
    else
      std::snprintf(head, sizeof head, "%zu-%zu  p%zu  ", first + 1, last + 1, c.page + 1);
    // Pads the head to 13 characters so that the text lines up: "3-7  p1  " has 9 and gets 4
    // spaces in front. Longer heads are left as they are.
    std::string h = head;
    if (h.size() < 13) h.insert(0, 13 - h.size(), ' ');
    out += h + what + "\n";
  };
  // A blank cell: no character and a blank or no pinyin; a placeholder cell:
  // both placeholders. Runs of two or more alike fold into one line.
  auto kind = [](const Pm6Cell& c) {
    // Kind 0 is never folded, so a cell with something to show, such as an empty character under a
    // pinyin with letters, gets its own line.
    if (c.state == Pm6CellState::kEmpty && c.pinyin.empty() && !c.pinyin_placeholder) return 1;
    if (c.state == Pm6CellState::kPlaceholder && (!c.has_pinyin_cell || c.pinyin_placeholder))
      return 2;
    return 0;
  };
  for (std::size_t i = 0; i < cells.size();) {
    const Pm6Cell& c = cells[i];
    switch (c.state) {
      case Pm6CellState::kFilled:
        ++filled;
        break;
      case Pm6CellState::kEmpty:
        ++empty;
        break;
      case Pm6CellState::kPlaceholder:
        ++placeholders;
        break;
      case Pm6CellState::kNoCharacter:
        ++lone;
        break;
    }
    const int k = kind(c);
    std::size_t j = i + 1;
    if (k != 0) {
      // The switch above has counted the first cell of the run, so only the others are added here.
      // A run stops at the end of a page, because its line names a single page.
      while (j < cells.size() && kind(cells[j]) == k && cells[j].page == c.page) {
        k == 1 ? ++empty : ++placeholders;
        ++j;
      }
    }
    if (j - i > 1) {
      line(i, j - 1, c, k == 1 ? "(empty)" : "(placeholders)");
      i = j;
      continue;
    }
    std::string character;
    switch (c.state) {
      case Pm6CellState::kFilled:
        character = ToUtf8(c.character);
        break;
      case Pm6CellState::kEmpty:
        character = "--";
        break;
      case Pm6CellState::kPlaceholder:
        character = ToUtf8(c.character) + " (placeholder)";
        break;
      case Pm6CellState::kNoCharacter:
        character = "(no character cell)";
        break;
    }
    std::string py;
    if (!c.has_pinyin_cell)
      py = "(no pinyin cell)";
    else if (c.pinyin_placeholder)
      py = "rubeta (placeholder)";
    else
      py = c.pinyin;
    line(i, i, c, py.empty() ? character : character + "  " + py);
    ++i;
  }
  // Lone pinyin are left out of the total, though they take a number in the listing; the last
  // number can therefore be higher than the total.
  const std::size_t total = filled + empty + placeholders;
  out += std::to_string(total) + " cells: " + std::to_string(filled) + " filled, " +
         std::to_string(empty) + " empty";
  if (placeholders) out += ", " + std::to_string(placeholders) + " placeholders";
  if (lone == 1) out += "; 1 pinyin cell stands over no character";
  if (lone > 1) out += "; " + std::to_string(lone) + " pinyin cells stand over no character";
  out += "\n";
  return out;
}

Result<std::string> InspectPm6(std::string_view file_bytes) {
  Result<Pm6Document> doc = ReadPm6Document(file_bytes);
  if (!doc.ok()) return doc.status();
  Result<std::vector<Pm6Cell>> cells = ListCells(doc.value());
  if (!cells.ok()) return cells.status();
  std::string listing = FormatCellListing(cells.value());
  std::string warnings;
  for (const std::string& w : doc->warnings) warnings += "warning: " + w + "\n";
  // The search starts before the final newline and so finds the one that ends the line above the
  // summary. Warnings go in after it, right before the summary. If the summary is the only line,
  // nothing is found and they go to the very front.
  const std::size_t summary = listing.rfind('\n', listing.size() - 2);
  listing.insert(summary == std::string::npos ? 0 : summary + 1, warnings);
  return listing;
}

}  // namespace glossa

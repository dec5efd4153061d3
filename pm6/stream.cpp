/*
 * Turns a PageMaker stream into a searchable list of records and, in the other direction, lays
 * queued records out as a new stream. When reading, one walker goes through the table and hands
 * the records to a callback, which either indexes them all or stops at the first match; both ways
 * pass through AddRecord and so share its extent check. When writing, entries are only queued
 * until Finish checks and places them: data first, then the group lists that hold its offsets,
 * then the table, then the header that points at the table.
 */
#include "pm6/stream.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "pm6/little_endian.h"
#include "pm6/stream_format.h"

namespace glossa::pm6 {
namespace {

std::string Hex(std::uint32_t v) {
  char buf[16];
  // Pads to at least two digits, so 0x0d prints as 0x0D; the longest result, 0x and eight digits,
  // fits the buffer.
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

// The element size of the record types whose elements the document reader
// reads; records of other types are indexed without a check of their extent,
// so that damage the reader never looks at does not make a file unreadable.
std::size_t ReadElementSize(std::uint8_t type) {
  switch (type) {
    case PageRecord::kType:
      return PageRecord::kSize;
    case ParagraphRecord::kType:
      return ParagraphRecord::kSize;
    case TextRecord::kType:
      return TextRecord::kSize;
    case FontRecord::kType:
      return FontRecord::kSize;
    case GlobalInfoRecord::kType:
      return GlobalInfoRecord::kSize;
    case ShapeRecord::kType:
      return ShapeRecord::kSize;
    case TextBlockRecord::kType:
      return TextBlockRecord::kSize;
    case CharacterRunRecord::kType:
      return CharacterRunRecord::kSize;
    // Zero tells AddRecord to skip the extent check. It is also stored as the record's element
    // size, so Element cannot be used on such a record.
    default:
      return 0;
  }
}

// Rounds up to a multiple of `to`, which must not be zero: with 64, 54 becomes 64 and 64 stays 64.
std::size_t AlignUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// The ten bytes that every table-of-contents and group entry starts with.
void PutEntryHead(std::string& s, std::size_t at, std::uint8_t type, std::uint16_t count,
                  std::uint32_t offset) {
  PutU8(s, at, 0);
  PutU8(s, at + TocEntry::kTypeAt, type);
  PutU16(s, at + TocEntry::kCountAt, count);
  PutU32(s, at + TocEntry::kOffsetAt, offset);
  PutU16(s, at + TocEntry::kEndMarkAt, 0xFFFF);
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading.

namespace {

// The stream header's checks; the version byte on success.
Result<std::uint8_t> ReadStreamHeader(std::string_view stream) {
  // Comes before the field reads, which all lie within the header's fixed size.
  if (stream.size() < StreamHeader::kSize)
    return Status::InvalidData("the PageMaker stream is too short");
  const std::uint16_t byte_order = GetU16(stream, StreamHeader::kByteOrderAt);
  if (byte_order == StreamHeader::kBigEndian)
    return Status::InvalidData("a big-endian (Macintosh) document is not supported");
  if (byte_order != StreamHeader::kLittleEndian)
    return Status::InvalidData("the PageMaker stream has no byte-order mark");
  // The version is passed on as found; no value is refused here.
  return GetU8(stream, StreamHeader::kVersionAt);
}

// Calls `visit(type, seq, count, offset)` for each record the table of
// contents names, group members one by one, until it returns false or fails.
template <typename Visit>
Status WalkTableOfContents(std::string_view stream, Visit visit) {
  // Reads header fields without a length check, so ReadStreamHeader must have succeeded on this
  // stream first.
  const std::uint16_t entries = GetU16(stream, StreamHeader::kTocCountAt);
  const std::uint32_t at = GetU32(stream, StreamHeader::kTocOffsetAt);
  // The size is computed in 64 bits so that the product cannot wrap before it is compared with the
  // stream's length.
  if (!Fits(stream, at, std::uint64_t{entries} * TocEntry::kSize))
    return Status::InvalidData("the table of contents lies outside the stream");
  // Real files give each group a list of its own, so the group entries read
  // take no more bytes than the stream has; lists named over and over would
  // index billions of records from a small file.
  std::uint64_t group_entries = 0;
  // A stream of 1024 bytes allows 102 group entries in all. Two table entries naming the same list
  // of 60 fit one at a time, but their total of 120 is refused.
  const std::uint64_t group_budget = stream.size() / GroupEntry::kSize;
  bool more = true;
  for (std::uint16_t seq = 0; seq < entries && more; ++seq) {
    const std::size_t e = at + std::size_t{seq} * TocEntry::kSize;
    const std::uint8_t type = GetU8(stream, e + TocEntry::kTypeAt);
    const std::uint16_t count = GetU16(stream, e + TocEntry::kCountAt);
    const std::uint32_t offset = GetU32(stream, e + TocEntry::kOffsetAt);
    // An unused entry still takes up its index, so the sequence numbers after it do not shift.
    if (type == 0) continue;
    if (type != kGroupType) {
      Result<bool> go_on = visit(type, seq, count, offset);
      if (!go_on.ok()) return go_on.status();
      more = go_on.value();
      continue;
    }
    if (!Fits(stream, offset, std::uint64_t{count} * GroupEntry::kSize))
      return Status::InvalidData("group " + std::to_string(seq) + " lies outside the stream");
    // The whole list is charged before its first member is visited, so a group that breaks the
    // budget hands nothing to the callback.
    group_entries += count;
    if (group_entries > group_budget)
      return Status::InvalidData("its table of contents names the same groups over and over");
    // Testing `more` here and in the outer loop lets a callback that returns false end the whole
    // walk from inside a group.
    for (std::uint16_t k = 0; k < count && more; ++k) {
      const std::size_t g = offset + std::size_t{k} * GroupEntry::kSize;
      // Groups are expanded one level only: a member whose own type is kGroupType goes to the
      // callback like any other record. The TocEntry offsets apply because a group entry is the
      // start of a table entry.
      Result<bool> go_on =
          visit(GetU8(stream, g + TocEntry::kTypeAt), seq, GetU16(stream, g + TocEntry::kCountAt),
                GetU32(stream, g + TocEntry::kOffsetAt));
      if (!go_on.ok()) return go_on.status();
      more = go_on.value();
    }
  }
  return Status::Ok();
}

}  // namespace

Result<StreamIndex> StreamIndex::Read(std::string_view stream) {
  Result<std::uint8_t> version = ReadStreamHeader(stream);
  if (!version.ok()) return version.status();
  StreamIndex index(stream);
  index.version_ = version.value();
  // The callback never asks to stop, so the walk ends early only on an error, and then the partly
  // filled index is dropped.
  Status st =
      WalkTableOfContents(stream,
                          [&index](std::uint8_t type, std::uint16_t seq, std::uint16_t count,
                                   std::uint32_t offset) -> Result<bool> {
                            Status added = index.AddRecord(type, seq, count, offset);
                            if (!added.ok()) return added;
                            return true;
                          });
  if (!st.ok()) return st;
  return index;
}

Result<std::optional<RecordRef>> StreamIndex::FindFirst(std::string_view stream,
                                                        std::uint8_t wanted) {
  Result<std::uint8_t> version = ReadStreamHeader(stream);
  if (!version.ok()) return version.status();
  // A throwaway index that receives at most one record, used so that AddRecord does the checking.
  StreamIndex probe(stream);
  Status st = WalkTableOfContents(stream,
                                  [&](std::uint8_t type, std::uint16_t seq, std::uint16_t count,
                                      std::uint32_t offset) -> Result<bool> {
                                    // Records without elements are passed over here because
                                    // AddRecord would accept them without storing anything, and
                                    // the walk would then stop with no result.
                                    if (type != wanted || count == 0) return true;
                                    Status added = probe.AddRecord(type, seq, count,
                                                                   offset);  // checks its extent
                                    if (!added.ok()) return added;
                                    return false;
                                  });
  if (!st.ok()) return st;
  // No match is a success with an empty optional, distinct from a damaged stream, which returns a
  // status.
  if (probe.records_.empty()) return std::optional<RecordRef>();
  return std::optional<RecordRef>(probe.records_.front());
}

Status StreamIndex::AddRecord(std::uint8_t type, std::uint16_t seq, std::uint16_t count,
                              std::uint32_t offset) {
  // Tested before the extent, so an empty record with a wild offset is ignored rather than
  // reported.
  if (count == 0) return Status::Ok();
  const std::size_t size = ReadElementSize(type);
  if (size != 0 && !Fits(stream_, offset, std::uint64_t{count} * size))
    return Status::InvalidData("record " + std::to_string(seq) + " (type " + Hex(type) +
                               ") runs past the end of the stream");
  records_.push_back({type, seq, count, offset, size});
  // Stores a position rather than a pointer because records_ may move its elements as it grows.
  by_seq_.emplace(seq, records_.size() - 1);
  return Status::Ok();
}

// Scans all records on each call. The pointers refer into this index and must not outlive it.
std::vector<const RecordRef*> StreamIndex::OfType(std::uint8_t type) const {
  std::vector<const RecordRef*> out;
  for (const RecordRef& r : records_)
    if (r.type == type) out.push_back(&r);
  return out;
}

std::vector<const RecordRef*> StreamIndex::WithSeq(std::uint16_t seq, std::uint8_t type) const {
  std::vector<const RecordRef*> out;
  // A multimap keeps equal keys in insertion order, which is what makes the result follow the
  // table.
  auto [first, last] = by_seq_.equal_range(seq);
  for (auto it = first; it != last; ++it)
    if (records_[it->second].type == type) out.push_back(&records_[it->second]);
  return out;
}

// ---------------------------------------------------------------------------
// Writing.

std::uint16_t StreamBuilder::Add(std::uint8_t type, std::uint16_t count, std::string bytes) {
  // Nothing is checked on adding; a bad size or offset shows up only in Finish. The returned
  // number is the entry's position, so entries must never be reordered or removed.
  entries_.push_back({type, {{count, std::move(bytes)}}, false, std::nullopt});
  return static_cast<std::uint16_t>(entries_.size() - 1);
}

std::uint16_t StreamBuilder::AddAt(std::uint8_t type, std::uint16_t count, std::string bytes,
                                   std::uint32_t offset) {
  entries_.push_back({type, {{count, std::move(bytes)}}, false, offset});
  return static_cast<std::uint16_t>(entries_.size() - 1);
}

std::uint16_t StreamBuilder::AddGroup(std::uint8_t type, std::vector<Part> parts) {
  // The group takes one sequence number however many parts it has, and Finish places the parts
  // separately.
  entries_.push_back({type, std::move(parts), true, std::nullopt});
  return static_cast<std::uint16_t>(entries_.size() - 1);
}

Result<std::string> StreamBuilder::Finish(std::uint8_t version) const {
  // The header holds the entry count in 16 bits.
  if (entries_.size() > 0xFFFF)
    return Status::InvalidData("PageMaker stream: more than 65535 table-of-contents entries");
  if (free_from_ < StreamHeader::kSize)
    return Status::InvalidData("PageMaker stream: the free area overlaps the stream header");

  // Fixed records: inside [header end, free_from), no two overlapping.
  std::vector<std::pair<std::size_t, std::size_t>> fixed;
  for (const Entry& e : entries_) {
    if (!e.fixed_offset) continue;
    // The end is exclusive, so a record may stop exactly at free_from_ and two records may touch.
    std::size_t first = *e.fixed_offset, end = first + e.parts[0].bytes.size();
    if (first < StreamHeader::kSize || end > free_from_)
      return Status::InvalidData("PageMaker stream: a fixed record lies outside its area");
    fixed.emplace_back(first, end);
  }
  // Once sorted by start, comparing neighbours is enough: if each record begins at or after the
  // previous end, no earlier one can reach it.
  std::sort(fixed.begin(), fixed.end());
  for (std::size_t i = 1; i < fixed.size(); ++i)
    if (fixed[i].first < fixed[i - 1].second)
      return Status::InvalidData("PageMaker stream: two fixed records overlap");

  // The zero-filled start covers the header and the whole fixed area, leaving gaps between fixed
  // records as zeros.
  std::string s(free_from_, '\0');
  std::size_t cursor = AlignUp(free_from_, 64);
  auto place = [&](const std::string& bytes) {
    std::size_t at = cursor;
    PutBytes(s, at, bytes);
    // Counting at least one byte moves the cursor on even for empty data, so no two placed blocks
    // share an offset. For example, 100 bytes at 64 end at 164 and the next block starts at 192.
    cursor = AlignUp(at + std::max<std::size_t>(bytes.size(), 1), 64);
    return static_cast<std::uint32_t>(at);
  };

  // Offsets of each entry's parts, then the group lists.
  std::vector<std::vector<std::uint32_t>> offsets(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    for (const Part& p : e.parts) {
      if (e.fixed_offset) {
        PutBytes(s, *e.fixed_offset, p.bytes);
        offsets[i].push_back(*e.fixed_offset);
      } else {
        // An empty part takes no space and is recorded at offset 0.
        offsets[i].push_back(p.bytes.empty() ? 0 : place(p.bytes));
      }
    }
  }
  // Needs a pass of its own after all the data, since each list holds the final offsets of its
  // parts.
  std::vector<std::uint32_t> group_list_at(entries_.size(), 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!e.group) continue;
    std::string list(e.parts.size() * GroupEntry::kSize, '\0');
    for (std::size_t k = 0; k < e.parts.size(); ++k)
      PutEntryHead(list, k * GroupEntry::kSize, e.type, e.parts[k].count, offsets[i][k]);
    group_list_at[i] = place(list);
  }

  // The table of contents.
  std::string toc(entries_.size() * TocEntry::kSize, '\0');
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    std::size_t at = i * TocEntry::kSize;
    if (e.group) {
      PutEntryHead(toc, at, kGroupType, static_cast<std::uint16_t>(e.parts.size()),
                   group_list_at[i]);
    } else {
      PutEntryHead(toc, at, e.type, e.parts[0].count, offsets[i][0]);
    }
    PutU8(toc, at + TocEntry::kOneAt, 1);
    // For a group the main type byte says only that it is a group, so this second one carries the
    // type of its members.
    PutU8(toc, at + TocEntry::kTypeAgainAt, e.type);
  }
  const std::uint32_t toc_at = place(toc);
  // Taken before padding: a table of two entries at 1984 ends at 2016, which the header records,
  // while the stream grows to 2048.
  const std::uint32_t used_end = static_cast<std::uint32_t>(toc_at + toc.size());
  s.resize(AlignUp(used_end, 1024), '\0');

  // Stream header.
  PutU16(s, StreamHeader::kByteOrderAt, StreamHeader::kLittleEndian);
  for (std::size_t i = 0; i < 5; ++i)
    PutU16(s, StreamHeader::kSeenAt + 2 * i, StreamHeader::kSeen[i]);
  // The header is filled in last because these values are known only once the table is placed. It
  // cannot overwrite a record, as the checks above keep all of them past its end.
  PutU32(s, StreamHeader::kUsedEndAt, used_end);
  PutU32(s, StreamHeader::kUsedEndAgainAt, used_end);
  PutU16(s, StreamHeader::kOneAt, 1);
  PutU8(s, StreamHeader::kVersionAt, version);
  PutU16(s, StreamHeader::kTocCountAt, static_cast<std::uint16_t>(entries_.size()));
  PutU32(s, StreamHeader::kTocOffsetAt, toc_at);
  PutU16(s, StreamHeader::kEndMarkAt, 0xFFFF);
  return s;
}

}  // namespace glossa::pm6

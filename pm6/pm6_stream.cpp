/*
 * Builds a PageMaker stream in memory from records that callers queue one at a time. The adding
 * methods append to entries_ and return the record's index, which is also its position in the
 * table of contents, so the order of calls fixes the numbering. Finish changes no member: it
 * checks the queue, then writes record bytes, group lists, the table of contents and the header,
 * in that order because each step needs offsets settled by the one before.
 */
#include "pm6/pm6_stream.h"

#include <algorithm>
#include <utility>

#include "pm6/byte_writer.h"

namespace glossa::pm6 {
namespace {

constexpr std::uint8_t kGroupType = 0x01;
// Ten head bytes, then a byte of 1 and the record type; the last four bytes stay zero.
constexpr std::size_t kTocEntrySize = 16;
constexpr std::size_t kGroupEntrySize = 10;

// Rounds up to a multiple of `to`, which must not be zero: with 64, 65 gives 128 and 64 stays 64.
std::size_t AlignUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// The ten bytes that every table-of-contents and group entry starts with.
void PutEntryHead(std::string& s, std::size_t at, std::uint8_t type, std::uint16_t count,
                  std::uint32_t offset) {
  PutU8(s, at, 0);
  PutU8(s, at + 1, type);
  PutU16(s, at + 2, count);
  PutU32(s, at + 4, offset);
  PutU16(s, at + 8, 0xFFFF);
}

}  // namespace

std::uint16_t StreamBuilder::Add(std::uint8_t type, std::uint16_t count, std::string bytes) {
  entries_.push_back({type, {{count, std::move(bytes)}}, false, std::nullopt});
  // The index is narrowed to 16 bits; Finish refuses a queue of more than 65535 entries, so a
  // wrapped index never ends up in a finished stream.
  return static_cast<std::uint16_t>(entries_.size() - 1);
}

std::uint16_t StreamBuilder::AddAt(std::uint8_t type, std::uint16_t count, std::string bytes,
                                   std::uint32_t offset) {
  entries_.push_back({type, {{count, std::move(bytes)}}, false, offset});
  return static_cast<std::uint16_t>(entries_.size() - 1);
}

std::uint16_t StreamBuilder::AddGroup(std::uint8_t type, std::vector<Part> parts) {
  entries_.push_back({type, std::move(parts), true, std::nullopt});
  return static_cast<std::uint16_t>(entries_.size() - 1);
}

Result<std::string> StreamBuilder::Finish(std::uint8_t version) const {
  if (entries_.size() > 0xFFFF)
    return Status::InvalidData("PageMaker stream: more than 65535 table-of-contents entries");
  if (free_from_ < kStreamHeaderSize)
    return Status::InvalidData("PageMaker stream: the free area overlaps the stream header");

  // Fixed records: inside [header end, free_from), no two overlapping.
  std::vector<std::pair<std::size_t, std::size_t>> fixed;
  for (const Entry& e : entries_) {
    if (!e.fixed_offset) continue;
    // Only AddAt sets a fixed offset, and it stores exactly one part, so parts[0] is the whole
    // record.
    std::size_t first = *e.fixed_offset, end = first + e.parts[0].bytes.size();
    if (first < kStreamHeaderSize || end > free_from_)
      return Status::InvalidData("PageMaker stream: a fixed record lies outside its area");
    fixed.emplace_back(first, end);
  }
  // Once sorted by start, comparing neighbours is enough to find an overlap; records that merely
  // touch pass.
  std::sort(fixed.begin(), fixed.end());
  for (std::size_t i = 1; i < fixed.size(); ++i)
    if (fixed[i].first < fixed[i - 1].second)
      return Status::InvalidData("PageMaker stream: two fixed records overlap");

  std::string s(free_from_, '\0');
  std::size_t cursor = AlignUp(free_from_, 64);
  auto place = [&](const std::string& bytes) {
    std::size_t at = cursor;
    PutBytes(s, at, bytes);
    // Even an empty block, such as the list of a group without parts, uses up 64 bytes, so no two
    // placed blocks share an offset.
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
        // An empty part takes no room and is recorded with offset 0.
        offsets[i].push_back(p.bytes.empty() ? 0 : place(p.bytes));
      }
    }
  }
  std::vector<std::uint32_t> group_list_at(entries_.size(), 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!e.group) continue;
    std::string list(e.parts.size() * kGroupEntrySize, '\0');
    for (std::size_t k = 0; k < e.parts.size(); ++k)
      PutEntryHead(list, k * kGroupEntrySize, e.type, e.parts[k].count, offsets[i][k]);
    group_list_at[i] = place(list);
  }

  // The table of contents.
  std::string toc(entries_.size() * kTocEntrySize, '\0');
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    std::size_t at = i * kTocEntrySize;
    if (e.group) {
      // A group's entry points to its list rather than to data and counts parts; the records' own
      // type goes in byte 11.
      PutEntryHead(toc, at, kGroupType, static_cast<std::uint16_t>(e.parts.size()),
                   group_list_at[i]);
    } else {
      PutEntryHead(toc, at, e.type, e.parts[0].count, offsets[i][0]);
    }
    PutU8(toc, at + 10, 1);
    PutU8(toc, at + 11, e.type);
  }
  const std::uint32_t toc_at = place(toc);
  const std::uint32_t used_end = static_cast<std::uint32_t>(toc_at + toc.size());
  // The header keeps the end before padding: with used_end 1500 the stream is 2048 bytes long.
  s.resize(AlignUp(used_end, 1024), '\0');

  // Stream header.
  PutU16(s, 6, 0x99FF);  // bytes FF 99: little-endian
  PutU16(s, 8, 0x23);
  PutU16(s, 10, 0x0209);
  PutU16(s, 12, 6);
  PutU16(s, 14, 12);
  PutU16(s, 16, 4);
  PutU32(s, 0x16, used_end);
  PutU32(s, 0x1a, used_end);
  PutU16(s, 0x26, 1);
  PutU8(s, 0x2a, version);
  PutU16(s, 0x2e, static_cast<std::uint16_t>(entries_.size()));
  PutU32(s, 0x30, toc_at);
  PutU16(s, 0x34, 0xFFFF);
  return s;
}

}  // namespace glossa::pm6

// The `PageMaker` stream: its header, the table of contents and the records
// it names (layouts in stream_format.h).
//
// StreamIndex reads a stream: the header and every table-of-contents entry,
// groups included. It reads untrusted bytes: the table, every group list and
// every record of a type the document reader reads must lie inside the
// stream, and group lists that the table names over and over (so that a small
// file would name billions of records) are refused. Errors are InvalidData
// with a message saying what is wrong ("the PageMaker stream has no
// byte-order mark", "record 18 (type 0x0D) runs past the end of the stream").
//
// StreamBuilder writes one. Each record gets the next sequence number (the
// index of its table-of-contents entry) when it is added. A record either has
// a fixed stream offset, or is laid out from `free_from` on in the order
// added; the group lists and the table of contents follow. Every record,
// group list and the table start at a multiple of 64, and the stream is
// padded to a multiple of 1024 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace glossa::pm6 {

// One record the table of contents names: `count` elements of
// `element_size` bytes from stream offset `offset`.
struct RecordRef {
  std::uint8_t type = 0;
  std::uint16_t seq = 0;  // sequence number; the members of a group share it
  std::uint16_t count = 0;
  std::uint32_t offset = 0;
  std::size_t element_size = 0;  // 0 for a type the document reader does not read
};

class StreamIndex {
 public:
  // The index of `stream`, which must outlive it. Records with no elements
  // are left out.
  static Result<StreamIndex> Read(std::string_view stream);
  // The first record of `type` with elements that `stream`'s table of
  // contents names (nothing when none does), found without indexing the
  // others: the header and the table are checked as Read checks them, up to
  // that record, and the record's extent as Read checks it.
  static Result<std::optional<RecordRef>> FindFirst(std::string_view stream, std::uint8_t type);

  std::uint8_t version() const { return version_; }
  std::size_t stream_size() const { return stream_.size(); }
  // Records named, group members counted one by one.
  std::size_t record_count() const { return records_.size(); }

  // The records of `type`, in table order.
  std::vector<const RecordRef*> OfType(std::uint8_t type) const;
  // The records of `type` under sequence number `seq`, in table order.
  std::vector<const RecordRef*> WithSeq(std::uint16_t seq, std::uint8_t type) const;
  // Element `i` (< r.count) of a record of a type the reader reads.
  std::string_view Element(const RecordRef& r, std::size_t i) const {
    return stream_.substr(r.offset + i * r.element_size, r.element_size);
  }

 private:
  explicit StreamIndex(std::string_view stream) : stream_(stream) {}
  Status AddRecord(std::uint8_t type, std::uint16_t seq, std::uint16_t count, std::uint32_t offset);

  std::string_view stream_;
  std::uint8_t version_ = 0;
  std::vector<RecordRef> records_;
  std::multimap<std::uint16_t, std::size_t> by_seq_;  // into records_
};

class StreamBuilder {
 public:
  // Records without a fixed offset are laid out from `free_from` (rounded up
  // to 64) on; it must lie past the header and past every fixed record.
  explicit StreamBuilder(std::uint32_t free_from) : free_from_(free_from) {}

  // A record of `count` elements whose bytes are `bytes`; returns its sequence
  // number.
  std::uint16_t Add(std::uint8_t type, std::uint16_t count, std::string bytes);
  // The same at the fixed stream offset `offset`.
  std::uint16_t AddAt(std::uint8_t type, std::uint16_t count, std::string bytes,
                      std::uint32_t offset);
  // Several records of one type under one sequence number, each part with its
  // element count and bytes (for lists longer than one entry may count).
  struct Part {
    std::uint16_t count;
    std::string bytes;
  };
  std::uint16_t AddGroup(std::uint8_t type, std::vector<Part> parts);

  std::uint16_t next_sequence_number() const { return static_cast<std::uint16_t>(entries_.size()); }

  // The whole stream. Fails when a fixed record overlaps the header, another
  // fixed record or the free area, or when there are more than 65535 entries.
  Result<std::string> Finish(std::uint8_t version) const;

 private:
  struct Entry {
    std::uint8_t type;
    std::vector<Part> parts;  // one part unless the entry is a group
    bool group;
    std::optional<std::uint32_t> fixed_offset;
  };
  std::uint32_t free_from_;
  std::vector<Entry> entries_;
};

}  // namespace glossa::pm6

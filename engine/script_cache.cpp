#include "engine/script_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/file_io.h"
#include "engine/cache_folder.h"
#include "engine/content_hash.h"
#include "engine/script_compiler.h"
#include "engine/script_format.h"

namespace glossa {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kImagePrefix = "script-";
constexpr std::string_view kRecordPrefix = "source-";

std::string ImageName(const ContentHash& hash, const ContentHash& additions) {
  const ContentHash named =
      additions == ContentHash{} ? hash : HashOf(hash.Hex() + additions.Hex());
  return std::string(kImagePrefix) + named.Hex() + "-v" + std::to_string(script_format::kVersion);
}

ContentHash HashOfAdditions(const SectionAdditions* additions) {
  return additions == nullptr ? ContentHash{} : additions->hash();
}

// --- the record of a script's path ----------------------------------------------

// A record: its stamp, when it was read and what it hashed to, in numbers of
// 64 bits (native order, as the images are), then their checksum.
struct Record {
  char magic[8];
  std::uint64_t version;
  std::uint64_t device, inode, size;
  std::int64_t modified_s, modified_ns, changed_s, changed_ns;
  std::int64_t read_at_s, read_at_ns;
  std::uint64_t hash_low, hash_high;
  std::uint64_t checksum;  // XXH3-64 of all before it
};
constexpr char kRecordMagic[8] = {'G', 'L', 'S', 'O', 'U', 'R', 'C', 'E'};
constexpr std::uint64_t kRecordVersion = 1;

std::string RecordName(const fs::path& script) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(script, ec);
  return std::string(kRecordPrefix) + HashOf((ec ? script : absolute).native()).Hex() + "-v" +
         std::to_string(kRecordVersion);
}

struct Recorded {
  SourceStamp stamp;
  timespec read_at{};
  ContentHash hash;
};

std::string RecordBytes(const Recorded& r) {
  Record record{};
  std::memcpy(record.magic, kRecordMagic, sizeof record.magic);
  record.version = kRecordVersion;
  record.device = r.stamp.device;
  record.inode = r.stamp.inode;
  record.size = r.stamp.size;
  record.modified_s = r.stamp.modified.tv_sec;
  record.modified_ns = r.stamp.modified.tv_nsec;
  record.changed_s = r.stamp.changed.tv_sec;
  record.changed_ns = r.stamp.changed.tv_nsec;
  record.read_at_s = r.read_at.tv_sec;
  record.read_at_ns = r.read_at.tv_nsec;
  record.hash_low = r.hash.low;
  record.hash_high = r.hash.high;
  record.checksum = ChecksumOf(
      std::string_view(reinterpret_cast<const char*>(&record), offsetof(Record, checksum)));
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

std::optional<Recorded> ReadRecord(const OpenedCacheFolder& folder, const std::string& name) {
  const std::optional<std::string> bytes = folder.OpenFile(name).ReadAll(sizeof(Record));
  if (!bytes || bytes->size() != sizeof(Record)) return std::nullopt;
  Record record;
  std::memcpy(&record, bytes->data(), sizeof record);
  if (std::memcmp(record.magic, kRecordMagic, sizeof record.magic) != 0 ||
      record.version != kRecordVersion ||
      record.checksum !=
          ChecksumOf(std::string_view(*bytes).substr(0, offsetof(Record, checksum)))) {
    return std::nullopt;
  }
  Recorded r;
  r.stamp.device = record.device;
  r.stamp.inode = record.inode;
  r.stamp.size = record.size;
  // The record keeps 64 bits; timespec's fields are narrower on wasm32.
  r.stamp.modified = {static_cast<time_t>(record.modified_s),
                      static_cast<long>(record.modified_ns)};
  r.stamp.changed = {static_cast<time_t>(record.changed_s), static_cast<long>(record.changed_ns)};
  r.read_at = {static_cast<time_t>(record.read_at_s), static_cast<long>(record.read_at_ns)};
  r.hash = {record.hash_low, record.hash_high};
  return r;
}

// The stamp of the script at `path` when it is a regular file of at most
// `max_size` bytes that can be opened for reading, else nothing: such a
// script is left to the reads that say what is wrong with it. Only a regular
// file is opened (and then without waiting, in case it was replaced since),
// so that a FIFO or a device given as the script is not touched here.
std::optional<SourceStamp> StampOfScript(const fs::path& path, std::size_t max_size) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      static_cast<std::uint64_t>(st.st_size) <= max_size;
  ::close(fd);
  if (!usable) return std::nullopt;
  return SourceStamp::Of(st);
}

timespec Now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

// --- the compiled image ------------------------------------------------------------

// A file mapped read-only and private, unmapped with its last owner.
class Mapping {
 public:
  // Null when the file is empty, larger than `max_size` or cannot be mapped,
  // or was cut short before it was mapped.
  static std::shared_ptr<const Mapping> Of(const CacheFile& file, std::size_t max_size) {
    const auto size = static_cast<std::uint64_t>(file.stat().st_size);
    if (size == 0 || size > max_size) return nullptr;
    void* at =
        ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, file.fd(), 0);
    if (at == MAP_FAILED) return nullptr;
    std::shared_ptr<const Mapping> mapping(
        new Mapping(static_cast<const char*>(at), static_cast<std::size_t>(size)));
    struct stat now {};
    if (::fstat(file.fd(), &now) != 0 || static_cast<std::uint64_t>(now.st_size) < size) {
      return nullptr;
    }
    return mapping;
  }
  ~Mapping() { ::munmap(const_cast<char*>(data_), size_); }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  std::string_view bytes() const { return {data_, size_}; }

 private:
  Mapping(const char* data, std::size_t size) : data_(data), size_(size) {}
  const char* data_;
  std::size_t size_;
};

// The compiled script kept for the script of `size` bytes hashed as `hash`.
// Its image is never larger than a few times the script: its texts' pieces
// (at most two bytes a byte of the script), their references (four bytes a
// character of two bytes), a few words a section and a fixed table.
Result<Script> FromCache(const OpenedCacheFolder& folder, const ContentHash& hash,
                         std::uint64_t size, const ContentHash& additions) {
  const std::string name = ImageName(hash, additions);
  const CacheFile file = folder.OpenFile(name);
  if (!file.is_open()) return Status::NotFound(name);
  std::shared_ptr<const Mapping> mapping = Mapping::Of(file, 8 * size + (std::size_t{1} << 20));
  if (mapping == nullptr) return Status::NotFound(name);
  Result<Script> script = Script::FromImage(mapping->bytes(), mapping);
  if (!script.ok()) return script.status();
  if (script->source_hash() != hash || script->source_size() != size ||
      script->additions_hash() != additions) {
    return Status::InvalidData("the compiled script was made from another script");
  }
  return script;
}

// The script compiled from its file's bytes as they are read now.
Result<Script> CompileFile(const fs::path& path, std::size_t max_size,
                           SectionAdditions* additions) {
  Result<std::string> bytes = ReadFileBytes(path, max_size);
  if (!bytes.ok()) return bytes.status();
  if (additions != nullptr) {
    if (Status prepared = additions->Prepare(); !prepared.ok()) return prepared;
  }
  auto image =
      std::make_shared<const std::string>(CompileScriptBytes(std::move(bytes).value(), additions));
  // An image just made is whole (see Script::FromBytes).
  return Script::FromImage(*image, image);
}

}  // namespace

SourceStamp SourceStamp::Of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size), st.st_mtim, st.st_ctim};
}

bool SourceStamp::operator==(const SourceStamp& other) const {
  const auto same = [](const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  return device == other.device && inode == other.inode && size == other.size &&
         same(modified, other.modified) && same(changed, other.changed);
}

bool SourceUnchanged(const SourceStamp& recorded, const SourceStamp& now, const timespec& read_at) {
  if (!(recorded == now)) return false;
  const bool whole_seconds = now.modified.tv_nsec == 0 && now.changed.tv_nsec == 0;
  const std::int64_t granularity_ns = whole_seconds ? 2'000'000'000 : 100'000'000;
  const auto ns = [](const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  };
  const std::int64_t settled = ns(read_at) - granularity_ns;
  return ns(now.modified) < settled && ns(now.changed) < settled;
}

Result<Script> LoadCompiledScript(const fs::path& path, std::size_t max_size, const fs::path& cache,
                                  SectionAdditions* additions) {
  const ContentHash added = HashOfAdditions(additions);
  const timespec read_at = Now();
  const std::optional<SourceStamp> before = StampOfScript(path, max_size);
  // A script that cannot be read fails as its read says, and makes no folder.
  if (!before) return CompileFile(path, max_size, additions);
  const OpenedCacheFolder folder = OpenedCacheFolder::Open(cache);
  if (!folder.usable()) return CompileFile(path, max_size, additions);

  // Unchanged since it was last read: its recorded hash names its image.
  const std::string record_name = RecordName(path);
  const std::optional<Recorded> recorded = ReadRecord(folder, record_name);
  if (recorded && SourceUnchanged(recorded->stamp, *before, recorded->read_at)) {
    Result<Script> cached = FromCache(folder, recorded->hash, before->size, added);
    if (cached.ok()) return cached;
  }

  ContentHasher hasher;
  std::uint64_t size = 0;
  const Status read = ReadFileInParts(path, max_size, [&](std::string_view part) {
    hasher.Add(part);
    size += part.size();
  });
  if (!read.ok()) return read;
  const ContentHash hash = hasher.Finish();
  // The record is kept only for bytes that are the file's whatever edit may
  // come: the file had the same stamp before and after it was read, and its
  // times lie far enough before the reading that a later edit changes them.
  const auto keep_record = [&](const ContentHash& kept_hash) {
    if (before->size != size || kept_hash != hash) return;
    const std::optional<SourceStamp> after = StampOfScript(path, max_size);
    if (!after || !SourceUnchanged(*before, *after, read_at)) return;
    folder.Keep(record_name, RecordBytes({*before, read_at, hash}), kRecordPrefix, kSourcesKept);
  };

  Result<Script> cached = FromCache(folder, hash, size, added);
  if (cached.ok()) {
    keep_record(hash);
    return cached;
  }
  // Compiled from the bytes read now, and kept under their own hash, in case
  // the file changed since it was hashed.
  Result<Script> script = CompileFile(path, max_size, additions);
  if (!script.ok()) return script;
  folder.Keep(ImageName(script->source_hash(), added), script->image(), kImagePrefix, kScriptsKept);
  keep_record(script->source_hash());
  return script;
}

}  // namespace glossa

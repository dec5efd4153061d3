/*
 * Loads a template and, where it can, takes its derived layout from a small index in the cache
 * instead of working it out again. The template's bytes are read and hashed first, since the hash
 * names the index and is also stored in it. An index that passes every test in ReadTemplateIndex
 * ends the load there; otherwise the template is checked, indexed and its layout derived, and a
 * new index is kept if the check passed. TemplateIndexBytes and ReadTemplateIndex are two halves
 * of one format and must change together.
 */
#include "pm6/loaded_template.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/cache_folder.h"
#include "engine/data_files.h"
#include "pm6/document_file.h"

namespace glossa::pm6 {
namespace fs = std::filesystem;

namespace {

// An index: the magic, the version, the template's size and hash, why its
// rows are unknown and the detail, the character cells, the pinyin cells and
// the row starts (each a count and the numbers), whether the first row
// centres the text's first line (one byte, 0 or 1), then the checksum of all
// before it. Numbers are little-endian, of 32 bits unless said.
constexpr std::string_view kMagic = "GLTINDEX";
// Raise this when the format changes, and also when DeriveLayout would give other rows for the
// same bytes, since a valid index is used in its place.
constexpr std::uint32_t kIndexVersion = 2;
constexpr std::string_view kFilePrefix = "template-";
constexpr std::size_t kMaxDetail = 4096;

std::string IndexFileName(const ContentHash& hash) {
  return std::string(kFilePrefix) + hash.Hex() + "-v" + std::to_string(kIndexVersion);
}

// Appends the low `bytes` bytes of `value`, lowest first, and drops higher ones: 0x0102 in 4 bytes
// is 02 01 00 00.
void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The count and each number must fit in 32 bits, as Put would cut them.
void PutNumbers(std::string& out, const std::vector<std::size_t>& numbers) {
  Put(out, numbers.size(), 4);
  for (std::size_t n : numbers) Put(out, n, 4);
}

// Reads an index front to back; any read past its end leaves it failed.
class IndexReader {
 public:
  explicit IndexReader(std::string_view bytes) : bytes_(bytes) {}
  bool failed() const { return failed_; }
  bool at_end() const { return at_ == bytes_.size(); }

  // Failure is sticky: later reads give 0 or nothing and do not move, so a caller may read many
  // fields and test failed() once. `at_` never passes the end, so the subtraction cannot wrap.
  std::uint64_t Take(int bytes) {
    if (failed_ || bytes_.size() - at_ < static_cast<std::size_t>(bytes)) {
      failed_ = true;
      return 0;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
    }
    at_ += static_cast<std::size_t>(bytes);
    return value;
  }
  std::string_view TakeText(std::size_t size) {
    if (failed_ || bytes_.size() - at_ < size) {
      failed_ = true;
      return {};
    }
    const std::string_view text = bytes_.substr(at_, size);
    at_ += size;
    return text;
  }
  std::vector<std::size_t> TakeNumbers() {
    const std::uint64_t count = Take(4);
    std::vector<std::size_t> numbers;
    // Bounding the count by the bytes left keeps a corrupt one from reserving huge memory: with 10
    // bytes left, a count of 3 fails because 10 / 4 is 2.
    if (failed_ || count > (bytes_.size() - at_) / 4) {
      failed_ = true;
      return numbers;
    }
    numbers.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) numbers.push_back(Take(4));
    return numbers;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// Whether each offset is one where `placeholder` stands in `bytes`, each
// after the one before.
bool PlaceholdersStandAt(const std::vector<std::size_t>& offsets, std::string_view placeholder,
                         std::string_view bytes) {
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    // Placeholders may touch but not overlap: for one of 2 bytes, 10 then 12 passes and 10 then 11
    // does not.
    if (i > 0 && offsets[i] < offsets[i - 1] + placeholder.size()) return false;
    if (offsets[i] > bytes.size() || bytes.size() - offsets[i] < placeholder.size()) return false;
    if (bytes.substr(offsets[i], placeholder.size()) != placeholder) return false;
  }
  return true;
}

// Rows must start at cell 0, strictly ascend and stay below `cells`: with 12 cells, {0, 5, 9}
// holds and {0, 5, 5} does not. An empty list passes, so the caller judges whether rows may be
// missing.
bool RowsHold(const std::vector<std::size_t>& row_starts, std::size_t cells) {
  for (std::size_t i = 0; i < row_starts.size(); ++i) {
    if (i == 0 ? row_starts[i] != 0 : row_starts[i] <= row_starts[i - 1]) return false;
    if (row_starts[i] >= cells) return false;
  }
  return true;
}

Status NotAnIndex(std::string detail) {
  return Status::InvalidData("not an index of this template: " + std::move(detail));
}

}  // namespace

// The size is 65 bytes plus the detail plus 4 for each number: 10 character cells, 10 pinyin
// cells, 2 rows and no detail make 153.
std::string TemplateIndexBytes(const LoadedTemplate& loaded, const ContentHash& hash) {
  const DerivedLayout& derived = loaded.derived;
  std::string out(kMagic);
  Put(out, kIndexVersion, 4);
  Put(out, loaded.indexed.bytes.size(), 8);
  Put(out, hash.low, 8);
  Put(out, hash.high, 8);
  Put(out, static_cast<std::uint32_t>(derived.rows_unknown), 4);
  // Cut to the limit the reader enforces, or a long detail would make the index unreadable.
  const std::string_view detail = std::string_view(derived.detail).substr(0, kMaxDetail);
  Put(out, detail.size(), 4);
  out += detail;
  PutNumbers(out, loaded.indexed.placeholders.characters);
  PutNumbers(out, loaded.indexed.placeholders.pinyin);
  PutNumbers(out, derived.layout.row_starts);
  Put(out, derived.layout.centres_first_line ? 1 : 0, 1);
  // The checksum is computed before Put appends to `out`, so it covers everything but itself.
  Put(out, ChecksumOf(out), 8);
  return out;
}

Result<DerivedLayout> ReadTemplateIndex(std::string_view index, std::string_view template_bytes,
                                        const ContentHash& hash) {
  // Guarantees that the subtraction of the checksum's 8 bytes below cannot wrap.
  if (index.size() < kMagic.size() + 8) return NotAnIndex("it is too short");
  const std::string_view body = index.substr(0, index.size() - 8);
  IndexReader checksum(index.substr(body.size()));
  if (checksum.Take(8) != ChecksumOf(body)) return NotAnIndex("its checksum does not hold");
  IndexReader in(body);
  if (in.TakeText(kMagic.size()) != kMagic || in.Take(4) != kIndexVersion) {
    return NotAnIndex("it is of another kind or version");
  }
  const std::uint64_t size = in.Take(8);
  ContentHash named;
  named.low = in.Take(8);
  named.high = in.Take(8);
  if (size != template_bytes.size() || named != hash) {
    return NotAnIndex("it was made from another template");
  }
  const std::uint64_t why = in.Take(4);
  const std::uint64_t detail_size = in.Take(4);
  // Tested before the cast to RowsUnknown; an enumerator placed after kPinyinNotOver would be
  // refused here.
  if (why > static_cast<std::uint64_t>(RowsUnknown::kPinyinNotOver) || detail_size > kMaxDetail) {
    return NotAnIndex("its rows are of no known kind");
  }
  // Starting from SpliceLayout supplies what the index does not store, such as the placeholder
  // texts compared below.
  DerivedLayout derived{SpliceLayout(), static_cast<RowsUnknown>(why),
                        std::string(in.TakeText(detail_size))};
  TemplateLayout& layout = derived.layout;
  layout.character_cells = in.TakeNumbers();
  layout.pinyin_cells = in.TakeNumbers();
  layout.row_starts = in.TakeNumbers();
  const std::uint64_t centres = in.Take(1);
  // One test covers all the reads above, and at_end refuses extra bytes even under a valid
  // checksum.
  if (in.failed() || !in.at_end()) return NotAnIndex("it is cut short or runs on");
  if (centres > 1 || (centres == 1 && layout.row_starts.empty())) {
    return NotAnIndex("its first row is of no known kind");
  }
  layout.centres_first_line = centres == 1;
  if (!PlaceholdersStandAt(layout.character_cells, layout.character_placeholder, template_bytes) ||
      !PlaceholdersStandAt(layout.pinyin_cells, layout.pinyin_placeholder, template_bytes)) {
    return NotAnIndex("a placeholder is not where it says");
  }
  const bool known = derived.rows_unknown == RowsUnknown::kKnown;
  // Known rows need at least one row start and no detail; unknown rows need a detail and no row
  // starts.
  if (known != !layout.row_starts.empty() || known != derived.detail.empty() ||
      !RowsHold(layout.row_starts, layout.character_cells.size())) {
    return NotAnIndex("its rows do not hold");
  }
  return derived;
}

Result<LoadedTemplate> LoadTemplateFile(const fs::path& path, bool check, const fs::path& cache) {
  Result<std::string> bytes = LoadTemplate(path, SpliceLayout());
  if (!bytes.ok()) return bytes.status();
  const OpenedCacheFolder folder = OpenedCacheFolder::Open(cache);
  ContentHash hash;
  if (folder.usable()) {
    hash = HashOf(bytes.value());
    const std::optional<std::string> index =
        folder.OpenFile(IndexFileName(hash)).ReadAll(kMaxTemplateBytes);
    // A missing or refused index is no error: control falls through to the full path, which still
    // needs `bytes`, so they are moved only on success.
    if (index) {
      Result<DerivedLayout> derived = ReadTemplateIndex(*index, bytes.value(), hash);
      if (derived.ok()) {
        // The offsets are copied, not moved, because the returned layout keeps its own cells.
        PlaceholderOffsets placeholders{derived->layout.character_cells,
                                        derived->layout.pinyin_cells};
        return LoadedTemplate{IndexedTemplate{std::move(bytes).value(), std::move(placeholders)},
                              std::move(derived).value()};
      }
    }
  }
  // Runs even when `check` is false, because its result also decides whether an index may be kept.
  // That is why the early return above can skip it.
  const Status checked = CheckTemplate(bytes.value(), SpliceLayout());
  if (check && !checked.ok()) return checked.About(FileRole::kTemplate, path);
  Result<IndexedTemplate> indexed = IndexTemplate(std::move(bytes).value(), SpliceLayout());
  if (!indexed.ok()) return indexed.status();
  // Reads `indexed->bytes` because `bytes` has been moved from, and must come before `indexed` is
  // moved in turn.
  DerivedLayout derived = DeriveLayout(indexed->bytes);
  LoadedTemplate loaded{std::move(indexed).value(), std::move(derived)};
  // With `check` false, a template that failed is still returned but gets no index, so a later run
  // with `check` cannot pass it through the cache.
  if (checked.ok()) {
    folder.Keep(IndexFileName(hash), TemplateIndexBytes(loaded, hash), kFilePrefix, kTemplatesKept);
  }
  return loaded;
}

}  // namespace glossa::pm6

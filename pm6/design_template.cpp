#include "pm6/design_template.h"

#include <optional>

#include "engine/cache_folder.h"
#include "engine/data_files.h"
#include "pm6/design_file.h"
#include "pm6/document_file.h"
#include "pm6/little_endian.h"

namespace glossa::pm6 {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTemplatePrefix = "design-";
constexpr std::string_view kSumPrefix = "designsum-";
constexpr std::size_t kSumSize = 16;  // u64 size, u64 checksum

std::string Suffix(const PageDesign& design) {
  return DesignHash(design).Hex() + "-v" + std::to_string(kDesignTemplateVersion);
}

std::string SumOf(std::string_view bytes) {
  std::string sum(kSumSize, '\0');
  // The size as 64 bits, whatever the width of size_t (32 bits on wasm32).
  const std::uint64_t size = bytes.size();
  PutU32(sum, 0, static_cast<std::uint32_t>(size));
  PutU32(sum, 4, static_cast<std::uint32_t>(size >> 32));
  const std::uint64_t checksum = ChecksumOf(bytes);
  PutU32(sum, 8, static_cast<std::uint32_t>(checksum));
  PutU32(sum, 12, static_cast<std::uint32_t>(checksum >> 32));
  return sum;
}

// Writes one file of the design templates into the cache folder: the one
// place this file writes there.
void KeepInCache(const OpenedCacheFolder& folder, std::string_view name, std::string_view bytes,
                 std::string_view prefix) {
  folder.Keep(name, bytes, prefix, kDesignTemplatesKept);
}

// Whether the kept template `name` holds: its sum file agrees and it is a
// template.
bool KeptTemplateHolds(const OpenedCacheFolder& folder, const std::string& name,
                       const std::string& sum_name) {
  const std::optional<std::string> bytes = folder.OpenFile(name).ReadAll(kMaxTemplateBytes);
  const std::optional<std::string> sum = folder.OpenFile(sum_name).ReadAll(kSumSize);
  if (!bytes || !sum || *sum != SumOf(*bytes)) return false;
  return CheckTemplate(*bytes, SpliceLayout()).ok();
}

}  // namespace

ContentHash DesignHash(const PageDesign& design) {
  // The file's text, and what a design made otherwise (make_pm6_template's
  // options) may hold that no design file states: any page size, any face.
  NamedDesign unnamed{{}, {}, design};
  return HashOf(DesignText(unnamed) + "page " + std::to_string(design.page_width) + "x" +
                std::to_string(design.page_height) + "\nfont " + design.character_font +
                "\ngenerator " + std::to_string(kDesignTemplateVersion) + "\n");
}

Result<fs::path> DesignTemplateFile(const PageDesign& design, const fs::path& cache) {
  const OpenedCacheFolder folder = OpenedCacheFolder::Open(cache);
  if (!folder.usable()) {
    return Status::InvalidData(
        "the template of the design cannot be kept: the cache folder " +
        (cache.empty() ? std::string("is not known") : PathForMessage(cache) + " cannot be used"));
  }
  const std::string suffix = Suffix(design);
  const std::string name = std::string(kTemplatePrefix) + suffix + ".pm6";
  const std::string sum_name = std::string(kSumPrefix) + suffix;
  if (KeptTemplateHolds(folder, name, sum_name)) return cache / name;
  Result<std::string> bytes = BuildTemplate(design);
  if (!bytes.ok()) return bytes.status();
  KeepInCache(folder, name, bytes.value(), kTemplatePrefix);
  KeepInCache(folder, sum_name, SumOf(bytes.value()), kSumPrefix);
  if (!KeptTemplateHolds(folder, name, sum_name)) {
    return Status::InvalidData("the template of the design cannot be kept in the cache folder " +
                               PathForMessage(cache));
  }
  return cache / name;
}

}  // namespace glossa::pm6

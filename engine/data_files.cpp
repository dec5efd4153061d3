/*
 * Reads the replacement script and the template from disk, and checks that a template can take a
 * fill. Both loaders pass a failed read on with the file's role added, then apply one test of
 * their own: a script must hold a section, a template must reach the layout's minimum size.
 * CheckPlaceholders works on bytes already in memory. The error kinds build their message from the
 * path a status carries, with a generic name where it carries none.
 */
#include "engine/data_files.h"

#include <algorithm>

#include "engine/cache_folder.h"
#include "engine/script_cache.h"

namespace glossa {

namespace {

std::string NoCellsWhat(const Status& status, const char* cell) {
  const std::string path = PathForMessage(status.path());
  return (path.empty() ? std::string("the template") : path) + " has no " + cell +
         " placeholder where a document takes the filled text";
}

}  // namespace

const ErrorKind kNoSections = {"no sections", [](const Status& status) {
                                 const std::string path = PathForMessage(status.path());
                                 return (path.empty() ? std::string("the script") : path) +
                                        " holds no section: no line is \"[Found]\"";
                               }};
const ErrorKind kNoCharacterCells = {
    "no character cells", [](const Status& status) { return NoCellsWhat(status, "character"); }};
const ErrorKind kNoPinyinCells = {
    "no pinyin cells", [](const Status& status) { return NoCellsWhat(status, "pinyin"); }};
namespace {

// The placeholder must lie whole within one range, whose end is exclusive: in a range from 100 to
// 200, ten bytes at 190 fit and eleven do not.
bool InFilledRange(const TemplateLayout& layout, std::size_t first, std::size_t size) {
  for (const ByteRange& range : layout.filled_ranges) {
    if (first >= range.first && first + size <= range.end) return true;
  }
  return false;
}

}  // namespace

Result<Script> LoadScript(const std::filesystem::path& path) {
  Result<Script> script = LoadCompiledScript(path, kMaxScriptBytes, CacheFolder());
  if (!script.ok()) return script.status().As(FileRole::kScript);
  if (script->size() == 0) return Status::Of(kNoSections).About(FileRole::kScript, path);
  return script;
}

Result<std::string> LoadTemplate(const std::filesystem::path& path, const TemplateLayout& layout) {
  Result<std::string> bytes = ReadFileBytes(path, kMaxTemplateBytes);
  if (!bytes.ok()) return bytes.status().As(FileRole::kTemplate);
  // DocumentSeries compares the filled ranges at fixed offsets and needs at least this many bytes.
  if (bytes->size() < layout.MinimumTemplateSize()) {
    return Status::TooShort(bytes->size(), layout.MinimumTemplateSize())
        .About(FileRole::kTemplate, path);
  }
  return bytes;
}

Status CheckPlaceholders(std::string_view template_bytes, const TemplateLayout& layout) {
  const PlaceholderOffsets found = FindPlaceholders(template_bytes, layout);
  const auto inside = [&](const std::vector<std::size_t>& offsets, std::string_view placeholder) {
    return std::any_of(offsets.begin(), offsets.end(), [&](std::size_t offset) {
      return InFilledRange(layout, offset, placeholder.size());
    });
  };
  // One placeholder inside a range is enough, however many lie outside. Characters are tested
  // first, so a template lacking both kinds reports kNoCharacterCells.
  if (!inside(found.characters, layout.character_placeholder)) return Status::Of(kNoCharacterCells);
  if (!inside(found.pinyin, layout.pinyin_placeholder)) return Status::Of(kNoPinyinCells);
  return Status::Ok();
}

}  // namespace glossa

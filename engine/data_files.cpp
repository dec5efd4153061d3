#include "engine/data_files.h"

#include "base/gbk_codec.h"
#include "engine/template_fill.h"

namespace glossa {
namespace {

bool InFilledRange(const TemplateLayout& layout, std::size_t first, std::size_t size) {
  for (const ByteRange& range : layout.filled_ranges) {
    if (first >= range.first && first + size <= range.end) return true;
  }
  return false;
}

}  // namespace

Result<Script> LoadScript(const std::filesystem::path& path) {
  Result<std::string> bytes = ReadFileBytes(path, kMaxScriptBytes);
  if (!bytes.ok()) return bytes.status().As(FileRole::kScript);
  Script script = Script::FromBytes(bytes.value());
  if (script.size() == 0) return Status::NoSections().About(FileRole::kScript, path);
  return script;
}

Result<std::string> LoadTemplate(const std::filesystem::path& path, const TemplateLayout& layout) {
  Result<std::string> bytes = ReadFileBytes(path, kMaxTemplateBytes);
  if (!bytes.ok()) return bytes.status().As(FileRole::kTemplate);
  if (bytes->size() < layout.MinimumTemplateSize()) {
    return Status::TooShort(bytes->size(), layout.MinimumTemplateSize())
        .About(FileRole::kTemplate, path);
  }
  return bytes;
}

Status CheckPlaceholders(std::string_view template_bytes, const TemplateLayout& layout) {
  // The placeholders as the fill finds them: in the text the bytes decode to,
  // each unit at the byte offset its bytes start at.
  const std::u16string text = gbk::Decode(template_bytes);
  const PlaceholderText placeholders = PlaceholdersOf(layout);
  const std::u16string_view pinyin = placeholders.pinyin;
  bool character_found = false;
  bool pinyin_found = false;
  std::size_t offset = 0;
  for (std::size_t i = 0; i < text.size() && !(character_found && pinyin_found); ++i) {
    const char16_t c = text[i];
    if (!character_found && c == placeholders.character &&
        InFilledRange(layout, offset, layout.character_placeholder.size())) {
      character_found = true;
    }
    if (!pinyin_found && !pinyin.empty() && c == pinyin.front() &&
        std::u16string_view(text).substr(i, pinyin.size()) == pinyin &&
        InFilledRange(layout, offset, layout.pinyin_placeholder.size())) {
      pinyin_found = true;
    }
    offset += gbk::IsEscapedByte(c) ? 1 : static_cast<std::size_t>(gbk::ByteLength(c));
  }
  if (!character_found) return Status::NoCharacterCells();
  if (!pinyin_found) return Status::NoPinyinCells();
  return Status::Ok();
}

}  // namespace glossa

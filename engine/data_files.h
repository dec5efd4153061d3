// The files a run reads, read at the edges of the data path (the window and
// the command line) so that the annotate operation itself stays in memory.
// Each is refused by its size before it is read. Errors carry the file's role
// and path.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/status.h"
#include "engine/script.h"
#include "engine/template_layout.h"

namespace glossa {

// The script holds no section at all (empty, binary, or no line "[Found]").
extern const ErrorKind kNoSections;
// The template has no character placeholder, or no pinyin placeholder,
// where a document takes the filled text.
extern const ErrorKind kNoCharacterCells;
extern const ErrorKind kNoPinyinCells;

// The largest replacement script read: 256 MiB (the shipped ones are 12 MB).
inline constexpr std::size_t kMaxScriptBytes = kMaxFileBytes;
// The largest template read, and so the largest document: 64 MiB (the
// shipped template is 2.4 MB).
inline constexpr std::size_t kMaxTemplateBytes = std::size_t{64} << 20;

// The replacement script at `path`, compiled, through the cache folder of
// engine/script_cache.h (FileRole::kScript on failure). The file is GBK, or
// UTF-8 (UTF-16 with its byte-order mark) as a modern editor saves an edited
// copy, and read as it was saved (Script::FromBytes, DecodeDataText in
// base/text_file.h); the line of a byte that is no text in its encoding is
// the script's damaged_line(), which every run's report carries. A script
// larger than kMaxScriptBytes fails with kTooLarge, one with no section at
// all (empty, binary, or no line "[Found]") with kNoSections.
Result<Script> LoadScript(const std::filesystem::path& path);

// The template document's bytes at `path`; a template larger than
// kMaxTemplateBytes fails with kTooLarge, one shorter than `layout` needs with
// kTooShort. Errors are FileRole::kTemplate with the path. Whether the bytes
// are a template at all is CheckTemplate's question (pm6/document_file.h).
Result<std::string> LoadTemplate(const std::filesystem::path& path, const TemplateLayout& layout);

// Whether the fill finds in `template_bytes` a character placeholder and a
// pinyin placeholder of `layout` that lie inside its filled ranges, so that a
// document made from it holds at least one character with its pinyin. Fails
// with kNoCharacterCells or kNoPinyinCells.
Status CheckPlaceholders(std::string_view template_bytes, const TemplateLayout& layout);

}  // namespace glossa

// Document files: whether one can serve as the template of a layout, and the
// reading of one that tells its kind before it reads it whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/template_layout.h"

namespace glossa::pm6 {

// Whether `template_bytes` are a template for `layout`: a compound file whose
// directory holds the `PageMaker` stream, readable to its end, with a
// character placeholder and a pinyin placeholder where a document takes the
// filled text (CheckPlaceholders of engine/data_files.h). Fails with
// kNotPageMaker (detail() says what the container lacks), kNoCharacterCells
// or kNoPinyinCells; the caller adds the file's role and path.
// The file is no PageMaker document; detail() says what is wrong.
extern const ErrorKind kNotPageMaker;

// kNotPageMaker with `detail`.
Status NotPageMaker(std::string detail);

Status CheckTemplate(std::string_view template_bytes, const TemplateLayout& layout);

// The bytes of the document at `path`: a file larger than kMaxTemplateBytes,
// or one that does not start with the compound file signature, is refused
// (kTooLarge, kNotPageMaker) before it is read whole. Fails otherwise as
// ReadFileBytes; errors are FileRole::kDocument with the path.
Result<std::string> ReadDocumentFile(const std::filesystem::path& path);

}  // namespace glossa::pm6

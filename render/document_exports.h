// The pages of documents as word-processor files with real ruby: each row of
// cells a paragraph, each character with its toned pinyin as its ruby, in
// the document's faces and sizes, on its page size (page_paragraphs.h says
// what becomes what). `documents` are the documents of a run in order, each
// ReadCellPages of a .pm6 file's bytes; the result is the whole file. Both
// fail with kInvalidData only when the ZIP container cannot be written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "render/cell_pages.h"

namespace glossa::render {

// Word's DOCX (w:ruby), titled `title`, each document a section of its own.
Result<std::string> PagesAsDocx(const std::vector<CellPages>& documents, std::string_view title);
// OpenDocument text (text:ruby), titled `title`, each document on a master page of its own.
Result<std::string> PagesAsOdt(const std::vector<CellPages>& documents, std::string_view title);

}  // namespace glossa::render

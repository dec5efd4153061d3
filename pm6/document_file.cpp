/*
 * Two gates for document files: one tests bytes already in memory as a template, the other reads a
 * file from disk after a look at its first bytes.
 */
#include "pm6/document_file.h"

#include "base/file_io.h"
#include "engine/data_files.h"
#include "pm6/compound_file.h"

namespace glossa::pm6 {

Status CheckTemplate(std::string_view template_bytes, const TemplateLayout& layout) {
  Result<std::string> stream = ReadCompoundStream(template_bytes, "PageMaker");
  if (!stream.ok()) return Status::NotPageMaker(stream.status().detail());
  return CheckPlaceholders(template_bytes, layout);
}

Result<std::string> ReadDocumentFile(const std::filesystem::path& path) {
  Result<std::string> head = ReadFileHead(path, kCompoundSignatureSize);
  if (!head.ok()) return head.status().As(FileRole::kDocument);
  if (!HasCompoundSignature(head.value())) {
    // This status is made here, so it needs both role and path; the read errors only have their
    // role set.
    return Status::NotPageMaker("not a compound (OLE2) file").About(FileRole::kDocument, path);
  }
  Result<std::string> bytes = ReadFileBytes(path, kMaxTemplateBytes);
  if (!bytes.ok()) return bytes.status().As(FileRole::kDocument);
  return bytes;
}

}  // namespace glossa::pm6

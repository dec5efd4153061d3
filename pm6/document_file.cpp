/*
 * Judges whether bytes can serve as a template, and reads document files, reporting what is wrong
 * with the container as kNotPageMaker. NotPageMaker makes that error without a path;
 * ReadDocumentFile adds the role and path, which the message then names.
 */
#include "pm6/document_file.h"

#include "base/file_io.h"
#include "engine/data_files.h"
#include "pm6/compound_file.h"

namespace glossa::pm6 {

const ErrorKind kNotPageMaker = {"not PageMaker", [](const Status& status) {
                                   const std::string path = PathForMessage(status.path());
                                   return (path.empty() ? std::string("the file") : path) +
                                          " is not a PageMaker document: " + status.detail();
                                 }};

Status NotPageMaker(std::string detail) {
  ErrorFields fields;
  fields.detail = std::move(detail);
  return Status::Of(kNotPageMaker, std::move(fields));
}

Status CheckTemplate(std::string_view template_bytes, const TemplateLayout& layout) {
  // Read only to learn whether it can be read; the placeholders are looked for in the bytes of the
  // file, not in this stream.
  Result<std::string> stream = ReadCompoundStream(template_bytes, "PageMaker");
  if (!stream.ok()) return NotPageMaker(stream.status().detail());
  return CheckPlaceholders(template_bytes, layout);
}

Result<std::string> ReadDocumentFile(const std::filesystem::path& path) {
  Result<std::string> head = ReadFileHead(path, kCompoundSignatureSize);
  if (!head.ok()) return head.status().As(FileRole::kDocument);
  // The kind is judged before the size, so a huge file of another kind gives kNotPageMaker, not
  // kTooLarge.
  if (!HasCompoundSignature(head.value())) {
    return NotPageMaker("not a compound (OLE2) file").About(FileRole::kDocument, path);
  }
  Result<std::string> bytes = ReadFileBytes(path, kMaxTemplateBytes);
  if (!bytes.ok()) return bytes.status().As(FileRole::kDocument);
  return bytes;
}

}  // namespace glossa::pm6

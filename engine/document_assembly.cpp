#include "engine/document_assembly.h"

#include "base/error_context.h"
#include "base/file_io.h"
#include "base/gbk_codec.h"

namespace glossa {
namespace {

Status TooShort(const std::string& what, std::size_t length) {
  return Status::InvalidData(what + " has " + std::to_string(length) +
                             " bytes; a document needs at least " + std::to_string(kSpliceEnd));
}

}  // namespace

Status WriteTextImage(std::u16string_view text, const std::filesystem::path& path) {
  Result<std::string> bytes = gbk::Encode(text);
  if (!bytes.ok()) {
    return Status::InvalidData("cannot write the text image " + PathForMessage(path) + ": " +
                               bytes.status().message());
  }
  bytes.value() += "\r\n";
  return WriteFileAtomically(path, bytes.value());
}

Result<std::string> SpliceDocumentBytes(std::string_view image_bytes,
                                        std::string_view template_bytes) {
  if (template_bytes.size() < kSpliceEnd) return TooShort("the template", template_bytes.size());
  if (image_bytes.size() < kSpliceEnd) return TooShort("the text image", image_bytes.size());
  std::string document(template_bytes);
  for (const SpliceRange& range : kSpliceRanges) {
    if (range.source != SpliceRange::Source::kTextImage) continue;
    document.replace(range.first, range.end - range.first,
                     image_bytes.substr(range.first, range.end - range.first));
  }
  return document;
}

Result<std::string> SpliceDocument(const std::filesystem::path& image_path,
                                   const std::filesystem::path& template_path) {
  Result<std::string> image = ReadFileBytes(image_path);
  if (!image.ok()) return CannotRead("text image", image.status());
  Result<std::string> template_bytes = ReadFileBytes(template_path);
  if (!template_bytes.ok()) return CannotRead("template", template_bytes.status());
  if (template_bytes->size() < kSpliceEnd) {
    return TooShort("the template " + PathForMessage(template_path), template_bytes->size());
  }
  if (image->size() < kSpliceEnd) {
    return TooShort("the text image " + PathForMessage(image_path), image->size());
  }
  return SpliceDocumentBytes(image.value(), template_bytes.value());
}

Status WriteDocument(std::string_view document_bytes, const std::filesystem::path& path) {
  // An empty document is what there is before the first run; writing it would
  // only replace a file with nothing.
  if (document_bytes.empty()) {
    return Status::InvalidData("there is no document yet: annotate a text first");
  }
  return WriteFileAtomically(path, document_bytes);
}

}  // namespace glossa

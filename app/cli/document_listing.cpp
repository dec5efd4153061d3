/*
 * Reads a document whole and passes its bytes to pm6::InspectDocument; a failed read returns its
 * status unchanged, while a listing error gets the path put before it.
 */
#include "app/cli/document_listing.h"

#include "pm6/cell_listing.h"
#include "pm6/document_file.h"

namespace glossa::cli {

Result<std::string> ListDocument(const std::filesystem::path& document) {
  Result<std::string> bytes = pm6::ReadDocumentFile(document);
  if (!bytes.ok()) return bytes.status();
  Result<std::string> listing = pm6::InspectDocument(bytes.value());
  if (!listing.ok())
    return Status::InvalidData(PathForMessage(document) + ": " + listing.status().message());
  return listing;
}

}  // namespace glossa::cli

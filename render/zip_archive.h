// A ZIP archive written in memory: the container of the DOCX and ODT exports.
//
// Written with libzip (Debian's libzip-dev), not minizip: libzip is kept up
// by its authors as a library of its own (minizip is an example in zlib's
// contrib folder, 1.1 in Debian 12), writes an archive into a memory buffer
// through its own source API where minizip needs file callbacks of ours, and
// sets the compression of each entry, which ODT needs for its stored
// `mimetype`. The web build, for which Debian has no libzip, links
// zip_archive_stored.cpp instead: the same archive with every entry stored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace glossa::render {

struct ZipEntry {
  std::string name;        // the path inside the archive, '/'-separated
  std::string_view bytes;  // must live until ZipArchive returns
  bool compressed = true;  // deflated at zlib's fastest level (libzip); false: stored as it is
};

// The bytes of a ZIP archive of `entries`, in the order given, each with the
// same fixed time (1980-01-01), so that the same entries give the same bytes.
// Fails with kInvalidData, saying why, when it cannot be written (two
// entries of one name, say; the stored writer, which writes no ZIP64
// records, also refuses an archive of 4 GiB or 65,536 entries).
Result<std::string> ZipArchive(const std::vector<ZipEntry>& entries);

}  // namespace glossa::render

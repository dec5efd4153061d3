// A template as the runs of a session or a batch use it: its bytes with their
// placeholders found (engine/indexed_template.h) and its layout read from its
// frames (derived_layout.h).
//
// Finding the placeholders and reading the frames depend on the template's
// bytes alone, and reading a document's frames costs more than the rest of a
// run; so what they give is kept in the cache folder (engine/cache_folder.h)
// as a small index, named by the template's content hash and the index's
// format version (template-<hash>-v<version>). The next run with the same
// bytes reads the index instead of the document. An index is used only when
// its checksum, the size and hash of the template it names, and each of its
// places (a placeholder's bytes standing there, in order, inside the
// template; rows ascending from the first cell) hold; any other file is
// replaced by a new index. Only templates that pass CheckTemplate are indexed,
// so a template with an index passed it. The folder keeps kTemplatesKept
// indexes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/content_hash.h"
#include "engine/indexed_template.h"
#include "pm6/derived_layout.h"

namespace glossa::pm6 {

inline constexpr std::size_t kTemplatesKept = 8;

struct LoadedTemplate {
  IndexedTemplate indexed;
  DerivedLayout derived;  // its cells are indexed.placeholders'
};

// The template in the file `path` through the cache folder `cache` (empty: no
// cache), checked with CheckTemplate when `check`. Fails as LoadTemplate
// (engine/data_files.h) and IndexTemplate do, and when `check`, as
// CheckTemplate does, with the template's role and path; a cache that cannot
// be read or written is no failure.
Result<LoadedTemplate> LoadTemplateFile(const std::filesystem::path& path, bool check,
                                        const std::filesystem::path& cache);

// The index of `loaded` as the cache keeps it, and the layout read back from
// such an index for the template `template_bytes`: fails with kInvalidData
// for anything that is not an index of those bytes.
// `hash` is the template's HashOf (engine/content_hash.h).
std::string TemplateIndexBytes(const LoadedTemplate& loaded, const ContentHash& hash);
Result<DerivedLayout> ReadTemplateIndex(std::string_view index, std::string_view template_bytes,
                                        const ContentHash& hash);

}  // namespace glossa::pm6

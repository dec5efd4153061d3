// The template of a page design, made on demand and kept in the cache folder
// (engine/cache_folder.h), so that a design costs its generation once.
//
// A design's template is named by the content hash of the design as a file
// states it (DesignText, without its name and purpose) and of the
// generator's version (and its page size and face, which a design made
// otherwise need not state as a file does): design-<hash>-v<version>.pm6, with beside it
// design-<hash>-v<version>.sum, the template's size and checksum. A kept
// template is used only when the two agree with each other and the bytes
// are a template (CheckTemplate); any other file is replaced by a new one.
#pragma once

#include <filesystem>
#include <string>

#include "base/status.h"
#include "engine/content_hash.h"
#include "pm6/template_design.h"

namespace glossa::pm6 {

// Bumped whenever the generator writes other bytes for the same design, so
// that no template of an older generator is taken.
inline constexpr int kDesignTemplateVersion = 1;
inline constexpr std::size_t kDesignTemplatesKept = 8;

// The hash a design's template is kept under.
ContentHash DesignHash(const PageDesign& design);

// The path of the template of `design` in the cache folder `cache`, made
// and kept there when it is not yet (or not soundly) kept. Fails as
// BuildTemplate does for a design that does not work, and with kInvalidData
// when `cache` is empty or the folder cannot be used or written (the
// template is then not kept anywhere).
Result<std::filesystem::path> DesignTemplateFile(const PageDesign& design,
                                                 const std::filesystem::path& cache);

}  // namespace glossa::pm6

/*
 * Checks a template's size and the layout's placeholder forms, then searches the bytes once and
 * keeps both together.
 */
#include "engine/indexed_template.h"

#include <limits>

namespace glossa {

Result<IndexedTemplate> IndexTemplate(std::string bytes, const TemplateLayout& layout) {
  if (bytes.size() < layout.MinimumTemplateSize()) {
    return Status::TooShort(bytes.size(), layout.MinimumTemplateSize()).As(FileRole::kTemplate);
  }
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    return Status::InvalidData("the template is larger than 4 GiB").As(FileRole::kTemplate);
  }
  if (Status s = CheckPlaceholderForms(layout); !s.ok()) return s;
  // The search comes before the bytes are moved away; its offsets hold for the moved string too.
  PlaceholderOffsets placeholders = FindPlaceholders(bytes, layout);
  return IndexedTemplate{std::move(bytes), std::move(placeholders)};
}

}  // namespace glossa

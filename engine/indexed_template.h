// A template's bytes with the places of its placeholders, found once, as a
// front end keeps them for the runs of a session or a batch; the fill writes
// over those places instead of searching the template again.
#pragma once

#include <string>

#include "base/status.h"
#include "engine/template_layout.h"

namespace glossa {

struct IndexedTemplate {
  std::string bytes;
  PlaceholderOffsets placeholders;  // FindPlaceholders of the bytes
};

// `bytes` with their placeholders. Fails with kTooShort (role kTemplate) for a
// template shorter than the layout needs, kInvalidData (role kTemplate) for
// one larger than 4 GiB, and as CheckPlaceholderForms (engine/template_layout.h)
// does.
Result<IndexedTemplate> IndexTemplate(std::string bytes, const TemplateLayout& layout);

}  // namespace glossa

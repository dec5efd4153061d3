/*
 * Appends a separator and then the part for each part, so an empty list returns the folder
 * unchanged.
 */
#include "base/paths.h"

namespace glossa {

std::u16string JoinPath(std::u16string_view folder,
                        std::initializer_list<std::u16string_view> parts) {
  std::u16string out(folder);
  for (std::u16string_view part : parts) {
    out.push_back(kPathSeparator);
    out.append(part);
  }
  return out;
}

}  // namespace glossa

// Folder values joined to file names. A folder never gets its separator
// stripped here: joining "/" and "x" gives "//x", which the platform reads as
// "/x", and an empty folder gives the root of the file system.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace glossa {

#ifdef _WIN32
inline constexpr char16_t kPathSeparator = u'\\';
#else
inline constexpr char16_t kPathSeparator = u'/';
#endif

// folder + separator + part1 + separator + part2 ...
std::u16string JoinPath(std::u16string_view folder,
                        std::initializer_list<std::u16string_view> parts);

}  // namespace glossa

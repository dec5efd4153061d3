// A compound file (OLE2, version 3, 512-byte sectors) holding one stream.
//
// The stream is stored contiguously from the first sector after the 512-byte
// header, so stream offset s lies at file offset 512 + s; the FAT sectors and
// the one directory sector follow the stream. The file carries no time stamps
// or class id, so equal streams give equal files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/status.h"

namespace glossa::pm6 {

inline constexpr std::size_t kCompoundHeaderSize = 512;
inline constexpr std::size_t kMiniStreamCutoff = 4096;

// The compound file with `stream` under the ASCII name `stream_name` (at most
// 31 characters). Fails when the stream is shorter than kMiniStreamCutoff
// (it would belong in a mini stream) or so long that its FAT does not fit the
// header's 109 FAT sector slots (about 7 MB).
Result<std::string> WriteCompoundFile(std::string_view stream_name, std::string_view stream);

}  // namespace glossa::pm6

// The container of a PageMaker document: a compound file (OLE2, the Compound
// File Binary format) whose `PageMaker` stream holds the document.
//
// ReadCompoundStream takes one stream out of any compound file of version 3
// or 4, from its regular sectors or its mini stream. It reads untrusted files:
// every sector number, chain and length is checked against the bytes there
// are, and a file that is no compound file or is damaged gives an InvalidData
// error saying what is wrong ("not a compound (OLE2) file", "the compound
// file's directory is damaged", "the PageMaker stream is truncated or its
// sector chain is damaged", "the compound file has no PageMaker stream", ...).
//
// WriteCompoundFile makes a version 3 file with 512-byte sectors holding one
// stream, stored contiguously from the first sector after the 512-byte header,
// so that stream offset s lies at file offset 512 + s; the FAT sectors and the
// one directory sector follow the stream. The file carries no time stamps or
// class id, so equal streams give equal files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace glossa::pm6 {

inline constexpr std::size_t kCompoundHeaderSize = 512;
// Streams shorter than this live in the mini stream.
inline constexpr std::size_t kMiniStreamCutoff = 4096;
// The signature a compound file starts with is this long.
inline constexpr std::size_t kCompoundSignatureSize = 8;

// True when `head` starts with the compound file signature, so that a file
// can be told from its first kCompoundSignatureSize bytes before it is read.
bool HasCompoundSignature(std::string_view head);

// The bytes of the stream named `stream_name` (ASCII, compared without case)
// among the root storage's children.
Result<std::string> ReadCompoundStream(std::string_view file, std::string_view stream_name);

// A stream's bytes and where they lie in the file: the stream is read in
// pieces (sectors, or mini sectors for a stream in the mini stream), and
// stream byte s lies at file offset piece_offsets[s / piece_size] + s %
// piece_size.
struct StreamInFile {
  std::string bytes;
  std::size_t piece_size = 0;
  std::vector<std::size_t> piece_offsets;
  // The file offset of stream byte `at` (< bytes.size()).
  std::size_t FileOffset(std::size_t at) const {
    return piece_offsets[at / piece_size] + at % piece_size;
  }
};

// The same stream with where its bytes lie.
Result<StreamInFile> ReadCompoundStreamInFile(std::string_view file, std::string_view stream_name);

// The compound file with `stream` under the ASCII name `stream_name` (at most
// 31 characters). Fails when the stream is shorter than kMiniStreamCutoff
// (it would belong in a mini stream) or so long that its FAT does not fit the
// header's 109 FAT sector slots (about 7 MB).
Result<std::string> WriteCompoundFile(std::string_view stream_name, std::string_view stream);

}  // namespace glossa::pm6

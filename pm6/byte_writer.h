// Little-endian integers put into a byte buffer at fixed offsets. The buffer
// grows as needed; the caller decides every offset, so records keep the exact
// layout a reader expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glossa::pm6 {

inline void PutU8(std::string& buf, std::size_t at, std::uint8_t v) {
  if (buf.size() < at + 1) buf.resize(at + 1, '\0');
  buf[at] = static_cast<char>(v);
}

inline void PutU16(std::string& buf, std::size_t at, std::uint16_t v) {
  PutU8(buf, at, static_cast<std::uint8_t>(v & 0xFF));
  PutU8(buf, at + 1, static_cast<std::uint8_t>(v >> 8));
}

inline void PutS16(std::string& buf, std::size_t at, std::int16_t v) {
  PutU16(buf, at, static_cast<std::uint16_t>(v));
}

inline void PutU32(std::string& buf, std::size_t at, std::uint32_t v) {
  PutU16(buf, at, static_cast<std::uint16_t>(v & 0xFFFF));
  PutU16(buf, at + 2, static_cast<std::uint16_t>(v >> 16));
}

inline void PutBytes(std::string& buf, std::size_t at, std::string_view bytes) {
  if (buf.size() < at + bytes.size()) buf.resize(at + bytes.size(), '\0');
  buf.replace(at, bytes.size(), bytes);
}

}  // namespace glossa::pm6

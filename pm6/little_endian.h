// Little-endian integers read from and written into byte buffers at given
// offsets, as every structure of a PageMaker document stores them.
//
// The Get functions read bytes the caller has checked are there (Fits tells);
// the Put functions grow the buffer with zero bytes as needed, so a record is
// written field by field at the offsets its layout names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glossa::pm6 {

// True when `n` bytes from `at` lie inside `bytes`; never overflows.
inline bool Fits(std::string_view bytes, std::uint64_t at, std::uint64_t n) {
  return at <= bytes.size() && n <= bytes.size() - at;
}

inline std::uint8_t GetU8(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}
inline std::uint16_t GetU16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(GetU8(bytes, at) | (GetU8(bytes, at + 1) << 8));
}
inline std::int16_t GetS16(std::string_view bytes, std::size_t at) {
  return static_cast<std::int16_t>(GetU16(bytes, at));
}
inline std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(GetU16(bytes, at)) |
         (static_cast<std::uint32_t>(GetU16(bytes, at + 2)) << 16);
}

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

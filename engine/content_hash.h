// Content hashes: XXH3 with 128 bits (libxxhash), the key under which a
// compiled script is cached, and the 64-bit form its checksums use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace glossa {

struct ContentHash {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  bool operator==(const ContentHash&) const = default;
  // 32 lowercase hex digits, high half first.
  std::string Hex() const;
};

ContentHash HashOf(std::string_view bytes);
std::uint64_t ChecksumOf(std::string_view bytes);

// A hash taken over bytes that arrive in parts.
class ContentHasher {
 public:
  ContentHasher();
  ~ContentHasher();
  ContentHasher(const ContentHasher&) = delete;
  ContentHasher& operator=(const ContentHasher&) = delete;
  void Add(std::string_view bytes);
  ContentHash Finish() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace glossa

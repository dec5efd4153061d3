/*
 * Hashes bytes with XXH3, either whole or in parts. A ContentHasher is ready once constructed, and
 * its result equals HashOf over the added parts joined in order.
 */
#include "engine/content_hash.h"

#include <xxhash.h>

#include <cstdio>

namespace glossa {

struct ContentHasher::State {
  XXH3_state_t* xxh = XXH3_createState();
  ~State() { XXH3_freeState(xxh); }
};

std::string ContentHash::Hex() const {
  char hex[33];
  // Zero padding keeps each half at 16 digits, which fill the buffer with the closing null.
  std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(high),
                static_cast<unsigned long long>(low));
  return hex;
}

ContentHash HashOf(std::string_view bytes) {
  const XXH128_hash_t h = XXH3_128bits(bytes.data(), bytes.size());
  return {h.low64, h.high64};
}

std::uint64_t ChecksumOf(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

ContentHasher::ContentHasher() : state_(std::make_unique<State>()) {
  XXH3_128bits_reset(state_->xxh);
}

ContentHasher::~ContentHasher() = default;

void ContentHasher::Add(std::string_view bytes) {
  XXH3_128bits_update(state_->xxh, bytes.data(), bytes.size());
}

ContentHash ContentHasher::Finish() const {
  // Taking the digest leaves the state unchanged, so more bytes may follow.
  const XXH128_hash_t h = XXH3_128bits_digest(state_->xxh);
  return {h.low64, h.high64};
}

}  // namespace glossa

// The keys a compiled script files its sections under, so that the pass
// visits only the sections that can match.
//
// A section's key is something its find text holds that the working text must
// hold too for the find text to occur in it:
//  - a pair of non-ASCII units that follow each other in the find text's
//    non-ASCII units (an occurrence keeps them next to each other among the
//    working text's non-ASCII units, whatever ASCII stands between), when the
//    find text has two or more non-ASCII units;
//  - else a unit of the find text: its one non-ASCII unit, or one of its
//    ASCII units.
// A section whose key the working text does not hold cannot match, so the
// pass need not look at it. Which pair or unit is taken only decides how often
// a section is looked at in vain: the compiler takes the one the fewest
// sections share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glossa {

inline bool IsNonAscii(char16_t c) { return c >= 0x80; }

// A unit key is the unit; a pair key has a non-ASCII first unit in its high
// half, so the two kinds never meet.
inline std::uint32_t UnitKey(char16_t unit) { return unit; }
inline std::uint32_t PairKey(char16_t first, char16_t second) {
  return static_cast<std::uint32_t>(first) << 16 | second;
}

// No key has this value: a unit key is below 0x10000, a pair key 0x800000
// or more. It marks a free slot of the table of keys.
inline constexpr std::uint32_t kNoKey = 0x10000;

// The slot of a table of 2^bits slots (bits from 1 to 31) where the search
// for `key` begins: the top bits of a multiplicative hash, which depend on
// every bit of the key (its low bits would depend only on the key's low
// bits, the second unit of a pair).
inline std::uint32_t KeySlot(std::uint32_t key, unsigned bits) {
  return (key * 0x9E3779B1u) >> (32 - bits);
}

// The same for a table whose size is the power of two mask + 1.
inline std::size_t KeySlotIn(std::uint32_t key, std::size_t mask) {
  return static_cast<std::size_t>((std::uint64_t{key} * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace glossa

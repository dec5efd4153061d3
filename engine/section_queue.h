// The sections a pass has still to visit, taken in file order: a tree of
// 64-bit words, the lowest level a bit a section, each level above a bit a
// word of the one below. Insert and PopFirst take one word a level, that is
// log64 of the script's size (three for 131,072 sections).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace glossa {

class SectionQueue {
 public:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  // A queue of no sections, for sections numbered below `sections`.
  explicit SectionQueue(std::size_t sections) {
    std::size_t words = (sections + 63) / 64;
    do {
      levels_.emplace_back(words == 0 ? 1 : words, 0);
      words = (words + 63) / 64;
    } while (levels_.back().size() > 1);
  }

  // Adds `section` (below the size the queue was made for); adding it again
  // changes nothing.
  void Insert(std::uint32_t section) {
    std::size_t index = section;
    for (std::vector<std::uint64_t>& level : levels_) {
      std::uint64_t& word = level[index >> 6];
      const std::uint64_t bit = std::uint64_t{1} << (index & 63);
      const bool was_empty = word == 0;
      word |= bit;
      if (!was_empty) return;  // the levels above know this word already
      index >>= 6;
    }
  }

  // Takes out the first section, or gives kNone when none is left.
  std::uint32_t PopFirst() { return PopFirstBelow(kNone); }

  // Takes out the first section if it is below `end`; else gives kNone.
  std::uint32_t PopFirstBelow(std::uint32_t end) {
    if (levels_.back()[0] == 0) return kNone;
    std::size_t index = 0;
    for (std::size_t l = levels_.size(); l-- > 0;) {
      index = index * 64 + static_cast<std::size_t>(__builtin_ctzll(levels_[l][index]));
    }
    const auto section = static_cast<std::uint32_t>(index);
    if (section >= end) return kNone;
    for (std::vector<std::uint64_t>& level : levels_) {
      std::uint64_t& word = level[index >> 6];
      word &= ~(std::uint64_t{1} << (index & 63));
      if (word != 0) break;
      index >>= 6;
    }
    return section;
  }

 private:
  std::vector<std::vector<std::uint64_t>> levels_;
};

}  // namespace glossa

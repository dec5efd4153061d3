#include "engine/working_text.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glossa {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
constexpr std::uint32_t kEmptyKey = 0xFFFFFFFFu;  // U+FFFF U+FFFF: kept out of the table

inline bool IsNonAscii(char16_t c) { return c >= 0x80; }

inline std::uint32_t PairKey(char16_t first, char16_t second) {
  return static_cast<std::uint32_t>(first) << 16 | second;
}

// First position >= `from` holding `unit`, or kNone. The text grows to tens of
// thousands of units, and a section that passes the filters scans it once, so
// the scan compares eight units at a time where the processor allows.
std::size_t FindUnit(std::u16string_view text, char16_t unit, std::size_t from) {
  const char16_t* data = text.data();
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i needle = _mm_set1_epi16(static_cast<short>(unit));
  for (; i + 8 <= n; i += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, needle));
    if (mask != 0)
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; i < n; ++i) {
    if (data[i] == unit) return i;
  }
  return kNone;
}

std::size_t NextNonAscii(std::u16string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (IsNonAscii(text[i])) return i;
  }
  return kNone;
}

// Last position in [floor, before) holding a non-ASCII unit, or kNone.
std::size_t PrevNonAscii(std::u16string_view text, std::size_t before, std::size_t floor) {
  for (std::size_t i = before; i > floor;) {
    --i;
    if (IsNonAscii(text[i])) return i;
  }
  return kNone;
}

bool HasNonAscii(std::u16string_view s) { return std::any_of(s.begin(), s.end(), IsNonAscii); }

}  // namespace

WorkingText::PairCounts::PairCounts() : keys_(1024, kEmptyKey), counts_(1024, 0) {}

std::size_t WorkingText::PairCounts::Slot(std::uint32_t key) const {
  const std::size_t mask = keys_.size() - 1;
  std::size_t slot = (key * 0x9E3779B1u) & mask;
  while (keys_[slot] != key && keys_[slot] != kEmptyKey) slot = (slot + 1) & mask;
  return slot;
}

std::int32_t WorkingText::PairCounts::Get(std::uint32_t key) const {
  if (key == kEmptyKey) return 0;  // never stored; see Add
  const std::size_t slot = Slot(key);
  return keys_[slot] == key ? counts_[slot] : 0;
}

void WorkingText::PairCounts::Add(std::uint32_t key, std::int32_t delta) {
  // U+FFFF followed by U+FFFF is the one pair the table cannot hold; it stays
  // uncounted, and CannotOccur never filters on it.
  if (key == kEmptyKey) return;
  std::size_t slot = Slot(key);
  if (keys_[slot] == kEmptyKey) {
    if (2 * (used_ + 1) > keys_.size()) {
      Grow();
      slot = Slot(key);
    }
    keys_[slot] = key;
    ++used_;
  }
  counts_[slot] += delta;
}

void WorkingText::PairCounts::Grow() {
  std::vector<std::uint32_t> old_keys(keys_.size() * 2, kEmptyKey);
  std::vector<std::int32_t> old_counts(counts_.size() * 2, 0);
  old_keys.swap(keys_);
  old_counts.swap(counts_);
  for (std::size_t i = 0; i < old_keys.size(); ++i) {
    if (old_keys[i] == kEmptyKey) continue;
    const std::size_t slot = Slot(old_keys[i]);
    keys_[slot] = old_keys[i];
    counts_[slot] = old_counts[i];
  }
}

WorkingText::WorkingText(std::u16string text) : text_(std::move(text)), counts_(0x10000, 0) {
  std::size_t previous = kNone;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const char16_t c = text_[i];
    ++counts_[c];
    if (!IsNonAscii(c)) continue;
    if (previous != kNone) pairs_.Add(PairKey(text_[previous], c), 1);
    previous = i;
  }
}

bool WorkingText::CannotOccur(std::u16string_view find, std::size_t* anchor) const {
  if (find.size() > text_.size()) return true;
  std::size_t best = 0;
  char16_t previous_non_ascii = 0;
  bool have_previous = false;
  for (std::size_t i = 0; i < find.size(); ++i) {
    const char16_t c = find[i];
    const std::uint32_t count = counts_[c];
    if (count == 0) return true;
    if (count < counts_[find[best]]) best = i;
    if (!IsNonAscii(c)) continue;
    if (have_previous) {
      const std::uint32_t key = PairKey(previous_non_ascii, c);
      if (key != kEmptyKey && pairs_.Get(key) <= 0) return true;
    }
    previous_non_ascii = c;
    have_previous = true;
  }
  *anchor = best;
  return false;
}

void WorkingText::FindMatches(std::u16string_view find, std::size_t anchor) {
  matches_.clear();
  const std::u16string_view text = text_;
  const char16_t unit = find[anchor];
  const std::size_t last_start = text.size() - find.size();
  std::size_t resume = 0;  // no match may start before the end of the last one
  std::size_t hit = FindUnit(text, unit, anchor);
  while (hit != kNone) {
    const std::size_t start = hit - anchor;
    if (start > last_start) break;
    if (start >= resume && text.compare(start, find.size(), find) == 0) {
      matches_.push_back(start);
      resume = start + find.size();
      // The next candidate's anchor lies at or after resume + anchor.
      hit = FindUnit(text, unit, resume + anchor);
      continue;
    }
    hit = FindUnit(text, unit, hit + 1);
  }
}

void WorkingText::CountPairsAround(std::u16string_view text, const std::vector<Region>& regions,
                                   int sign) {
  // The pairs (x, y) of consecutive non-ASCII positions with x < end and
  // y >= first meet a region. They are walked in increasing x, each once,
  // even where regions lie closer together than their non-ASCII neighbours.
  std::size_t last_y = kNone;  // y of the last pair counted
  for (const Region& region : regions) {
    std::size_t x;
    if (last_y != kNone && last_y >= region.first) {
      x = last_y;
    } else {
      const std::size_t floor = last_y == kNone ? 0 : last_y + 1;
      x = PrevNonAscii(text, region.first, floor);
      if (x == kNone) x = last_y;
      if (x == kNone) x = NextNonAscii(text, region.first);
    }
    while (x != kNone && x < region.end) {
      const std::size_t y = NextNonAscii(text, x + 1);
      if (y == kNone) return;  // no pair starts at or after x
      pairs_.Add(PairKey(text[x], text[y]), sign);
      last_y = y;
      x = y;
    }
  }
}

std::size_t WorkingText::ReplaceAll(std::u16string_view find, std::u16string_view replacement) {
  if (find.empty()) return 0;
  std::size_t anchor = 0;
  if (CannotOccur(find, &anchor)) return 0;
  FindMatches(find, anchor);
  const std::size_t m = matches_.size();
  if (m == 0) return 0;

  const bool pairs_change = HasNonAscii(find) || HasNonAscii(replacement);
  if (pairs_change) {
    regions_.clear();
    for (std::size_t start : matches_) regions_.push_back({start, start + find.size()});
    CountPairsAround(text_, regions_, -1);
  }

  scratch_.clear();
  scratch_.reserve(text_.size() - m * find.size() + m * replacement.size());
  std::size_t copied = 0;
  for (std::size_t start : matches_) {
    scratch_.append(text_, copied, start - copied);
    scratch_.append(replacement);
    copied = start + find.size();
  }
  scratch_.append(text_, copied, std::u16string::npos);
  text_.swap(scratch_);

  const auto times = static_cast<std::uint32_t>(m);
  for (char16_t c : find) counts_[c] -= times;
  for (char16_t c : replacement) counts_[c] += times;

  if (pairs_change) {
    regions_.clear();
    for (std::size_t i = 0; i < m; ++i) {
      const std::size_t first = matches_[i] + i * replacement.size() - i * find.size();
      regions_.push_back({first, first + replacement.size()});
    }
    CountPairsAround(text_, regions_, +1);
  }
  return m;
}

}  // namespace glossa

#include "engine/working_text.h"

#include <algorithm>
#include <limits>

#include "base/unit_search.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glossa {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
static_assert(kNone == std::u16string_view::npos, "FindUnit reports a miss as kNone");
constexpr std::uint32_t kEmptyKey = 0xFFFFFFFFu;  // U+FFFF U+FFFF: kept out of the table

inline bool IsNonAscii(char16_t c) { return c >= 0x80; }

inline std::uint32_t PairKey(char16_t first, char16_t second) {
  return static_cast<std::uint32_t>(first) << 16 | second;
}

inline unsigned SignatureBit(char16_t c) {
  return (static_cast<std::uint32_t>(c) * 2654435761u) >> 20;
}

// Position of the first non-ASCII unit of `s` at or after `from`, or kNone.
std::size_t FindNonAscii(std::u16string_view s, std::size_t from) {
  const char16_t* data = s.data();
  const std::size_t n = s.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i ascii_bits = _mm_set1_epi16(0x7F);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 8 <= n; i += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    // A unit is ASCII when it has no bit above the low seven.
    const __m128i ascii = _mm_cmpeq_epi16(_mm_andnot_si128(ascii_bits, block), zero);
    const unsigned mask = ~static_cast<unsigned>(_mm_movemask_epi8(ascii)) & 0xFFFFu;
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
  }
#endif
  for (; i < n; ++i) {
    if (IsNonAscii(data[i])) return i;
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

// Reads the text of a list of pieces by position, stepping cheaply to the
// neighbouring piece.
class WorkingText::Reader {
 public:
  Reader(const std::vector<std::u16string>& pieces, const std::vector<std::size_t>& starts)
      : pieces_(pieces), starts_(starts) {}

  char16_t At(std::size_t pos) {
    if (pos < starts_[piece_] || pos >= starts_[piece_ + 1]) Locate(pos);
    return pieces_[piece_][pos - starts_[piece_]];
  }
  std::size_t size() const { return starts_.back(); }

  // First position >= from holding a non-ASCII unit, or kNone.
  std::size_t NextNonAscii(std::size_t from) {
    if (from >= size()) return kNone;
    if (from < starts_[piece_] || from >= starts_[piece_ + 1]) Locate(from);
    std::size_t offset = from - starts_[piece_];
    for (; piece_ < pieces_.size(); ++piece_, offset = 0) {
      const std::size_t hit = FindNonAscii(pieces_[piece_], offset);
      if (hit != kNone) return starts_[piece_] + hit;
    }
    piece_ = pieces_.size() - 1;
    return kNone;
  }
  // Last position in [floor, before) holding a non-ASCII unit, or kNone.
  std::size_t PrevNonAscii(std::size_t before, std::size_t floor) {
    if (before <= floor) return kNone;
    std::size_t last = before - 1;
    if (last < starts_[piece_] || last >= starts_[piece_ + 1]) Locate(last);
    for (;;) {
      const char16_t* data = pieces_[piece_].data();
      const std::size_t base = starts_[piece_];
      const std::size_t low = std::max(floor, base);
      for (std::size_t i = last + 1; i > low;) {
        --i;
        if (IsNonAscii(data[i - base])) return i;
      }
      if (low == floor || piece_ == 0) return kNone;
      --piece_;
      last = base - 1;
    }
  }

 private:
  void Locate(std::size_t pos) {
    if (piece_ + 2 < starts_.size() && pos >= starts_[piece_ + 1] && pos < starts_[piece_ + 2]) {
      ++piece_;
    } else if (piece_ > 0 && pos < starts_[piece_] && pos >= starts_[piece_ - 1]) {
      --piece_;
    } else {
      piece_ = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), pos) -
                                        starts_.begin()) -
               1;
    }
  }

  const std::vector<std::u16string>& pieces_;
  const std::vector<std::size_t>& starts_;
  std::size_t piece_ = 0;
};

WorkingText::WorkingText(std::u16string_view text, std::size_t piece_size)
    : piece_size_(std::max<std::size_t>(piece_size, 1)),
      piece_limit_(16 * piece_size_),
      counts_(std::make_unique<std::uint32_t[]>(0x10000)) {
  std::size_t previous = kNone;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    ++counts_[c];
    if (!IsNonAscii(c)) continue;
    if (previous != kNone) pairs_.Add(PairKey(text[previous], c), 1);
    previous = i;
  }
  if (!text.empty()) {
    pieces_.emplace_back(text);
    for (std::vector<std::uint64_t>& words : signatures_) words.assign(1, 0);
    Sign(0);
    Normalize();
  }
  IndexPieces();
}

std::u16string WorkingText::Text() const {
  std::u16string text;
  text.reserve(size_);
  for (const std::u16string& piece : pieces_) text += piece;
  return text;
}

void WorkingText::Normalize() {
  // A piece kept as it is keeps its signature; the pieces cut from a long one
  // are signed anew.
  std::vector<std::u16string> pieces;
  pieces.reserve(pieces_.size() + 8);
  std::vector<std::uint64_t> signatures[kSignatureWords];
  std::vector<std::size_t> unsigned_pieces;
  for (std::size_t p = 0; p < pieces_.size(); ++p) {
    std::u16string& piece = pieces_[p];
    if (piece.empty()) continue;
    if (piece.size() <= piece_limit_) {
      pieces.push_back(std::move(piece));
      for (std::size_t w = 0; w < kSignatureWords; ++w) signatures[w].push_back(signatures_[w][p]);
      continue;
    }
    for (std::size_t first = 0; first < piece.size(); first += piece_size_) {
      unsigned_pieces.push_back(pieces.size());
      pieces.push_back(piece.substr(first, piece_size_));
      for (std::vector<std::uint64_t>& words : signatures) words.push_back(0);
    }
  }
  pieces_.swap(pieces);
  for (std::size_t w = 0; w < kSignatureWords; ++w) signatures_[w].swap(signatures[w]);
  for (std::size_t p : unsigned_pieces) Sign(p);
}

void WorkingText::Sign(std::size_t piece) {
  for (std::vector<std::uint64_t>& words : signatures_) words[piece] = 0;
  for (char16_t c : pieces_[piece]) {
    const unsigned bit = SignatureBit(c);
    signatures_[bit >> 6][piece] |= std::uint64_t{1} << (bit & 63);
  }
}

void WorkingText::IndexPieces() {
  starts_.resize(pieces_.size() + 1);
  std::size_t position = 0;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    starts_[i] = position;
    position += pieces_[i].size();
  }
  starts_[pieces_.size()] = position;
  size_ = position;
}

bool WorkingText::CannotOccur(std::u16string_view find, std::size_t* anchor,
                              std::size_t* most) const {
  if (find.size() > size_) return true;
  // The non-ASCII units decide for nearly every section that cannot match
  // (the ASCII of markers and pinyin is everywhere), so they are tested
  // first, with their pairs; the rest only when they pass.
  char16_t previous_non_ascii = 0;
  bool have_previous = false;
  std::size_t bound = kNone;
  for (const char16_t c : find) {
    if (!IsNonAscii(c)) continue;
    if (counts_[c] == 0) return true;
    if (have_previous) {
      const std::uint32_t key = PairKey(previous_non_ascii, c);
      if (key != kEmptyKey) {
        const std::int32_t pairs = pairs_.Get(key);
        if (pairs <= 0) return true;
        bound = std::min(bound, static_cast<std::size_t>(pairs));
      }
    }
    previous_non_ascii = c;
    have_previous = true;
  }
  std::size_t best = 0;
  for (std::size_t i = 0; i < find.size(); ++i) {
    const std::uint32_t count = counts_[find[i]];
    if (count == 0) return true;
    if (count < counts_[find[best]]) best = i;
  }
  *anchor = best;
  *most = bound;
  return false;
}

bool WorkingText::MatchesAt(std::size_t piece, std::size_t offset, std::u16string_view find) const {
  std::size_t done = 0;
  while (done < find.size()) {
    if (piece >= pieces_.size()) return false;
    const std::u16string& text = pieces_[piece];
    const std::size_t n = std::min(text.size() - offset, find.size() - done);
    if (std::u16string_view(text).compare(offset, n, find.substr(done, n)) != 0) return false;
    done += n;
    ++piece;
    offset = 0;
  }
  return true;
}

void WorkingText::FindMatches(std::u16string_view find, std::size_t anchor, std::size_t most) {
  matches_.clear();
  const char16_t unit = find[anchor];
  const unsigned bit = SignatureBit(unit);
  const std::size_t last_start = size_ - find.size();
  std::size_t resume = 0;  // no match may start before the end of the last one
  // The text holds this many anchors; once all have been seen no match is
  // left. Anchors jumped over after a match are not counted, which can only
  // make the scan go on longer.
  std::uint32_t anchors_left = counts_[unit];
  const std::vector<std::uint64_t>& words = signatures_[bit >> 6];
  const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
  for (std::size_t p = 0; p < pieces_.size(); ++p) {
    if ((words[p] & mask) == 0) continue;
    const std::u16string_view text = pieces_[p];
    const std::size_t base = starts_[p];
    // The anchor of a match lies `anchor` units after its start, at or
    // after resume + anchor.
    std::size_t from = resume + anchor > base ? resume + anchor - base : 0;
    while (from < text.size()) {
      const std::size_t hit = FindUnit(text, unit, from);
      if (hit == kNone) break;
      --anchors_left;
      const std::size_t start = base + hit - anchor;
      if (start > last_start) return;
      std::size_t piece = p;
      while (starts_[piece] > start) --piece;
      if (MatchesAt(piece, start - starts_[piece], find)) {
        matches_.push_back(start);
        if (matches_.size() == most) return;
        resume = start + find.size();
        from = resume + anchor - base;
      } else {
        from = hit + 1;
      }
      if (anchors_left == 0) return;
    }
  }
}

void WorkingText::CountPairsAround(const std::vector<Region>& regions, int sign) {
  // The pairs (x, y) of consecutive non-ASCII positions with x < end and
  // y >= first meet a region. They are walked in increasing x, each once,
  // even where regions lie closer together than their non-ASCII neighbours.
  Reader text(pieces_, starts_);
  std::size_t last_y = kNone;  // y of the last pair counted
  for (const Region& region : regions) {
    std::size_t x;
    if (last_y != kNone && last_y >= region.first) {
      x = last_y;
    } else {
      const std::size_t floor = last_y == kNone ? 0 : last_y + 1;
      x = text.PrevNonAscii(region.first, floor);
      if (x == kNone) x = last_y;
      if (x == kNone) x = text.NextNonAscii(region.first);
    }
    while (x != kNone && x < region.end) {
      const std::size_t y = text.NextNonAscii(x + 1);
      if (y == kNone) return;  // no pair starts at or after x
      pairs_.Add(PairKey(text.At(x), text.At(y)), sign);
      last_y = y;
      x = y;
    }
  }
}

void WorkingText::Rebuild(std::u16string_view find, std::u16string_view replacement) {
  // Only the pieces that a match touches are rebuilt; a replacement goes to
  // the piece where its match starts.
  const std::size_t m = matches_.size();
  touched_.clear();
  std::size_t p = 0;
  for (std::size_t start : matches_) {
    while (starts_[p + 1] <= start) ++p;
    for (std::size_t q = p;; ++q) {
      if (touched_.empty() || touched_.back() < q) touched_.push_back(q);
      if (starts_[q + 1] >= start + find.size()) break;
    }
  }
  bool reshape = false;
  std::size_t mi = 0;
  for (std::size_t piece : touched_) {
    const std::size_t base = starts_[piece];
    const std::size_t end = starts_[piece + 1];
    while (mi < m && matches_[mi] + find.size() <= base) ++mi;
    const std::u16string& old = pieces_[piece];
    std::u16string text;
    text.reserve(old.size() + replacement.size());
    std::size_t pos = base;
    bool inserted = false;
    for (std::size_t j = mi; j < m && matches_[j] < end; ++j) {
      const std::size_t start = matches_[j];
      if (start > pos) text.append(old, pos - base, start - pos);
      if (start >= base) {
        text.append(replacement);
        inserted = true;
      }
      pos = std::max(pos, std::min(start + find.size(), end));
    }
    if (pos < end) text.append(old, pos - base, end - pos);
    reshape = reshape || text.empty() || text.size() > piece_limit_;
    pieces_[piece] = std::move(text);
    // A signature may keep the bits of units that are gone, which only costs
    // a needless visit; the replacement's units are added to it.
    if (inserted) {
      for (char16_t c : replacement) {
        const unsigned bit = SignatureBit(c);
        signatures_[bit >> 6][piece] |= std::uint64_t{1} << (bit & 63);
      }
    }
  }
  if (reshape) Normalize();
  IndexPieces();
}

std::size_t WorkingText::ReplaceAll(std::u16string_view find, std::u16string_view replacement,
                                    std::size_t size_limit) {
  if (find.empty()) return 0;
  std::size_t anchor = 0;
  std::size_t most = kNone;
  if (CannotOccur(find, &anchor, &most)) return 0;
  FindMatches(find, anchor, most);
  const std::size_t m = matches_.size();
  if (m == 0) return 0;
  // The matches do not overlap, so m * find.size() <= size_ and the new size
  // is computed without overflow unless it is beyond any limit anyway.
  if (replacement.size() > find.size()) {
    const std::size_t growth = replacement.size() - find.size();
    if (size_ > size_limit || growth > (size_limit - size_) / m) return kTooLong;
  } else if (size_ - m * (find.size() - replacement.size()) > size_limit) {
    return kTooLong;
  }

  const bool pairs_change = HasNonAscii(find) || HasNonAscii(replacement);
  if (pairs_change) {
    regions_.clear();
    for (std::size_t start : matches_) regions_.push_back({start, start + find.size()});
    CountPairsAround(regions_, -1);
  }
  Rebuild(find, replacement);

  const auto times = static_cast<std::uint32_t>(m);
  for (char16_t c : find) counts_[c] -= times;
  for (char16_t c : replacement) counts_[c] += times;

  if (pairs_change) {
    regions_.clear();
    for (std::size_t i = 0; i < m; ++i) {
      const std::size_t first = matches_[i] + i * replacement.size() - i * find.size();
      regions_.push_back({first, first + replacement.size()});
    }
    CountPairsAround(regions_, +1);
  }
  return m;
}

}  // namespace glossa

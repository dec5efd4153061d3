#include "engine/working_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/unit_search.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "engine/section_keys.h"

namespace glossa {
namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;
// Room between the order labels of neighbouring pieces, for pieces cut in
// between.
constexpr std::uint64_t kOrderGap = std::uint64_t{1} << 32;

void MarkAscii(std::uint64_t* mask, std::u16string_view units) {
  // Gathered in registers: or-ing into memory unit by unit waits on each
  // store.
  std::uint64_t low = 0, high = 0;
  for (char16_t c : units) {
    const std::uint64_t bit = std::uint64_t{1} << (c & 63);
    if (c < 64) {
      low |= bit;
    } else if (c < 128) {
      high |= bit;
    }
  }
  mask[0] |= low;
  mask[1] |= high;
}

bool HasNonAscii(std::u16string_view units) {
  return std::any_of(units.begin(), units.end(), IsNonAscii);
}

// Whether the two texts hold the same non-ASCII units in the same order.
bool SameNonAscii(std::u16string_view a, std::u16string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && !IsNonAscii(a[i])) ++i;
    while (j < b.size() && !IsNonAscii(b[j])) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (a[i++] != b[j++]) return false;
  }
}

// The most units of a run of ASCII that the sweep looks for eight units at a
// time.
constexpr std::size_t kFewUnits = 4;

// Copies `n` units to `to`, and gives the end of the copy.
char16_t* Put(char16_t* to, const char16_t* from, std::size_t n) {
  if (n != 0) std::memcpy(to, from, 2 * n);
  return to + n;
}

// Finds the next of a few ASCII units (at most kFewUnits), eight units of
// the text at a time.
class FewUnits {
 public:
  explicit FewUnits(std::u16string_view units) : units_(units) {
#if defined(__SSE2__)
    for (std::size_t u = 0; u < units.size(); ++u) {
      wanted_[u] = _mm_set1_epi16(static_cast<short>(units[u]));
    }
#endif
  }

  // The first place at or after `from` that holds one of the units, or n.
  std::size_t Find(const char16_t* data, std::size_t n, std::size_t from) const {
    std::size_t i = from;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      __m128i hits = _mm_cmpeq_epi16(block, wanted_[0]);
      for (std::size_t u = 1; u < units_.size(); ++u) {
        hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, wanted_[u]));
      }
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
    }
#endif
    for (; i < n; ++i) {
      if (units_.find(data[i]) != std::u16string_view::npos) return i;
    }
    return n;
  }

 private:
  std::u16string_view units_;
#if defined(__SSE2__)
  __m128i wanted_[kFewUnits];
#endif
};

// a + b * c, or the largest size when that does not fit.
std::size_t AddTimes(std::size_t a, std::size_t b, std::size_t c) {
  std::size_t product = 0, sum = 0;
  if (__builtin_mul_overflow(b, c, &product) || __builtin_add_overflow(a, product, &sum)) {
    return SIZE_MAX;
  }
  return sum;
}

// The pair lists' free slots: no pair key is below 0x800000 (section_keys.h).
constexpr std::uint32_t kNoPair = 0;

}  // namespace

void WorkingText::Arena::Reserve(std::size_t n) {
  if (n <= capacity_) return;
  const std::size_t capacity = std::max(n, 2 * capacity_);
  std::unique_ptr<char16_t[]> grown(new char16_t[capacity]);
  if (size_ != 0) std::memcpy(grown.get(), data_.get(), 2 * size_);
  data_.swap(grown);
  capacity_ = capacity;
}

void WorkingText::Arena::Append(const char16_t* units, std::size_t n) {
  if (size_ + n > capacity_) {
    // The units may be the arena's own, which growing moves.
    const std::u16string copy(units, n);
    Reserve(size_ + n);
    std::memcpy(data_.get() + size_, copy.data(), 2 * n);
  } else if (n != 0) {
    std::memmove(data_.get() + size_, units, 2 * n);
  }
  size_ += n;
}

void WorkingText::Arena::Assign(std::u16string_view units) {
  size_ = 0;
  Reserve(units.size());
  Append(units.data(), units.size());
}

struct WorkingText::Storage {
  Storage() : units(static_cast<UnitEntry*>(std::calloc(0x10000, sizeof(UnitEntry)))) {
    // calloc: the entries of units no text holds are never touched.
    if (units == nullptr) throw std::bad_alloc();
  }
  ~Storage() { std::free(units); }
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  Arena arena;
  // Where Tidy packs the arena's live text; the two are swapped, so that
  // packing takes no fresh memory once both have grown to a pass's size.
  Arena packed;
  std::vector<Piece> pieces;
  std::vector<Node> nodes;
  UnitEntry* units;
  std::uint32_t generation = 0;
  std::vector<std::uint32_t> candidates;
  std::vector<Position> matches;
  std::vector<Position> inserted;
  std::vector<std::uint32_t> touched;
  std::u16string built;
  // For ReplaceUnits: each unit's replacement in the run, plus one; zero
  // again once the run is done.
  std::vector<std::uint32_t> run_index = std::vector<std::uint32_t>(0x10000, 0);
  std::vector<std::uint32_t> run_counts;
  std::vector<RunMarks> run_marks;
  std::u16string run_non_ascii;
  // The pieces that may hold each pair of non-ASCII units (as its second
  // unit): open addressing over the pair keys, each with a list head.
  std::vector<std::uint32_t> pair_keys;
  std::vector<std::uint32_t> pair_heads;
  std::size_t pairs_used = 0;
};

std::unique_ptr<WorkingText::Storage>& WorkingText::SpareStorage() {
  thread_local std::unique_ptr<Storage> spare;
  return spare;
}

std::unique_ptr<WorkingText::Storage> WorkingText::TakeStorage() {
  std::unique_ptr<Storage> storage =
      SpareStorage() != nullptr ? std::move(SpareStorage()) : std::make_unique<Storage>();
  storage->arena.SetSize(0);
  storage->pieces.clear();
  storage->nodes.clear();
  storage->pairs_used = 0;
  // A new generation makes every unit entry stand for zeros.
  if (++storage->generation == 0) {
    std::fill_n(storage->units, 0x10000, UnitEntry{0, 0, 0});
    storage->generation = 1;
  }
  return storage;
}

void WorkingText::ReturnStorage(std::unique_ptr<Storage> storage) {
  SpareStorage() = std::move(storage);
}

WorkingText::UnitEntry& WorkingText::Unit(char16_t unit) {
  UnitEntry& entry = units_[unit];
  if (entry.generation != generation_) entry = {0, 0, generation_};
  return entry;
}

std::uint32_t WorkingText::Count(char16_t unit) const {
  if (!IsNonAscii(unit)) return HasHeld(unit) ? kHeld : 0;
  const UnitEntry& entry = units_[unit];
  return entry.generation == generation_ ? entry.count : 0;
}

bool WorkingText::HasHeld(char16_t ascii) const {
  return (ascii_held_[ascii >> 6] & (std::uint64_t{1} << (ascii & 63))) != 0;
}

void WorkingText::HoldAscii(const std::uint64_t* mask, std::vector<char16_t>* new_units) {
  for (int w = 0; w < 2; ++w) {
    std::uint64_t fresh = mask[w] & ~ascii_held_[w];
    ascii_held_[w] |= mask[w];
    for (; fresh != 0 && new_units != nullptr; fresh &= fresh - 1) {
      new_units->push_back(static_cast<char16_t>(64 * w + __builtin_ctzll(fresh)));
    }
  }
}

WorkingText::~WorkingText() { ReturnStorage(std::move(storage_)); }

WorkingText::WorkingText(std::u16string_view text, std::size_t piece_size)
    : piece_size_(std::max<std::size_t>(piece_size, 1)),
      piece_limit_(64 * piece_size_),
      storage_(TakeStorage()),
      arena_(storage_->arena),
      pieces_(storage_->pieces),
      nodes_(storage_->nodes),
      units_(storage_->units),
      generation_(storage_->generation),
      candidates_(storage_->candidates),
      matches_(storage_->matches),
      inserted_(storage_->inserted),
      touched_(storage_->touched),
      built_(storage_->built),
      size_(text.size()) {
  arena_.Assign(text);
  std::size_t non_ascii = 0;
  for (char16_t c : text) {
    if (IsNonAscii(c)) {
      ++Unit(c).count;
      ++non_ascii;
    }
  }
  MarkAscii(ascii_held_, text);
  // Room for the text's pairs at most half full; more are made room for.
  std::size_t slots = 1024;
  while (slots < 2 * non_ascii) slots *= 2;
  storage_->pair_keys.assign(slots, kNoPair);
  storage_->pair_heads.assign(slots, 0);
  for (std::size_t first = 0; first < text.size(); first += piece_size_) {
    const auto index = static_cast<std::uint32_t>(pieces_.size());
    Piece p;
    p.at = static_cast<std::uint32_t>(first);
    p.size = static_cast<std::uint32_t>(std::min(piece_size_, text.size() - first));
    p.order = (index + 1) * kOrderGap;
    p.prev = index == 0 ? kNil : index - 1;
    pieces_.push_back(p);
    if (index > 0) pieces_[index - 1].next = index;
    NoteUnits(index, text.substr(first, p.size));
  }
  first_ = pieces_.empty() ? kNil : 0;
  char16_t previous = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsNonAscii(text[i])) continue;
    if (previous != 0)
      AddPairNode(PairKey(previous, text[i]), static_cast<std::uint32_t>(i / piece_size_));
    previous = text[i];
  }
}

std::u16string WorkingText::Text() const {
  std::u16string text;
  text.reserve(size_);
  for (std::uint32_t p = first_; p != kNil; p = pieces_[p].next) {
    text.append(TextOf(pieces_[p]), pieces_[p].size);
  }
  return text;
}

void WorkingText::AddNode(char16_t unit, std::uint32_t piece) {
  std::uint32_t& head = Unit(unit).pieces;
  if (head != 0 && nodes_[head - 1].piece == piece) return;
  nodes_.push_back({piece, head});
  head = static_cast<std::uint32_t>(nodes_.size());
}

void WorkingText::NoteUnits(std::uint32_t piece, std::u16string_view units) {
  Piece& p = pieces_[piece];
  MarkAscii(p.ascii, units);
  for (char16_t c : units) {
    if (!IsNonAscii(c)) continue;
    p.may_hold_non_ascii = true;
    AddNode(c, piece);
  }
}

bool WorkingText::Before(Position a, Position b) const {
  if (a.piece == b.piece) return a.offset < b.offset;
  if (a.piece == kNil || b.piece == kNil) return b.piece == kNil;
  return pieces_[a.piece].order < pieces_[b.piece].order;
}

bool WorkingText::Back(std::uint32_t piece, std::size_t offset, std::size_t back,
                       Position* at) const {
  while (offset < back) {
    back -= offset;
    piece = pieces_[piece].prev;
    if (piece == kNil) return false;
    offset = pieces_[piece].size;
  }
  *at = {piece, static_cast<std::uint32_t>(offset - back)};
  // A place at the end of a piece is the start of the next.
  if (at->offset == pieces_[piece].size) *at = {pieces_[piece].next, 0};
  return true;
}

WorkingText::Position WorkingText::Forward(Position at, std::size_t forward) const {
  std::size_t offset = at.offset + forward;
  std::uint32_t piece = at.piece;
  while (offset >= pieces_[piece].size && pieces_[piece].next != kNil) {
    offset -= pieces_[piece].size;
    piece = pieces_[piece].next;
  }
  return {piece, static_cast<std::uint32_t>(offset)};
}

bool WorkingText::MatchesAt(Position at, std::u16string_view find) const {
  std::size_t done = 0;
  std::uint32_t piece = at.piece;
  std::size_t offset = at.offset;
  while (done < find.size()) {
    if (piece == kNil) return false;
    const Piece& p = pieces_[piece];
    const std::size_t n = std::min<std::size_t>(p.size - offset, find.size() - done);
    if (std::u16string_view(TextOf(p) + offset, n) != find.substr(done, n)) return false;
    done += n;
    piece = p.next;
    offset = 0;
  }
  return true;
}

void WorkingText::CollectPieces(char16_t unit, char16_t previous) {
  candidates_.clear();
  ++stamp_;

  if (!IsNonAscii(unit)) {
    const std::uint64_t bit = std::uint64_t{1} << (unit & 63);
    for (std::uint32_t p = first_; p != kNil; p = pieces_[p].next) {
      if ((pieces_[p].ascii[unit >> 6] & bit) != 0) candidates_.push_back(p);
    }
    return;
  }
  // The list of the pieces that may hold the pair, when there is one; else
  // of those that may hold the unit. Nodes of pieces that are gone, or that
  // the list names twice, are dropped on the way.
  std::uint32_t* link = previous == 0 ? &Unit(unit).pieces : PairList(PairKey(previous, unit));
  if (link == nullptr) return;  // the pair is nowhere in the text
  while (*link != 0) {
    Node& node = nodes_[*link - 1];
    Piece& p = pieces_[node.piece];
    if (!p.alive || p.stamp == stamp_) {
      *link = node.next;
      continue;
    }
    p.stamp = stamp_;
    candidates_.push_back(node.piece);
    link = &node.next;
  }
  std::sort(candidates_.begin(), candidates_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return pieces_[a].order < pieces_[b].order;
  });
}

void WorkingText::FindMatches(std::u16string_view find, std::size_t anchor, char16_t previous) {
  matches_.clear();
  const char16_t unit = find[anchor];
  CollectPieces(unit, previous);
  // The text holds this many anchors; once all have been seen no match is
  // left.
  // (Of an ASCII unit the count is not kept: the search goes to the end.)
  std::uint32_t anchors_left = IsNonAscii(unit) ? Count(unit) : 0xFFFFFFFFu;
  Position resume{first_, 0};  // no match may start before the end of the last one
  for (std::uint32_t piece : candidates_) {
    const Piece& p = pieces_[piece];
    const std::u16string_view text(TextOf(p), p.size);
    for (std::size_t hit = FindUnit(text, unit, 0); hit != kNotFound;
         hit = FindUnit(text, unit, hit + 1)) {
      --anchors_left;
      Position start;
      if (Back(piece, hit, anchor, &start) && !Before(start, resume) && MatchesAt(start, find)) {
        matches_.push_back(start);
        resume = Forward(start, find.size());
      }
      if (anchors_left == 0) return;
    }
  }
}

void WorkingText::Kill(std::uint32_t piece) {
  Piece& p = pieces_[piece];
  p.alive = false;
  if (p.prev != kNil) pieces_[p.prev].next = p.next;
  if (p.next != kNil) pieces_[p.next].prev = p.prev;
  if (first_ == piece) first_ = p.next;
}

void WorkingText::NoteReplacement(std::uint32_t piece) {
  Piece& p = pieces_[piece];
  p.ascii[0] |= replacement_ascii_[0];
  p.ascii[1] |= replacement_ascii_[1];
  if (replacement_non_ascii_.empty()) return;
  p.may_hold_non_ascii = true;
  for (char16_t c : replacement_non_ascii_) AddNode(c, piece);
}

void WorkingText::Commit(std::uint32_t piece, bool inserted, bool pairs_changed) {
  if (built_.empty()) {
    Kill(piece);
    return;
  }
  Piece& p = pieces_[piece];
  p.at = static_cast<std::uint32_t>(arena_.size());
  p.size = static_cast<std::uint32_t>(built_.size());
  arena_.Append(built_.data(), built_.size());
  // A piece's marks may name units it no longer holds, which only costs a
  // needless look; the replacement's units are added to them.
  if (inserted) NoteReplacement(piece);
  if (pairs_changed) MarkPairs(piece);
  touched_.push_back(piece);
}

void WorkingText::MarkPairs(std::uint32_t piece) {
  const Piece& p = pieces_[piece];
  char16_t previous = NonAsciiBefore({piece, 0});
  const char16_t* text = TextOf(p);
  for (std::size_t i = 0; i < p.size; ++i) {
    if (!IsNonAscii(text[i])) continue;
    if (previous != 0) AddPairNode(PairKey(previous, text[i]), piece);
    previous = text[i];
  }
}

std::uint32_t* WorkingText::PairList(std::uint32_t pair) {
  std::vector<std::uint32_t>& keys = storage_->pair_keys;
  const std::size_t mask = keys.size() - 1;
  for (std::size_t slot = KeySlotIn(pair, mask);; slot = (slot + 1) & mask) {
    if (keys[slot] == pair) return &storage_->pair_heads[slot];
    if (keys[slot] == kNoPair) return nullptr;
  }
}

void WorkingText::AddPairNode(std::uint32_t pair, std::uint32_t piece) {
  std::vector<std::uint32_t>& keys = storage_->pair_keys;
  std::vector<std::uint32_t>& heads = storage_->pair_heads;
  std::size_t mask = keys.size() - 1;
  std::size_t slot = KeySlotIn(pair, mask);
  while (keys[slot] != pair && keys[slot] != kNoPair) slot = (slot + 1) & mask;
  if (keys[slot] == kNoPair) {
    if (2 * (storage_->pairs_used + 1) > keys.size()) {
      std::vector<std::uint32_t> old_keys(keys.size() * 2, kNoPair), old_heads(keys.size() * 2, 0);
      old_keys.swap(keys);
      old_heads.swap(heads);
      mask = keys.size() - 1;
      for (std::size_t i = 0; i < old_keys.size(); ++i) {
        if (old_keys[i] == kNoPair) continue;
        std::size_t to = KeySlotIn(old_keys[i], mask);
        while (keys[to] != kNoPair) to = (to + 1) & mask;
        keys[to] = old_keys[i];
        heads[to] = old_heads[i];
      }
      slot = KeySlotIn(pair, mask);
      while (keys[slot] != kNoPair) slot = (slot + 1) & mask;
    }
    keys[slot] = pair;
    heads[slot] = 0;
    ++storage_->pairs_used;
  }
  std::uint32_t& head = heads[slot];
  if (head != 0 && nodes_[head - 1].piece == piece) return;
  nodes_.push_back({piece, head});
  head = static_cast<std::uint32_t>(nodes_.size());
}

void WorkingText::Rebuild(std::size_t find_size, std::u16string_view replacement, bool record,
                          bool pairs_change) {
  touched_.clear();
  inserted_.clear();
  std::uint32_t current = kNil;  // the piece being built anew
  std::size_t kept_from = 0;     // where its old text is taken up again
  bool inserted = false;
  // Whether the current piece's pairs may have changed: those of a section
  // that changes the non-ASCII units do, and a match that runs on past the
  // piece brings it non-ASCII units of the pieces after it.
  bool pairs_changed = pairs_change;
  for (const Position& match : matches_) {
    if (match.piece != current) {
      if (current != kNil) {
        const Piece& c = pieces_[current];
        built_.append(TextOf(c) + kept_from, c.size - kept_from);
        Commit(current, inserted, pairs_changed);
      }
      current = match.piece;
      kept_from = 0;
      inserted = false;
      pairs_changed = pairs_change;
      built_.clear();
    }
    const Piece& c = pieces_[current];
    built_.append(TextOf(c) + kept_from, match.offset - kept_from);
    if (record) inserted_.push_back({current, static_cast<std::uint32_t>(built_.size())});
    built_ += replacement;
    inserted = true;
    // The match may run on into the pieces after this one; those it covers
    // whole vanish, and the one it ends in is taken up after its end.
    std::uint32_t piece = current;
    std::size_t offset = match.offset;
    std::size_t left = find_size;
    while (left > pieces_[piece].size - offset) {
      left -= pieces_[piece].size - offset;
      const std::uint32_t next = pieces_[piece].next;
      if (piece != current) Kill(piece);
      piece = next;
      offset = 0;
    }
    offset += left;
    if (piece != current) {
      Commit(current, true, true);
      current = piece;
      inserted = false;
      pairs_changed = pairs_change;
      built_.clear();
    }
    kept_from = offset;
  }
  const Piece& c = pieces_[current];
  built_.append(TextOf(c) + kept_from, c.size - kept_from);
  Commit(current, inserted, pairs_changed);
}

char16_t WorkingText::NonAsciiBefore(Position at) const {
  std::uint32_t piece = at.piece;
  std::size_t end = at.offset;
  while (piece != kNil) {
    const Piece& p = pieces_[piece];
    if (p.may_hold_non_ascii) {
      const char16_t* text = TextOf(p);
      for (std::size_t i = end; i > 0; --i) {
        if (IsNonAscii(text[i - 1])) return text[i - 1];
      }
    }
    piece = p.prev;
    end = piece == kNil ? 0 : pieces_[piece].size;
  }
  return 0;
}

char16_t WorkingText::NonAsciiFrom(Position at, std::uint32_t* holder) const {
  std::uint32_t piece = at.piece;
  std::size_t from = at.offset;
  while (piece != kNil) {
    const Piece& p = pieces_[piece];
    if (p.may_hold_non_ascii) {
      const char16_t* text = TextOf(p);
      for (std::size_t i = from; i < p.size; ++i) {
        if (!IsNonAscii(text[i])) continue;
        if (holder != nullptr) *holder = piece;
        return text[i];
      }
    }
    piece = p.next;
    from = 0;
  }
  return 0;
}

void WorkingText::CollectPairs(std::u16string_view replacement, std::vector<std::uint32_t>* pairs) {
  std::u16string non_ascii;
  for (char16_t c : replacement) {
    if (IsNonAscii(c)) non_ascii.push_back(c);
  }
  const auto add = [pairs](char16_t first, char16_t second) {
    if (pairs != nullptr) pairs->push_back(PairKey(first, second));
  };
  for (std::size_t i = 0; i + 1 < non_ascii.size(); ++i) add(non_ascii[i], non_ascii[i + 1]);
  for (Position at : inserted_) {
    // A piece that vanished held nothing but the match: the replacement
    // stands where the next piece that is left begins.
    while (at.piece != kNil && !pieces_[at.piece].alive) at = {pieces_[at.piece].next, 0};
    if (at.piece == kNil) continue;
    const char16_t before = NonAsciiBefore(at);
    std::uint32_t holder = kNil;
    const char16_t after =
        NonAsciiFrom(Forward(at, non_ascii.empty() ? 0 : replacement.size()), &holder);
    // The pair that ends after the replacement is marked in the piece that
    // holds its second unit, which may lie after the pieces rebuilt.
    const char16_t last = non_ascii.empty() ? before : non_ascii.back();
    if (last != 0 && after != 0) {
      add(last, after);
      AddPairNode(PairKey(last, after), holder);
    }
    if (!non_ascii.empty() && before != 0) add(before, non_ascii.front());
  }
}

void WorkingText::MarkChangedPairs(std::vector<std::uint32_t>* pairs) {
  const auto add = [&](char16_t first, char16_t second, std::uint32_t holder) {
    AddPairNode(PairKey(first, second), holder);
    if (pairs != nullptr) pairs->push_back(PairKey(first, second));
  };
  for (std::uint32_t piece : pairs_changed_) {
    char16_t last = 0;  // the last non-ASCII unit up to the piece's end
    std::uint32_t next = kNil;
    if (pieces_[piece].alive) {
      // The pairs whose second unit the piece holds.
      const Piece& p = pieces_[piece];
      last = NonAsciiBefore({piece, 0});
      for (const char16_t* c = TextOf(p); c != TextOf(p) + p.size; ++c) {
        if (!IsNonAscii(*c)) continue;
        if (last != 0) add(last, *c, piece);
        last = *c;
      }
      next = p.next;
    } else {
      // A piece that vanished leaves the pair across its place; the pieces
      // after it may have vanished too.
      next = pieces_[piece].next;
      while (next != kNil && !pieces_[next].alive) next = pieces_[next].next;
      if (next == kNil) continue;
      last = NonAsciiBefore({next, 0});
    }
    // The pair that runs on into the pieces after it.
    std::uint32_t holder = kNil;
    const char16_t after = NonAsciiFrom({next, 0}, &holder);
    if (last != 0 && after != 0) add(last, after, holder);
  }
}

void WorkingText::Relabel() {
  std::uint64_t order = 0;
  for (std::uint32_t p = first_; p != kNil; p = pieces_[p].next) {
    order += kOrderGap;
    pieces_[p].order = order;
  }
}

void WorkingText::Split(std::uint32_t piece) {
  const std::u16string_view text(TextOf(pieces_[piece]), pieces_[piece].size);
  const std::size_t parts = (text.size() + piece_size_ - 1) / piece_size_;
  const std::uint32_t after = pieces_[piece].next;
  const std::uint64_t low = pieces_[piece].order;
  const std::uint64_t high = after == kNil ? low + kOrderGap : pieces_[after].order;
  if ((high - low) / parts == 0) {
    Relabel();
    Split(piece);
    return;
  }
  const std::uint64_t step = (high - low) / parts;
  pieces_[piece].size = static_cast<std::uint32_t>(piece_size_);
  std::uint32_t previous = piece;
  for (std::size_t k = 1; k < parts; ++k) {
    const auto index = static_cast<std::uint32_t>(pieces_.size());
    Piece p;
    p.at = pieces_[piece].at + static_cast<std::uint32_t>(k * piece_size_);
    p.size = static_cast<std::uint32_t>(std::min(piece_size_, text.size() - k * piece_size_));
    p.order = low + k * step;
    p.prev = previous;
    p.next = after;
    pieces_.push_back(p);
    pieces_[previous].next = index;
    if (after != kNil) pieces_[after].prev = index;
    NoteUnits(index, text.substr(k * piece_size_, p.size));
    MarkPairs(index);
    previous = index;
  }
}

void WorkingText::Tidy() {
  for (std::uint32_t piece : touched_) {
    if (pieces_[piece].alive && pieces_[piece].size > piece_limit_) Split(piece);
  }
  if (arena_.size() <= 2 * size_ + 4096) return;
  Arena& packed = storage_->packed;
  packed.SetSize(0);
  packed.Reserve(2 * size_ + 4096);
  for (std::uint32_t p = first_; p != kNil; p = pieces_[p].next) {
    Piece& piece = pieces_[p];
    const auto at = static_cast<std::uint32_t>(packed.size());
    packed.Append(TextOf(piece), piece.size);
    piece.at = at;
  }
  arena_.Swap(packed);
}

std::size_t WorkingText::ReplaceAll(std::u16string_view find, std::u16string_view replacement,
                                    std::size_t size_limit, std::vector<char16_t>* new_units,
                                    std::vector<std::uint32_t>* new_pairs) {
  if (FindAll(find) == 0) return 0;
  return ReplaceFound(find, replacement, size_limit, new_units, new_pairs);
}

std::size_t WorkingText::FindAll(std::u16string_view find) {
  matches_.clear();
  found_size_ = find.size();
  if (find.empty() || find.size() > size_) return 0;
  // The anchor: the rarest non-ASCII unit, whose pieces are listed, or the
  // first unit of a find text of ASCII only (the ASCII units are not
  // counted, so none is rarer). Of two or more non-ASCII units the first is
  // passed over, so that the anchor has one before it, and only the pieces
  // that may hold the pair of the two are looked at. A unit the text lacks
  // rules out every match: the ASCII ones are checked together, as a mask.
  std::size_t anchor = kNotFound;  // the rarest non-ASCII unit after the first
  std::uint32_t fewest = 0;
  char16_t previous = 0;  // the non-ASCII unit before it in `find`
  std::size_t first_non_ascii = kNotFound;
  char16_t last_non_ascii = 0;
  std::uint64_t ascii[2] = {0, 0};
  for (std::size_t i = 0; i < find.size(); ++i) {
    const char16_t c = find[i];
    if (!IsNonAscii(c)) {
      ascii[c >> 6] |= std::uint64_t{1} << (c & 63);
      continue;
    }
    const std::uint32_t count = Count(c);
    if (count == 0) return 0;
    if (last_non_ascii == 0) {
      first_non_ascii = i;
    } else if (anchor == kNotFound || count < fewest) {
      anchor = i;
      fewest = count;
      previous = last_non_ascii;
    }
    last_non_ascii = c;
  }
  if ((ascii[0] & ~ascii_held_[0]) != 0 || (ascii[1] & ~ascii_held_[1]) != 0) return 0;
  if (anchor == kNotFound) anchor = first_non_ascii != kNotFound ? first_non_ascii : 0;
  FindMatches(find, anchor, previous);
  return matches_.size();
}

std::size_t WorkingText::ReplaceFound(std::u16string_view find, std::u16string_view replacement,
                                      std::size_t size_limit, std::vector<char16_t>* new_units,
                                      std::vector<std::uint32_t>* new_pairs) {
  const std::size_t m = matches_.size();
  if (m == 0 || find.size() != found_size_) return 0;
  // The matches do not overlap, so m * find.size() <= size_ and the new size
  // is computed without overflow unless it is beyond any limit anyway.
  if (replacement.size() > find.size()) {
    const std::size_t growth = replacement.size() - find.size();
    if (size_ > size_limit || growth > (size_limit - size_) / m) return kTooLong;
  } else if (size_ - m * (find.size() - replacement.size()) > size_limit) {
    return kTooLong;
  }

  replacement_ascii_[0] = replacement_ascii_[1] = 0;
  MarkAscii(replacement_ascii_, replacement);
  replacement_non_ascii_.clear();
  for (char16_t c : replacement) {
    if (IsNonAscii(c) && replacement_non_ascii_.find(c) == std::u16string::npos) {
      replacement_non_ascii_.push_back(c);
    }
  }
  const bool pairs_change = !SameNonAscii(find, replacement);
  Rebuild(find.size(), replacement, pairs_change, pairs_change);
  size_ = size_ - m * find.size() + m * replacement.size();
  const auto times = static_cast<std::uint32_t>(m);
  // The non-ASCII units change only with a section that changes them.
  if (pairs_change) {
    for (char16_t c : find) {
      if (IsNonAscii(c)) Unit(c).count -= times;
    }
    for (char16_t c : replacement) {
      if (!IsNonAscii(c)) continue;
      UnitEntry& entry = Unit(c);
      // A unit of both texts may count 0 here though the text held it.
      if (entry.count == 0 && new_units != nullptr) new_units->push_back(c);
      entry.count += times;
    }
  }
  HoldAscii(replacement_ascii_, new_units);
  if (pairs_change) CollectPairs(replacement, new_pairs);
  matches_.clear();
  Tidy();
  return m;
}

std::size_t WorkingText::ReplaceUnits(const std::vector<UnitReplacement>& run,
                                      std::size_t size_limit, std::vector<char16_t>* new_units,
                                      std::vector<std::uint32_t>* new_pairs) {
  // The run as far as the limit allows: a unit's first replacement takes all
  // its occurrences, and a later one of the same unit finds none.
  std::vector<std::uint32_t>& index = storage_->run_index;
  std::vector<std::uint32_t>& replaced = storage_->run_counts;
  replaced.assign(run.size(), 0);
  // The counts of the run's ASCII units, which are not kept, are taken from
  // the text where they are needed: for one whose replacement brings
  // non-ASCII units, which are counted, and where the limit cannot be shown
  // to hold without them. Else a unit the text holds stands for as many as
  // it has (kHeld).
  std::uint32_t ascii_counts[0x80] = {};
  bool wanted[0x80] = {};
  bool counts_needed = false;
  for (const UnitReplacement& r : run) {
    if (IsNonAscii(r.unit) || !HasHeld(r.unit)) continue;
    wanted[r.unit] = true;
    ascii_counts[r.unit] = kHeld;
    counts_needed = counts_needed || HasNonAscii(r.replacement);
  }
  const auto count_ascii = [&] {
    std::fill_n(ascii_counts, 0x80, 0);
    for (std::uint32_t piece = first_; piece != kNil; piece = pieces_[piece].next) {
      const char16_t* text = TextOf(pieces_[piece]);
      for (std::size_t i = 0; i < pieces_[piece].size; ++i) {
        if (text[i] < 0x80 && wanted[text[i]]) ++ascii_counts[text[i]];
      }
    }
  };
  if (counts_needed) count_ascii();
  // `size` follows the text's length through the replacements taken: exact
  // where the counts are, and where an ASCII unit's count is not, as if every
  // unit of the text were that unit (no replacement of the run holds a later
  // one's unit, so the text never holds more of it), which is at least the
  // length. A replacement is refused only on an exact length; when a bound
  // passes the limit instead, the ASCII units are counted and the run is
  // taken again, now exactly.
  std::size_t taken = 0;
  std::size_t size = size_;
  bool any = false;
  bool pairs_change = false;  // a replacement taken changes the non-ASCII units
  for (;;) {
    taken = 0;
    size = size_;
    any = false;
    bool exact = true;  // `size` is the length, not a bound
    bool refused = false;
    for (; taken < run.size(); ++taken) {
      const UnitReplacement& r = run[taken];
      if (index[r.unit] != 0) continue;
      const std::size_t length = r.replacement.size();
      const bool known = IsNonAscii(r.unit) || ascii_counts[r.unit] != kHeld;
      std::size_t count = 0, after = 0;
      if (known) {
        count = IsNonAscii(r.unit) ? Count(r.unit) : ascii_counts[r.unit];
        after = AddTimes(size - count, count, length);
      } else {
        count = kHeld;
        after = AddTimes(size, size_, length > 1 ? length - 1 : 0);
        exact = false;
      }
      if (after > size_limit && count > 0) {
        refused = known && exact;
        break;
      }
      index[r.unit] = static_cast<std::uint32_t>(taken + 1);
      replaced[taken] = static_cast<std::uint32_t>(count);
      size = after;
      any = any || count > 0;
    }
    if (taken == run.size() || refused) break;
    for (std::size_t k = 0; k < taken; ++k) index[run[k].unit] = 0;
    replaced.assign(run.size(), 0);
    count_ascii();
  }
  if (any) {
    // What each replacement taken brings to a piece: its ASCII units, a bit
    // each, and its distinct non-ASCII units.
    std::vector<RunMarks>& marks = storage_->run_marks;
    std::u16string& non_ascii = storage_->run_non_ascii;
    marks.resize(taken);
    non_ascii.clear();
    for (std::size_t k = 0; k < taken; ++k) {
      RunMarks& m = marks[k];
      m.ascii[0] = m.ascii[1] = 0;
      m.non_ascii_from = static_cast<std::uint32_t>(non_ascii.size());
      m.keeps_non_ascii = true;
      if (replaced[k] != 0) {
        // The replacement keeps the non-ASCII units when its only one is the
        // unit it replaces, or it has none in place of an ASCII unit.
        std::size_t held = 0;
        for (char16_t c : run[k].replacement) {
          if (!IsNonAscii(c)) {
            m.ascii[c >> 6] |= std::uint64_t{1} << (c & 63);
            continue;
          }
          m.keeps_non_ascii = m.keeps_non_ascii && c == run[k].unit && held == 0;
          ++held;
          if (non_ascii.find(c, m.non_ascii_from) == std::u16string::npos) non_ascii.push_back(c);
        }
        m.keeps_non_ascii = m.keeps_non_ascii && (held == 1) == IsNonAscii(run[k].unit);
        pairs_change = pairs_change || !m.keeps_non_ascii;
      }
      m.non_ascii_end = static_cast<std::uint32_t>(non_ascii.size());
    }
    // Each piece that holds a unit of the run is written anew at the end of
    // the arena, which holds room for all of them, so that no piece's old
    // text moves while it is read.
    // At most as long as `size`.
    arena_.Reserve(arena_.size() + size);
    char16_t* out = arena_.data() + arena_.size();  // where the next piece's text goes
    touched_.clear();
    pairs_changed_.clear();
    std::uint32_t ascii_index[0x80];
    bool run_has_non_ascii = false;
    for (char16_t c = 0; c < 0x80; ++c) ascii_index[c] = index[c];
    std::u16string few;  // the run's units, while they are few and ASCII
    for (std::size_t k = 0; k < taken; ++k) {
      run_has_non_ascii = run_has_non_ascii || IsNonAscii(run[k].unit);
      if (replaced[k] != 0) few.push_back(run[k].unit);
    }
    if (run_has_non_ascii || few.size() > kFewUnits) few.clear();
    const FewUnits few_units(few);
    for (std::uint32_t piece = first_; piece != kNil;) {
      const std::uint32_t next = pieces_[piece].next;
      const char16_t* text = TextOf(pieces_[piece]);
      const std::size_t n = pieces_[piece].size;
      // The ASCII units of a run are looked up in a small table; a run of
      // ASCII only need not look up the rest.
      const auto in_run = [&](char16_t c) -> std::uint32_t {
        if (c < 0x80) return ascii_index[c];
        return run_has_non_ascii ? index[c] : 0;
      };
      // The first unit of the run in the piece, and then the next.
      const auto next_in_run = [&](std::size_t from) {
        if (!few.empty()) return few_units.Find(text, n, from);
        while (from < n && in_run(text[from]) == 0) ++from;
        return from;
      };
      std::size_t i = next_in_run(0);
      if (i < n) {
        char16_t* const at = out;
        std::uint64_t ascii[2] = {0, 0};
        std::size_t kept = 0;  // the first unit not yet written
        bool changes_pairs = false;
        for (; i < n; i = next_in_run(i + 1)) {
          const std::uint32_t k = in_run(text[i]);
          out = Put(out, text + kept, i - kept);
          out = Put(out, run[k - 1].replacement.data(), run[k - 1].replacement.size());
          kept = i + 1;
          const RunMarks& m = marks[k - 1];
          changes_pairs = changes_pairs || !m.keeps_non_ascii;
          ascii[0] |= m.ascii[0];
          ascii[1] |= m.ascii[1];
          // The piece is listed already for the unit it held.
          for (std::uint32_t u = m.non_ascii_from; u < m.non_ascii_end; ++u) {
            if (non_ascii[u] != text[i]) AddNode(non_ascii[u], piece);
          }
        }
        out = Put(out, text + kept, n - kept);
        Piece& p = pieces_[piece];
        size_ = size_ - p.size + static_cast<std::size_t>(out - at);
        p.at = static_cast<std::uint32_t>(at - arena_.data());
        p.size = static_cast<std::uint32_t>(out - at);
        if (changes_pairs) pairs_changed_.push_back(piece);
        if (p.size == 0) {
          Kill(piece);
        } else {
          p.ascii[0] |= ascii[0];
          p.ascii[1] |= ascii[1];
          p.may_hold_non_ascii = true;
          touched_.push_back(piece);
        }
      }
      piece = next;
    }
    // The non-ASCII units change only with a replacement that changes them.
    for (std::size_t k = 0; k < taken; ++k) {
      if (replaced[k] == 0) continue;
      HoldAscii(marks[k].ascii, new_units);
      const UnitReplacement& r = run[k];
      if (marks[k].keeps_non_ascii) continue;
      if (IsNonAscii(r.unit)) Unit(r.unit).count -= replaced[k];
      for (char16_t c : r.replacement) {
        if (!IsNonAscii(c)) continue;
        UnitEntry& entry = Unit(c);
        if (entry.count == 0 && new_units != nullptr) new_units->push_back(c);
        entry.count += replaced[k];
      }
    }
    arena_.SetSize(static_cast<std::size_t>(out - arena_.data()));
    if (pairs_change) MarkChangedPairs(new_pairs);
    Tidy();
  }
  for (std::size_t k = 0; k < taken; ++k) index[run[k].unit] = 0;
  return taken;
}

}  // namespace glossa

#include "engine/working_text.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "base/unit_search.h"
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

}  // namespace

struct WorkingText::Storage {
  Storage() : units(static_cast<UnitEntry*>(std::calloc(0x10000, sizeof(UnitEntry)))) {
    // calloc: the entries of units no text holds are never touched.
    if (units == nullptr) throw std::bad_alloc();
  }
  ~Storage() { std::free(units); }
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  std::u16string arena;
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
};

std::unique_ptr<WorkingText::Storage>& WorkingText::SpareStorage() {
  thread_local std::unique_ptr<Storage> spare;
  return spare;
}

std::unique_ptr<WorkingText::Storage> WorkingText::TakeStorage() {
  std::unique_ptr<Storage> storage =
      SpareStorage() != nullptr ? std::move(SpareStorage()) : std::make_unique<Storage>();
  storage->arena.clear();
  storage->pieces.clear();
  storage->nodes.clear();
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
  const UnitEntry& entry = units_[unit];
  return entry.generation == generation_ ? entry.count : 0;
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
  arena_ = text;
  for (char16_t c : text) ++Unit(c).count;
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

void WorkingText::CollectPieces(char16_t unit) {
  candidates_.clear();
  ++stamp_;
  if (!IsNonAscii(unit)) {
    const std::uint64_t bit = std::uint64_t{1} << (unit & 63);
    for (std::uint32_t p = first_; p != kNil; p = pieces_[p].next) {
      if ((pieces_[p].ascii[unit >> 6] & bit) != 0) candidates_.push_back(p);
    }
    return;
  }
  // Nodes of pieces that are gone, or that the list names twice, are dropped
  // on the way.
  std::uint32_t* link = &Unit(unit).pieces;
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

void WorkingText::FindMatches(std::u16string_view find, std::size_t anchor) {
  matches_.clear();
  const char16_t unit = find[anchor];
  CollectPieces(unit);
  // The text holds this many anchors; once all have been seen no match is
  // left.
  std::uint32_t anchors_left = Count(unit);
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

void WorkingText::Commit(std::uint32_t piece, bool inserted) {
  if (built_.empty()) {
    Kill(piece);
    return;
  }
  Piece& p = pieces_[piece];
  p.at = static_cast<std::uint32_t>(arena_.size());
  p.size = static_cast<std::uint32_t>(built_.size());
  arena_ += built_;
  // A piece's marks may name units it no longer holds, which only costs a
  // needless look; the replacement's units are added to them.
  if (inserted) NoteReplacement(piece);
  touched_.push_back(piece);
}

void WorkingText::Rebuild(std::size_t find_size, std::u16string_view replacement, bool record) {
  touched_.clear();
  inserted_.clear();
  std::uint32_t current = kNil;  // the piece being built anew
  std::size_t kept_from = 0;     // where its old text is taken up again
  bool inserted = false;
  for (const Position& match : matches_) {
    if (match.piece != current) {
      if (current != kNil) {
        const Piece& c = pieces_[current];
        built_.append(TextOf(c) + kept_from, c.size - kept_from);
        Commit(current, inserted);
      }
      current = match.piece;
      kept_from = 0;
      inserted = false;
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
      Commit(current, true);
      current = piece;
      inserted = false;
      built_.clear();
    }
    kept_from = offset;
  }
  const Piece& c = pieces_[current];
  built_.append(TextOf(c) + kept_from, c.size - kept_from);
  Commit(current, inserted);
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

char16_t WorkingText::NonAsciiFrom(Position at) const {
  std::uint32_t piece = at.piece;
  std::size_t from = at.offset;
  while (piece != kNil) {
    const Piece& p = pieces_[piece];
    if (p.may_hold_non_ascii) {
      const char16_t* text = TextOf(p);
      for (std::size_t i = from; i < p.size; ++i) {
        if (IsNonAscii(text[i])) return text[i];
      }
    }
    piece = p.next;
    from = 0;
  }
  return 0;
}

void WorkingText::CollectPairs(std::u16string_view replacement,
                               std::vector<std::uint32_t>* pairs) const {
  std::u16string non_ascii;
  for (char16_t c : replacement) {
    if (IsNonAscii(c)) non_ascii.push_back(c);
  }
  for (std::size_t i = 0; i + 1 < non_ascii.size(); ++i) {
    pairs->push_back(PairKey(non_ascii[i], non_ascii[i + 1]));
  }
  for (Position at : inserted_) {
    // A piece that vanished held nothing but the match: the replacement
    // stands where the next piece that is left begins.
    while (at.piece != kNil && !pieces_[at.piece].alive) at = {pieces_[at.piece].next, 0};
    if (at.piece == kNil) continue;
    const char16_t before = NonAsciiBefore(at);
    const char16_t after = NonAsciiFrom(Forward(at, non_ascii.empty() ? 0 : replacement.size()));
    if (non_ascii.empty()) {
      if (before != 0 && after != 0) pairs->push_back(PairKey(before, after));
      continue;
    }
    if (before != 0) pairs->push_back(PairKey(before, non_ascii.front()));
    if (after != 0) pairs->push_back(PairKey(non_ascii.back(), after));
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
    previous = index;
  }
}

void WorkingText::Tidy() {
  for (std::uint32_t piece : touched_) {
    if (pieces_[piece].alive && pieces_[piece].size > piece_limit_) Split(piece);
  }
  if (arena_.size() <= 2 * size_ + 4096) return;
  std::u16string packed;
  packed.reserve(2 * size_ + 4096);
  for (std::uint32_t p = first_; p != kNil; p = pieces_[p].next) {
    Piece& piece = pieces_[p];
    const std::uint32_t at = static_cast<std::uint32_t>(packed.size());
    packed.append(TextOf(piece), piece.size);
    piece.at = at;
  }
  arena_.swap(packed);
}

std::size_t WorkingText::ReplaceAll(std::u16string_view find, std::u16string_view replacement,
                                    std::size_t size_limit, std::vector<char16_t>* new_units,
                                    std::vector<std::uint32_t>* new_pairs) {
  if (find.empty() || find.size() > size_) return 0;
  // The anchor: the rarest non-ASCII unit, whose pieces are listed, or the
  // rarest unit of a find text of ASCII only. A unit the text lacks rules
  // out every match.
  std::size_t anchor = kNotFound;
  std::uint32_t fewest = 0;
  bool anchor_non_ascii = false;
  for (std::size_t i = 0; i < find.size(); ++i) {
    const std::uint32_t count = Count(find[i]);
    if (count == 0) return 0;
    const bool non_ascii = IsNonAscii(find[i]);
    if (anchor == kNotFound || (non_ascii && !anchor_non_ascii) ||
        (non_ascii == anchor_non_ascii && count < fewest)) {
      anchor = i;
      fewest = count;
      anchor_non_ascii = non_ascii;
    }
  }
  FindMatches(find, anchor);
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

  replacement_ascii_[0] = replacement_ascii_[1] = 0;
  MarkAscii(replacement_ascii_, replacement);
  replacement_non_ascii_.clear();
  for (char16_t c : replacement) {
    if (IsNonAscii(c) && replacement_non_ascii_.find(c) == std::u16string::npos) {
      replacement_non_ascii_.push_back(c);
    }
  }
  Rebuild(find.size(), replacement, new_pairs != nullptr);
  size_ = size_ - m * find.size() + m * replacement.size();
  const auto times = static_cast<std::uint32_t>(m);
  for (char16_t c : find) Unit(c).count -= times;
  for (char16_t c : replacement) {
    UnitEntry& entry = Unit(c);
    // A unit of both texts may count 0 here though the text held it.
    if (entry.count == 0 && new_units != nullptr) new_units->push_back(c);
    entry.count += times;
  }
  if (new_pairs != nullptr && (HasNonAscii(find) || HasNonAscii(replacement))) {
    CollectPairs(replacement, new_pairs);
  }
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
  std::size_t taken = 0;
  std::size_t size = size_;
  bool any = false;
  for (; taken < run.size(); ++taken) {
    const UnitReplacement& r = run[taken];
    if (index[r.unit] != 0) continue;
    const std::size_t count = Count(r.unit);
    const std::size_t after = size - count + count * r.replacement.size();
    if (after > size_limit && count > 0) break;
    index[r.unit] = static_cast<std::uint32_t>(taken + 1);
    replaced[taken] = static_cast<std::uint32_t>(count);
    size = after;
    any = any || count > 0;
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
      if (replaced[k] != 0) {
        MarkAscii(m.ascii, run[k].replacement);
        for (char16_t c : run[k].replacement) {
          if (IsNonAscii(c) && non_ascii.find(c, m.non_ascii_from) == std::u16string::npos) {
            non_ascii.push_back(c);
          }
        }
      }
      m.non_ascii_end = static_cast<std::uint32_t>(non_ascii.size());
    }
    // Each piece that holds a unit of the run is written anew at the end of
    // the arena, which holds room for all of them, so that no piece's old
    // text moves while it is read.
    arena_.reserve(arena_.size() + size);
    touched_.clear();
    std::uint32_t ascii_index[0x80];
    bool run_has_non_ascii = false;
    for (char16_t c = 0; c < 0x80; ++c) ascii_index[c] = index[c];
    for (std::size_t k = 0; k < taken; ++k)
      run_has_non_ascii = run_has_non_ascii || IsNonAscii(run[k].unit);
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
      std::size_t i = 0;
      while (i < n && in_run(text[i]) == 0) ++i;
      if (i < n) {
        const std::size_t at = arena_.size();
        std::uint64_t ascii[2] = {0, 0};
        std::size_t kept = 0;  // the first unit not yet written
        for (; i < n; ++i) {
          const std::uint32_t k = in_run(text[i]);
          if (k == 0) continue;
          arena_.append(text + kept, i - kept);
          arena_ += run[k - 1].replacement;
          kept = i + 1;
          const RunMarks& m = marks[k - 1];
          ascii[0] |= m.ascii[0];
          ascii[1] |= m.ascii[1];
          // The piece is listed already for the unit it held.
          for (std::uint32_t u = m.non_ascii_from; u < m.non_ascii_end; ++u) {
            if (non_ascii[u] != text[i]) AddNode(non_ascii[u], piece);
          }
        }
        arena_.append(text + kept, n - kept);
        Piece& p = pieces_[piece];
        p.at = static_cast<std::uint32_t>(at);
        p.size = static_cast<std::uint32_t>(arena_.size() - at);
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
    for (std::size_t k = 0; k < taken; ++k) {
      if (replaced[k] == 0) continue;
      Unit(run[k].unit).count -= replaced[k];
      for (char16_t c : run[k].replacement) {
        UnitEntry& entry = Unit(c);
        if (entry.count == 0 && new_units != nullptr) new_units->push_back(c);
        entry.count += replaced[k];
      }
    }
    size_ = size;
    if (new_pairs != nullptr) {
      char16_t previous = 0;
      for (std::uint32_t piece = first_; piece != kNil; piece = pieces_[piece].next) {
        const Piece& p = pieces_[piece];
        if (!p.may_hold_non_ascii) continue;
        for (const char16_t* c = TextOf(p); c != TextOf(p) + p.size; ++c) {
          if (!IsNonAscii(*c)) continue;
          if (previous != 0) new_pairs->push_back(PairKey(previous, *c));
          previous = *c;
        }
      }
    }
    Tidy();
  }
  for (std::size_t k = 0; k < taken; ++k) index[run[k].unit] = 0;
  return taken;
}

}  // namespace glossa

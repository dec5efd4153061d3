// The working text of the replacement pass, kept so that a section costs
// what its matches cost, not what the text's length costs.
//
// ReplaceAll gives exactly the result of the plain left-to-right search: every
// occurrence of `find`, taken leftmost first and without overlap, is replaced
// by `replacement`, and the search resumes after the matched text.
//
// The text is a list of short pieces in text order, each rebuilt alone when a
// match touches it, so that no position after it moves. For each non-ASCII
// unit a list names the pieces that may hold it; a search takes the find
// text's rarest unit by the count of each unit in the text, looks at the
// pieces that may hold it (every piece for a find text of ASCII only), and
// checks each of its occurrences in place, stopping once the text's
// occurrences of it are used up. A find text with a unit the text does not
// hold is passed over at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glossa {

class WorkingText {
 public:
  // `piece_size` sets how the text is cut into pieces; any size gives the
  // same results, and the tests use tiny ones to reach piece boundaries,
  // pieces that grow and are cut again, and pieces that vanish.
  explicit WorkingText(std::u16string_view text, std::size_t piece_size = 8);
  ~WorkingText();
  WorkingText(const WorkingText&) = delete;
  WorkingText& operator=(const WorkingText&) = delete;

  // What ReplaceAll returns when the replacements would make the text longer
  // than its size limit.
  static constexpr std::size_t kTooLong = static_cast<std::size_t>(-1);

  // Replaces every occurrence of `find` (see above). An empty `find` changes
  // nothing. Returns the number of occurrences replaced; when the text would
  // then hold more than `size_limit` units, changes nothing and returns
  // kTooLong. Adds to `new_units` each unit of the replacement that the text
  // has never held before (and perhaps a few that it has). With `new_pairs`,
  // adds to it every pair of non-ASCII units
  // (PairKey of engine/section_keys.h) that follow each other among the
  // text's non-ASCII units now and may not have before: those within a
  // replacement and across its ends, or across a match whose replacement has
  // no non-ASCII unit.
  std::size_t ReplaceAll(std::u16string_view find, std::u16string_view replacement,
                         std::size_t size_limit = kTooLong,
                         std::vector<char16_t>* new_units = nullptr,
                         std::vector<std::uint32_t>* new_pairs = nullptr);

  // ReplaceAll in two steps, for a caller that puts the replacement
  // together only when there is something to replace: FindAll finds the
  // occurrences of `find` and returns their number; ReplaceFound, with the
  // same `find` and nothing else done to the text in between, replaces
  // them as ReplaceAll does and returns what it would.
  std::size_t FindAll(std::u16string_view find);
  std::size_t ReplaceFound(std::u16string_view find, std::u16string_view replacement,
                           std::size_t size_limit = kTooLong,
                           std::vector<char16_t>* new_units = nullptr,
                           std::vector<std::uint32_t>* new_pairs = nullptr);

  // One unit and what replaces it.
  struct UnitReplacement {
    char16_t unit;
    std::u16string_view replacement;
  };
  // What ReplaceAll of each in turn does, in one sweep over the text, for a
  // run of replacements in which no replacement holds a later one's unit
  // (engine/script.h, Script::RunEnd): each occurrence of a unit is replaced
  // by the first replacement of that unit. Takes the run up to the first
  // replacement that would make the text longer than `size_limit` and
  // returns how many it took. Adds to `new_units` as ReplaceAll does; with
  // `new_pairs`, adds every pair of non-ASCII units that follow each other
  // now and may not have before: those in and across the ends of the pieces
  // where a replacement changed the non-ASCII units.
  std::size_t ReplaceUnits(const std::vector<UnitReplacement>& run,
                           std::size_t size_limit = kTooLong,
                           std::vector<char16_t>* new_units = nullptr,
                           std::vector<std::uint32_t>* new_pairs = nullptr);

  std::size_t size() const { return size_; }
  std::u16string Text() const;
  // Occurrences of the non-ASCII `unit` in the text. The ASCII units are
  // not counted: for one the text holds, or has held, kHeld.
  std::uint32_t Count(char16_t unit) const;
  static constexpr std::uint32_t kHeld = 0x40000000;

 private:
  static constexpr std::uint32_t kNil = 0xFFFFFFFFu;

  struct Piece {
    std::uint32_t at = 0;  // its first unit in arena_
    std::uint32_t size = 0;
    std::uint32_t prev = kNil;
    std::uint32_t next = kNil;
    std::uint64_t order = 0;          // ascending along the text
    std::uint64_t ascii[2] = {0, 0};  // ASCII units it may hold, a bit each
    bool may_hold_non_ascii = false;
    bool alive = true;
    std::uint32_t stamp = 0;  // the search that last took it
  };
  // A place in the text: before unit `offset` of `piece`. The end of the
  // text is (last piece, its size), or (kNil, 0) for an empty text.
  struct Position {
    std::uint32_t piece = kNil;
    std::uint32_t offset = 0;
  };
  // Per UTF-16 unit: how often the text holds it, and for a non-ASCII unit
  // the list of pieces that may hold it (a node index plus one; 0: none).
  // An entry of another generation than the storage's stands for zeros.
  struct UnitEntry {
    std::uint32_t count;
    std::uint32_t pieces;
    std::uint32_t generation;
  };
  struct Node {
    std::uint32_t piece;
    std::uint32_t next;  // plus one; 0: the end of the list
  };
  // Everything a working text holds, handed on to the next working text of
  // the same thread when it is done with, so that a run of passes does not
  // take fresh memory (and the system's page faults) for each.
  // What a replacement of a run brings to a piece: its ASCII units, a bit
  // each, and its distinct non-ASCII units, [non_ascii_from, non_ascii_end)
  // of a list the run's replacements share.
  struct RunMarks {
    std::uint64_t ascii[2] = {0, 0};
    std::uint32_t non_ascii_from = 0;
    std::uint32_t non_ascii_end = 0;
    bool keeps_non_ascii = true;  // it leaves the text's non-ASCII units as they are
  };
  // The pieces' units, one after the other, in a buffer that grows without
  // being filled first.
  class Arena {
   public:
    std::size_t size() const { return size_; }
    const char16_t* data() const { return data_.get(); }
    char16_t* data() { return data_.get(); }
    // Room for `n` units in all; what the arena holds stays.
    void Reserve(std::size_t n);
    void Append(const char16_t* units, std::size_t n);
    // Takes the arena up to `n` units; the units beyond its old size are
    // the caller's to write, within room reserved.
    void SetSize(std::size_t n) { size_ = n; }
    void Assign(std::u16string_view units);
    void Swap(Arena& other) {
      data_.swap(other.data_);
      std::swap(size_, other.size_);
      std::swap(capacity_, other.capacity_);
    }

   private:
    std::unique_ptr<char16_t[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
  };
  struct Storage;
  static std::unique_ptr<Storage>& SpareStorage();
  static std::unique_ptr<Storage> TakeStorage();
  static void ReturnStorage(std::unique_ptr<Storage> storage);
  UnitEntry& Unit(char16_t unit);
  bool HasHeld(char16_t ascii) const;
  // Adds the ASCII units of `mask` to those held, and those new to
  // `new_units`.
  void HoldAscii(const std::uint64_t* mask, std::vector<char16_t>* new_units);

  const char16_t* TextOf(const Piece& p) const { return arena_.data() + p.at; }
  // Whether the text at `a` comes before that at `b`.
  bool Before(Position a, Position b) const;
  // The place `back` units before unit `offset` of `piece`; false when the
  // text has fewer units before it.
  bool Back(std::uint32_t piece, std::size_t offset, std::size_t back, Position* at) const;
  // The place `forward` units after `at`, kept inside a piece where one
  // follows.
  Position Forward(Position at, std::size_t forward) const;
  bool MatchesAt(Position at, std::u16string_view find) const;
  // The pieces that may hold `unit` after the non-ASCII unit `previous` (0:
  // after anything), in text order, into candidates_.
  void CollectPieces(char16_t unit, char16_t previous);
  void FindMatches(std::u16string_view find, std::size_t anchor, char16_t previous);
  // Writes the replacements; records where they went when `record` is set.
  // `pairs_change`: the replacement's non-ASCII units differ from the find
  // text's.
  void Rebuild(std::size_t find_size, std::u16string_view replacement, bool record,
               bool pairs_change);
  void NoteReplacement(std::uint32_t piece);
  void Commit(std::uint32_t piece, bool inserted, bool pairs_changed);
  // Lists the piece for each pair of non-ASCII units whose second unit it
  // holds, from its text and the non-ASCII unit before it.
  void MarkPairs(std::uint32_t piece);
  // The head of the list of pieces that may hold `pair` (plus one; 0: none),
  // or null when no piece has held it.
  std::uint32_t* PairList(std::uint32_t pair);
  void AddPairNode(std::uint32_t pair, std::uint32_t piece);
  void Kill(std::uint32_t piece);
  void NoteUnits(std::uint32_t piece, std::u16string_view units);
  void AddNode(char16_t unit, std::uint32_t piece);
  // Adds the pairs the replacements made to `pairs` (when given), and lists
  // the pieces after a replacement for the pairs that reach them.
  void CollectPairs(std::u16string_view replacement, std::vector<std::uint32_t>* pairs);
  // Lists the pieces of pairs_changed_, and the pieces after them, for the
  // pairs that end in them, and adds those pairs to `pairs`: every pair a
  // run's replacements made lies within such a piece or across its end.
  void MarkChangedPairs(std::vector<std::uint32_t>* pairs);
  // The nearest non-ASCII unit before `at`, or after it; 0 when none. The
  // latter also gives the piece that holds it.
  char16_t NonAsciiBefore(Position at) const;
  char16_t NonAsciiFrom(Position at, std::uint32_t* piece = nullptr) const;
  // Cuts pieces that outgrew the limit, and packs the arena when it holds
  // more dead text than live.
  void Tidy();
  void Split(std::uint32_t piece);
  void Relabel();

  std::size_t piece_size_;
  std::size_t piece_limit_;
  std::unique_ptr<Storage> storage_;
  // Storage's parts, by name.
  Arena& arena_;
  std::vector<Piece>& pieces_;
  std::vector<Node>& nodes_;
  UnitEntry* units_;  // 65536 entries
  std::uint32_t generation_;
  std::vector<std::uint32_t>& candidates_;
  std::vector<Position>& matches_;
  std::vector<Position>& inserted_;  // where the replacements went
  std::vector<std::uint32_t>& touched_;
  // The pieces where a run's replacement changed the non-ASCII units.
  std::vector<std::uint32_t> pairs_changed_;
  std::u16string& built_;
  std::size_t found_size_ = 0;  // the length of FindAll's find text
  std::uint32_t first_ = kNil;
  std::size_t size_ = 0;
  std::uint64_t ascii_held_[2] = {0, 0};  // the ASCII units the text holds or has held
  std::uint32_t stamp_ = 0;
  // The replacement of the current ReplaceAll: its ASCII units, a bit each,
  // and its distinct non-ASCII units.
  std::uint64_t replacement_ascii_[2] = {0, 0};
  std::u16string replacement_non_ascii_;
};

}  // namespace glossa

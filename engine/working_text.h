// The working text of the replacement pass, with the bookkeeping that lets a
// section that cannot match be passed over without scanning the text.
//
// ReplaceAll gives exactly the result of the plain left-to-right search: every
// occurrence of `find`, taken leftmost first and without overlap, is replaced
// by `replacement`, and the search resumes after the matched text. Two exact
// filters decide, before any scan, that a find text cannot occur:
//  - a character of the find text that the text does not hold at all;
//  - two non-ASCII characters that follow each other in the find text's
//    non-ASCII subsequence but never follow each other in the text's (an
//    occurrence keeps its non-ASCII characters contiguous in that subsequence).
// When both pass, only the pieces of the text that may hold the find text's
// rarest character are scanned for it, and each hit is checked in place. The
// scan stops once it has found as many occurrences as the text holds of the
// find text's rarest non-ASCII pair, since occurrences do not overlap and each
// holds its own instance of every pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glossa {

class WorkingText {
 public:
  // `piece_size` sets how the text is cut into pieces (below); any size gives
  // the same results, and the tests use tiny ones to reach piece boundaries.
  explicit WorkingText(std::u16string_view text, std::size_t piece_size = 64);

  // What ReplaceAll returns when the replacements would make the text longer
  // than its size limit.
  static constexpr std::size_t kTooLong = static_cast<std::size_t>(-1);

  // Replaces every occurrence of `find` (see above). An empty `find` changes
  // nothing. Returns the number of occurrences replaced; when the text would
  // then hold more than `size_limit` units, changes nothing and returns
  // kTooLong.
  std::size_t ReplaceAll(std::u16string_view find, std::u16string_view replacement,
                         std::size_t size_limit = kTooLong);

  std::size_t size() const { return size_; }
  std::u16string Text() const;

 private:
  // The text is held in pieces of up to 16 * piece_size units, so that a
  // replacement rebuilds only the pieces it touches. Each piece has a 4096-bit signature
  // of the units it holds, and a search visits only the pieces whose
  // signature has the searched unit. The signatures are stored by word, so
  // that a search reads one word of every piece from one array.
  static constexpr std::size_t kSignatureWords = 64;
  class Reader;

  // Counts of adjacent non-ASCII pairs, keyed by (first << 16 | second).
  class PairCounts {
   public:
    PairCounts();
    std::int32_t Get(std::uint32_t key) const;
    void Add(std::uint32_t key, std::int32_t delta);

   private:
    std::size_t Slot(std::uint32_t key) const;
    void Grow();
    std::vector<std::uint32_t> keys_;  // kEmptyKey marks a free slot
    std::vector<std::int32_t> counts_;
    std::size_t used_ = 0;
  };

  struct Region {
    std::size_t first;
    std::size_t end;
  };

  // When `find` may occur, sets `anchor` to the index of its rarest unit and
  // `most` to a bound on its occurrences.
  bool CannotOccur(std::u16string_view find, std::size_t* anchor, std::size_t* most) const;
  void FindMatches(std::u16string_view find, std::size_t anchor, std::size_t most);
  bool MatchesAt(std::size_t piece, std::size_t offset, std::u16string_view find) const;
  void Rebuild(std::u16string_view find, std::u16string_view replacement);
  // Cuts pieces that outgrew the limit into new ones, which are signed anew,
  // and drops empty ones.
  void Normalize();
  void Sign(std::size_t piece);
  void IndexPieces();
  // Adds `sign` for every adjacent non-ASCII pair of the text whose span
  // meets one of `regions` (sorted, disjoint).
  void CountPairsAround(const std::vector<Region>& regions, int sign);

  std::size_t piece_size_;   // pieces are cut to this many units
  std::size_t piece_limit_;  // and cut again once they grow past this
  std::vector<std::u16string> pieces_;
  std::vector<std::size_t> starts_;  // first position of each piece, then size_
  std::vector<std::uint64_t> signatures_[kSignatureWords];  // [word][piece]
  std::vector<std::size_t> touched_;                        // pieces a section changes
  std::size_t size_ = 0;
  // Occurrences of each UTF-16 unit in the text (0x10000 entries, zeroed in
  // one go).
  std::unique_ptr<std::uint32_t[]> counts_;
  PairCounts pairs_;
  std::vector<std::size_t> matches_;  // match starts of the current section
  std::vector<Region> regions_;
};

}  // namespace glossa

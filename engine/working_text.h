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
// When both pass, the text is scanned for the find text's rarest character
// only, and each hit is checked in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glossa {

class WorkingText {
 public:
  explicit WorkingText(std::u16string text);

  // Replaces every occurrence of `find` (see above). An empty `find` changes
  // nothing. Returns the number of occurrences replaced.
  std::size_t ReplaceAll(std::u16string_view find, std::u16string_view replacement);

  const std::u16string& text() const { return text_; }
  std::u16string Release() { return std::move(text_); }

 private:
  // Counts of adjacent non-ASCII pairs, keyed by (first << 16 | second).
  class PairCounts {
   public:
    PairCounts();
    std::int32_t Get(std::uint32_t key) const;
    void Add(std::uint32_t key, std::int32_t delta);

   private:
    std::size_t Slot(std::uint32_t key) const;
    void Grow();
    std::vector<std::uint32_t> keys_;  // kEmpty marks a free slot
    std::vector<std::int32_t> counts_;
    std::size_t used_ = 0;
  };

  struct Region {
    std::size_t first;
    std::size_t end;
  };

  bool CannotOccur(std::u16string_view find, std::size_t* anchor) const;
  void FindMatches(std::u16string_view find, std::size_t anchor);
  // Adds `sign` for every adjacent non-ASCII pair of `text` whose span meets
  // one of `regions` (sorted, disjoint).
  void CountPairsAround(std::u16string_view text, const std::vector<Region>& regions, int sign);

  std::u16string text_;
  std::u16string scratch_;             // the next text while a section is applied
  std::vector<std::uint32_t> counts_;  // occurrences of each UTF-16 unit in text_
  PairCounts pairs_;
  std::vector<std::size_t> matches_;  // match starts of the current section
  std::vector<Region> regions_;
};

}  // namespace glossa

#include "engine/row_edges.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/gbk_codec.h"
#include "engine/row_breaks.h"

namespace glossa {
namespace {

constexpr std::size_t kNone = std::u16string::npos;

constexpr std::u16string_view kClosing =
    u"，。、；：？！）」』》〉】〕〗〙”’…‥·～,.;:?!)]}，．：；？！）］｝";
constexpr std::u16string_view kOpening = u"（「『《〈【〔〖〘“‘([{（［｛";

// The triples of one template's share of the text, taken cell by cell as
// the fill takes them (template_fill.h): a cell a triple whose character is
// two bytes in GBK, the row breaks between triples moving on to the next
// row's first cell. Next() finds where the next mark would stand on a row's
// edge and takes a row break to be put in there; the next Next() goes on
// from the triple that moved, all before it as it was. The text itself is
// not changed meanwhile.
class CellWalk {
 public:
  CellWalk(std::size_t from, const std::vector<std::size_t>& row_cells, std::size_t cells,
           const FillRules& rules)
      : row_cells_(row_cells), cells_(cells), rules_(rules) {
    now_.open = from;
    now_.outside = from;
    now_.row = static_cast<long long>(rules.first_row);
    if (rules.first_row > 0) MoveToRow(now_);
  }

  // The offset of the "[F]" of the triple before which a row break goes, or
  // kNone when no mark stands on an edge.
  std::size_t Next(std::u16string_view text) {
    for (std::size_t open = text.find(kTripleOpen, now_.open); open != kNone;) {
      const std::size_t separator = text.find(kTripleSeparator, open);
      if (separator == kNone) break;
      const std::size_t close = text.find(kTripleClose, separator);
      if (close == kNone) break;
      State before = now_;
      before.open = open;
      std::size_t breaks = 0;
      if (open > now_.outside) {
        breaks = CountRowBreaks(text.substr(now_.outside, open - now_.outside), rules_.line_breaks);
      }
      if (!breaks_.empty() && breaks_.back() == open) ++breaks;  // the one taken before it
      if (breaks > 0) {
        now_.row += static_cast<long long>(breaks);
        MoveToRow(now_);
      }
      now_.outside = std::max(now_.outside, close + kTripleClose.size());
      const char16_t character = text[open + kTripleOpen.size()];
      if (gbk::ByteLength(character) == 2) {
        if (now_.next_cell == cells_) break;  // the template is full: the rest is the next one's
        const std::size_t cell = now_.next_cell;
        const std::size_t r = RowOf(cell);
        const bool row_start = cell == row_cells_[r];
        if (IsClosingPunctuation(character) && row_start && r > 0 && breaks == 0 &&
            previous_.open != kNone && previous_cell_ + 1 == cell &&
            row_cells_[r] - row_cells_[r - 1] >= 2 && !IsClosingPunctuation(previous_character_) &&
            !IsOpeningPunctuation(previous_character_)) {
          // The character before goes on with the mark: from before it.
          now_ = previous_;
          previous_.open = kNone;
          breaks_.push_back(now_.open);
          return now_.open;
        }
        if (IsOpeningPunctuation(character) && !row_start && cell + 1 == RowEnd(r)) {
          now_ = before;
          previous_.open = kNone;
          breaks_.push_back(now_.open);
          return now_.open;
        }
        now_.row = static_cast<long long>(r);
        previous_ = before;
        previous_cell_ = cell;
        previous_character_ = character;
        ++now_.next_cell;
      }
      open = text.find(kTripleOpen, separator);
    }
    return kNone;
  }

 private:
  // Where the walk stands before a triple.
  struct State {
    std::size_t open = kNone;   // the triple's "[F]"
    std::size_t outside = 0;    // where the text after the triples before it begins
    std::size_t next_cell = 0;  // the cell it would take
    long long row = 0;          // the row breaks move on from
  };

  std::size_t RowOf(std::size_t c) const {
    return static_cast<std::size_t>(std::upper_bound(row_cells_.begin(), row_cells_.end(), c) -
                                    row_cells_.begin()) -
           1;
  }
  // The cell after the last of row `r`.
  std::size_t RowEnd(std::size_t r) const {
    return r + 1 < row_cells_.size() ? row_cells_[r + 1] : cells_;
  }
  void MoveToRow(State& s) const {
    const auto t = static_cast<std::size_t>(s.row);
    s.next_cell = std::max(s.next_cell, t < row_cells_.size() ? row_cells_[t] : cells_);
  }

  const std::vector<std::size_t>& row_cells_;
  std::size_t cells_;
  const FillRules& rules_;
  std::vector<std::size_t> breaks_;  // where breaks go, ascending: before the triples there
  State now_;
  State previous_;  // before the triple placed last (open kNone: none to move)
  std::size_t previous_cell_ = kNone;
  char16_t previous_character_ = 0;
};

}  // namespace

namespace {
// The characters themselves (CJK ideographs, the most of any text) are no
// punctuation: they are told at once.
bool IsIdeograph(char16_t c) { return c >= 0x3400 && c <= 0x9FFF; }
}  // namespace

bool IsClosingPunctuation(char16_t c) {
  return !IsIdeograph(c) && kClosing.find(c) != std::u16string_view::npos;
}
bool IsOpeningPunctuation(char16_t c) {
  return !IsIdeograph(c) && kOpening.find(c) != std::u16string_view::npos;
}

std::vector<std::size_t> RowEdgeBreaks(std::u16string_view marked_up, std::size_t from,
                                       const TemplateLayout& layout, std::size_t cells,
                                       const FillRules& rules) {
  std::vector<std::size_t> breaks;
  if (!layout.rows_known() || cells == 0) return breaks;
  std::vector<std::size_t> row_cells;
  for (std::size_t start : layout.row_starts) {
    if (start >= cells) break;
    row_cells.push_back(start);
  }
  if (row_cells.empty() || row_cells.front() != 0) return breaks;
  // Each break moves a triple on by at least one cell, so there are no more
  // breaks than cells.
  CellWalk walk(from, row_cells, cells, rules);
  for (std::size_t n = 0; n < cells; ++n) {
    const std::size_t at = walk.Next(marked_up);
    if (at == kNone) break;
    breaks.push_back(at);
  }
  return breaks;
}

void KeepPunctuationOffRowEdges(std::u16string& marked_up, std::size_t from,
                                const TemplateLayout& layout, std::size_t cells,
                                const FillRules& rules) {
  const std::vector<std::size_t> breaks = RowEdgeBreaks(marked_up, from, layout, cells, rules);
  if (breaks.empty()) return;
  std::u16string with_breaks;
  with_breaks.reserve(marked_up.size() + breaks.size());
  std::size_t copied = 0;
  for (std::size_t at : breaks) {
    with_breaks.append(marked_up, copied, at - copied);
    with_breaks += kRowBreak;
    copied = at;
  }
  with_breaks.append(marked_up, copied);
  marked_up = std::move(with_breaks);
}

}  // namespace glossa

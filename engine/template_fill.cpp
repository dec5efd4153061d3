#include "engine/template_fill.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/gbk_codec.h"
#include "engine/row_breaks.h"

namespace glossa {
namespace {

constexpr std::u16string_view kOpen = u"[F]";
constexpr std::u16string_view kSeparator = u"[C]";
constexpr std::u16string_view kClose = u"[HK]";
constexpr std::size_t kNotFound = std::u16string_view::npos;

// Finds `pattern` at or after `from`, remembering the last answer: the
// searches of the triples only move forward, and while `from` has not passed
// the remembered hit that hit is still the first one.
class ForwardSearch {
 public:
  ForwardSearch(std::u16string_view text, std::u16string_view pattern)
      : text_(text), pattern_(pattern) {}
  std::size_t From(std::size_t from) {
    if (searched_ && from >= searched_from_ && (hit_ == kNotFound || from <= hit_)) return hit_;
    searched_ = true;
    searched_from_ = from;
    hit_ = text_.find(pattern_, from);
    return hit_;
  }

 private:
  std::u16string_view text_;
  std::u16string_view pattern_;
  bool searched_ = false;
  std::size_t searched_from_ = 0;
  std::size_t hit_ = kNotFound;
};

// The pinyin as its record of `record_size` characters: its length, U+0000,
// the letters, and U+0000 up to the end; a pinyin that would not take one
// byte a letter in GBK, or is longer than `max_letters`, gives the blank
// record of U+0000 only.
std::u16string PinyinRecord(std::u16string_view pinyin, std::size_t record_size,
                            std::size_t max_letters, bool* blanked) {
  std::u16string record(record_size, u'\0');
  *blanked =
      pinyin.size() > max_letters ||
      std::any_of(pinyin.begin(), pinyin.end(), [](char16_t c) { return gbk::ByteLength(c) != 1; });
  if (*blanked) return record;
  record[0] = static_cast<char16_t>(pinyin.size());
  std::copy(pinyin.begin(), pinyin.end(), record.begin() + 2);
  return record;
}

// Adds the characters of `gap`, a stretch of the marked-up text outside every
// triple, to the unmarked ones; line ends are not characters of the text.
void CountUnmarked(std::u16string_view gap, FillCounts* counts) {
  for (std::size_t i = 0; i < gap.size(); ++i) {
    const char16_t c = gap[i];
    if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029' || c == kRowBreak) continue;
    counts->unmarked.push_back(c);
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < gap.size() && gap[i + 1] >= 0xDC00 &&
                      gap[i + 1] <= 0xDFFF;
    if (pair) counts->unmarked.push_back(gap[++i]);
    ++counts->characters_unmarked;
  }
}

// Where the rows begin in the unfilled template text: row t at the
// row_starts[t]-th placeholder of each kind.
class RowPlaces {
 public:
  RowPlaces(std::u16string_view text, const TemplateLayout& layout, char16_t character,
            std::u16string_view pinyin) {
    std::vector<std::size_t> characters, slots;
    for (std::size_t i = text.find(character); i != kNotFound; i = text.find(character, i + 1))
      characters.push_back(i);
    for (std::size_t i = text.find(pinyin); i != kNotFound;
         i = text.find(pinyin, i + pinyin.size()))
      slots.push_back(i);
    for (std::size_t start : layout.row_starts) {
      if (start >= characters.size()) break;
      characters_.push_back(characters[start]);
      pinyin_.push_back(start < slots.size() ? slots[start] : kNotFound);
    }
  }
  std::size_t rows() const { return characters_.size(); }
  // The first placeholder of row `t` of each kind; npos past the last.
  std::size_t CharacterAt(std::size_t t) const { return t < rows() ? characters_[t] : kNotFound; }
  std::size_t PinyinAt(std::size_t t) const { return t < rows() ? pinyin_[t] : kNotFound; }
  // The row a character placed at `position` stands in; -1 before the first.
  long long RowOf(std::size_t position) const {
    return static_cast<long long>(
               std::upper_bound(characters_.begin(), characters_.end(), position) -
               characters_.begin()) -
           1;
  }

 private:
  std::vector<std::size_t> characters_;
  std::vector<std::size_t> pinyin_;
};

// Whether a fill with `rules` over `marked_up` can meet a row break.
bool MeetsRowBreaks(std::u16string_view marked_up, const FillRules& rules) {
  if (rules.first_row > 0) return true;
  return std::any_of(marked_up.begin(), marked_up.end(), [&](char16_t c) {
    return c == kRowBreak ||
           (rules.line_breaks && (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029'));
  });
}

}  // namespace

PlaceholderText PlaceholdersOf(const TemplateLayout& layout) {
  const std::u16string character = gbk::Decode(layout.character_placeholder);
  return {character.size() == 1 ? character[0] : u'\0', gbk::Decode(layout.pinyin_placeholder)};
}

FillResult FillTemplate(std::u16string_view marked_up, std::u16string template_text,
                        const TemplateLayout& layout, const FillRules& rules, Progress* progress) {
  FillResult result;
  FillCounts& counts = result.counts;
  std::u16string& image = template_text;
  const PlaceholderText placeholders = PlaceholdersOf(layout);
  const char16_t character_placeholder = placeholders.character;
  const std::u16string_view pinyin_placeholder = placeholders.pinyin;
  PhaseProgress phase(progress, Phase::kFill, marked_up.size());

  // Each placeholder search resumes where the last replacement could first
  // have made a new placeholder: at its own position for "囗", since a placed
  // "囗" is found there again, and up to seven characters before it for a
  // pinyin record.
  std::size_t next_character = 0;
  std::size_t next_pinyin = 0;
  ForwardSearch separators(marked_up, kSeparator);
  ForwardSearch closers(marked_up, kClose);

  // Rows. A character cell a break skips is marked with kSkippedCell, which
  // neither kind of placeholder contains, so that nothing changes length
  // until the end, where it becomes two U+0000 as a left-over cell does.
  constexpr char16_t kSkippedCell = u'\uFFFF';
  std::vector<std::size_t> skipped_cells;
  std::optional<RowPlaces> rows;
  if (layout.rows_known() && MeetsRowBreaks(marked_up, rules))
    rows.emplace(image, layout, character_placeholder, pinyin_placeholder);
  long long row = static_cast<long long>(rules.first_row);  // the row breaks move on from
  // Closes every placeholder before row `to`: the next of each kind is that
  // row's first, or none past the last row.
  auto move_to_row = [&](long long to) {
    const std::size_t t = static_cast<std::size_t>(to);
    const std::size_t character_floor = rows->CharacterAt(t);
    for (std::size_t i = next_character == kNotFound
                             ? kNotFound
                             : image.find(character_placeholder, next_character);
         i != kNotFound && i < character_floor; i = image.find(character_placeholder, i + 1)) {
      image[i] = kSkippedCell;
      skipped_cells.push_back(i);
    }
    if (next_character != kNotFound)
      next_character =
          character_floor == kNotFound ? kNotFound : std::max(next_character, character_floor);
    const std::size_t pinyin_floor = rows->PinyinAt(t);
    for (std::size_t i = next_pinyin == kNotFound ? kNotFound
                                                  : image.find(pinyin_placeholder, next_pinyin);
         i != kNotFound && i < pinyin_floor; i = image.find(pinyin_placeholder, i + 1)) {
      std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(i), pinyin_placeholder.size(), u'\0');
    }
    if (next_pinyin != kNotFound)
      next_pinyin = pinyin_floor == kNotFound ? kNotFound : std::max(next_pinyin, pinyin_floor);
  };
  if (rows && rules.first_row > 0) move_to_row(row);

  std::size_t open = marked_up.find(kOpen);
  std::size_t outside = 0;  // where the text after the triples so far begins
  while (open != kNotFound) {
    if (open > outside) CountUnmarked(marked_up.substr(outside, open - outside), &counts);
    const std::size_t separator = separators.From(open);
    if (separator == kNotFound) {
      counts.malformed_end = true;
      break;
    }
    const std::size_t close = closers.From(separator);
    if (close == kNotFound) {
      counts.malformed_end = true;
      break;
    }
    if (rows && open > outside) {
      const std::size_t breaks =
          CountRowBreaks(marked_up.substr(outside, open - outside), rules.line_breaks);
      if (breaks > 0) {
        row += static_cast<long long>(breaks);
        move_to_row(row);
      }
    }
    const char16_t character = marked_up[open + kOpen.size()];
    const bool two_bytes = gbk::ByteLength(character) == 2;
    const std::size_t cell = !two_bytes || next_character == kNotFound
                                 ? kNotFound
                                 : image.find(character_placeholder, next_character);
    if (two_bytes && cell == kNotFound && rules.stop_when_full) {
      result.rest = open;
      break;
    }
    ++counts.triples;
    outside = std::max(outside, close + kClose.size());
    if (!two_bytes) {
      ++counts.triples_skipped;
      counts.skipped.push_back(character);
    } else {
      next_character = cell;
      if (cell == kNotFound) {
        ++counts.characters_dropped;
        counts.dropped.push_back(character);
      } else {
        image[cell] = character;
        ++counts.characters_placed;
        if (rows) row = rows->RowOf(cell);
      }
      const std::size_t pinyin_first = separator + kSeparator.size();
      bool blanked = false;
      const std::u16string record =
          PinyinRecord(marked_up.substr(pinyin_first, close - pinyin_first),
                       pinyin_placeholder.size(), layout.max_pinyin_length, &blanked);
      if (blanked) ++counts.pinyin_blanked;
      const std::size_t slot =
          next_pinyin == kNotFound ? kNotFound : image.find(pinyin_placeholder, next_pinyin);
      if (slot == kNotFound) {
        next_pinyin = kNotFound;
      } else {
        image.replace(slot, record.size(), record);
        next_pinyin =
            slot >= pinyin_placeholder.size() - 1 ? slot - (pinyin_placeholder.size() - 1) : 0;
      }
    }
    open = marked_up.find(kOpen, separator);
    phase.Step(open == kNotFound ? marked_up.size() : open);
  }
  // The text after the last triple is this template's only when it took
  // every triple.
  if (!counts.malformed_end && result.rest == kNotFound && outside < marked_up.size()) {
    CountUnmarked(marked_up.substr(outside), &counts);
  }
  if (rows && row >= static_cast<long long>(rows->rows()))
    result.next_first_row = static_cast<std::size_t>(row) - rows->rows();

  // Cells that no triple reached are blanked: a pinyin placeholder becomes
  // eight U+0000 in place, then each "囗" two U+0000, which keeps its two
  // bytes, and so does each skipped cell. Neither kind of blank can form or
  // break a placeholder of the other.
  if (next_pinyin != kNotFound) {
    for (std::size_t i = image.find(pinyin_placeholder, next_pinyin); i != kNotFound;
         i = image.find(pinyin_placeholder, i + pinyin_placeholder.size())) {
      std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(i), pinyin_placeholder.size(), u'\0');
    }
  }
  std::size_t blank_from =
      next_character == kNotFound ? kNotFound : image.find(character_placeholder, next_character);
  if (!skipped_cells.empty()) blank_from = std::min(blank_from, skipped_cells.front());
  if (blank_from != kNotFound) {
    std::u16string blanked;
    blanked.reserve(image.size() + 4096);
    blanked.append(image, 0, blank_from);
    auto skipped = std::lower_bound(skipped_cells.begin(), skipped_cells.end(), blank_from);
    for (std::size_t i = blank_from; i < image.size(); ++i) {
      const bool was_skipped = skipped != skipped_cells.end() && *skipped == i;
      if (was_skipped) ++skipped;
      if (was_skipped || (image[i] == character_placeholder && i >= next_character)) {
        blanked.append(2, u'\0');
      } else {
        blanked.push_back(image[i]);
      }
    }
    image.swap(blanked);
  }
  phase.Finish();
  result.image_text = std::move(image);
  return result;
}

}  // namespace glossa

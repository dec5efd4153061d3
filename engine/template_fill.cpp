#include "engine/template_fill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/gbk_codec.h"
#include "base/utf16.h"
#include "engine/row_breaks.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glossa {
namespace {

constexpr std::u16string_view kOpen = kTripleOpen;
constexpr std::u16string_view kSeparator = kTripleSeparator;
constexpr std::u16string_view kClose = kTripleClose;
constexpr std::size_t kNotFound = std::u16string_view::npos;

// Where the markers of a marked-up text stand, each kind in ascending order;
// the triples are then read by stepping through them. The text is scanned
// only as far as the triples asked for reach, one block at a time, so a fill
// that stops when its template is full looks at no more of a long text than
// it takes. Every marker begins with "[" and no two kinds begin at the same
// unit.
class Markers {
 public:
  explicit Markers(std::u16string_view text) : text_(text) {}

  // The first marker of `kind` at or after `from`, or kNotFound. The
  // positions asked for of one kind never go back.
  std::size_t First(std::size_t kind, std::size_t from) {
    const std::vector<std::size_t>& at = at_[kind];
    std::size_t& next = next_[kind];
    for (;;) {
      while (next < at.size() && at[next] < from) ++next;
      if (next < at.size()) return at[next];
      if (scanned_ == text_.size()) return kNotFound;
      ScanBlock();
    }
  }

  static constexpr std::size_t kOpenKind = 0, kSeparatorKind = 1, kCloseKind = 2;

 private:
  // Units scanned at a time: a few cells' triples.
  static constexpr std::size_t kBlock = 1024;

  // Notes the markers that begin in the next block of the text.
  void ScanBlock() {
    const char16_t* data = text_.data();
    const std::size_t n = std::min(text_.size(), scanned_ + kBlock);
    std::size_t i = scanned_;
#if defined(__SSE2__)
    const __m128i bracket = _mm_set1_epi16(u'[');
    for (; i + 8 <= n; i += 8) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      // Two bits a unit; keep one.
      auto mask =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, bracket))) & 0x5555u;
      while (mask != 0) {
        Note(i + static_cast<std::size_t>(__builtin_ctz(mask)) / 2);
        mask &= mask - 1;
      }
    }
#endif
    for (; i < n; ++i) {
      if (data[i] == u'[') Note(i);
    }
    scanned_ = n;
  }

  // Notes the marker that the "[" at `i` begins, if any.
  void Note(std::size_t i) {
    const auto at = [&](std::size_t k) { return i + k < text_.size() ? text_[i + k] : u'\0'; };
    switch (at(1)) {
      case u'F':
        if (at(2) == u']') at_[kOpenKind].push_back(i);
        break;
      case u'C':
        if (at(2) == u']') at_[kSeparatorKind].push_back(i);
        break;
      case u'H':
        if (at(2) == u'K' && at(3) == u']') at_[kCloseKind].push_back(i);
        break;
      default:
        break;
    }
  }

  std::u16string_view text_;
  std::size_t scanned_ = 0;  // the markers before this unit are noted
  std::vector<std::size_t> at_[3];
  std::size_t next_[3] = {0, 0, 0};
};

// The GBK byte of a character that takes one.
char SingleByte(char16_t c) {
  if (c < 0x80) return static_cast<char>(c);
  return gbk::Encode(std::u16string_view(&c, 1)).value()[0];
}

// The pinyin as its record of `record_size` bytes: its length, a zero byte,
// the letters, and zero bytes up to the end; a pinyin that would not take one
// byte a letter in GBK, or is longer than `max_letters`, gives the blank
// record of zero bytes only.
std::string PinyinRecord(std::u16string_view pinyin, std::size_t record_size,
                         std::size_t max_letters, bool* blanked) {
  std::string record(record_size, '\0');
  *blanked = pinyin.size() > max_letters ||
             std::any_of(pinyin.begin(), pinyin.end(),
                         [](char16_t c) { return c >= 0x80 && gbk::ByteLength(c) != 1; });
  if (*blanked) return record;
  record[0] = static_cast<char>(pinyin.size());
  std::transform(pinyin.begin(), pinyin.end(), record.begin() + 2, SingleByte);
  return record;
}

// Adds the characters of `gap`, a stretch of the marked-up text outside every
// triple, to the unmarked ones; line ends are not characters of the text.
void CountUnmarked(std::u16string_view gap, FillCounts* counts) {
  for (std::size_t i = 0; i < gap.size(); ++i) {
    const char16_t c = gap[i];
    if (IsRowBreak(c)) continue;
    counts->unmarked.push_back(c);
    if (IsPairAt(gap, i)) counts->unmarked.push_back(gap[++i]);
    ++counts->characters_unmarked;
  }
}

// The template's bytes as the fill changes them. Writes that fall outside the
// filled ranges are made as well, because later placeholders are looked for
// in what the fill has written so far, and are undone by Finish().
class FilledImage {
 public:
  FilledImage(std::string_view template_bytes, const std::vector<ByteRange>& ranges)
      : template_(template_bytes), ranges_(ranges), bytes_(template_bytes) {}

  std::string_view bytes() const { return bytes_; }

  void Write(std::size_t offset, std::string_view data) {
    std::memcpy(bytes_.data() + offset, data.data(), data.size());
    if (!InOneRange(offset, data.size())) outside_.push_back({offset, offset + data.size()});
  }

  // The document: every byte outside the filled ranges back as the template has it.
  std::string Finish() && {
    for (const ByteRange& written : outside_) {
      for (std::size_t i = written.first; i < written.end; ++i) {
        if (!InOneRange(i, 1)) bytes_[i] = template_[i];
      }
    }
    return std::move(bytes_);
  }

 private:
  bool InOneRange(std::size_t offset, std::size_t size) const {
    return std::any_of(ranges_.begin(), ranges_.end(), [&](const ByteRange& r) {
      return offset >= r.first && offset + size <= r.end;
    });
  }

  std::string_view template_;
  const std::vector<ByteRange>& ranges_;
  std::string bytes_;
  std::vector<ByteRange> outside_;
};

// The first pinyin placeholder at or after an offset in the image as it now
// is. A placeholder there is either one of the template's own, not yet
// written over, or one that a written record makes with the bytes around it;
// so only the template's placeholders and the offsets that overlap a written
// record need to be looked at.
class PinyinSlots {
 public:
  PinyinSlots(const std::vector<std::size_t>& originals, std::string_view placeholder,
              const FilledImage& image)
      : originals_(originals), placeholder_(placeholder), image_(image) {}

  std::size_t First(std::size_t from) {
    const std::size_t size = placeholder_.size();
    std::size_t best = kNotFound;
    // Records that a placeholder at or after `from` can overlap.
    const std::size_t reach = from >= size - 1 ? from - (size - 1) : 0;
    for (auto w = Seek(written_, written_hint_, reach);
         w != written_.end() && (best == kNotFound || *w < best + size - 1); ++w) {
      const std::size_t first = std::max(from, *w >= size - 1 ? *w - (size - 1) : 0);
      const std::size_t end = std::min({*w + size, best, image_.bytes().size()});
      for (std::size_t at = first; at < end; ++at) {
        const void* hit = std::memchr(image_.bytes().data() + at, placeholder_[0], end - at);
        if (hit == nullptr) break;
        at = static_cast<std::size_t>(static_cast<const char*>(hit) - image_.bytes().data());
        if (HoldsPlaceholder(at)) {
          best = at;
          break;
        }
      }
    }
    for (auto o = Seek(originals_, originals_hint_, from); o != originals_.end() && *o < best;
         ++o) {
      if (HoldsPlaceholder(*o)) {
        best = *o;
        break;
      }
    }
    return best;
  }

  void Written(std::size_t offset) {
    const auto at = std::lower_bound(written_.begin(), written_.end(), offset);
    if (at == written_.end() || *at != offset) written_.insert(at, offset);
  }

 private:
  // The first element of `sorted` not below `value`, found by stepping from
  // where the last search ended: the offsets asked for move forward, and back
  // only a little.
  template <typename T>
  static typename std::vector<T>::const_iterator Seek(const std::vector<T>& sorted,
                                                      std::size_t& hint, std::size_t value) {
    std::size_t i = std::min(hint, sorted.size());
    while (i > 0 && sorted[i - 1] >= value) --i;
    while (i < sorted.size() && sorted[i] < value) ++i;
    hint = i;
    return sorted.begin() + static_cast<std::ptrdiff_t>(i);
  }

  bool HoldsPlaceholder(std::size_t at) const {
    const std::string_view bytes = image_.bytes();
    return at + placeholder_.size() <= bytes.size() && bytes[at] == placeholder_[0] &&
           bytes.compare(at, placeholder_.size(), placeholder_) == 0;
  }

  const std::vector<std::size_t>& originals_;
  std::string_view placeholder_;
  const FilledImage& image_;
  std::vector<std::size_t> written_;  // offsets of the records written, ascending
  std::size_t originals_hint_ = 0;    // where the last searches ended
  std::size_t written_hint_ = 0;
};

}  // namespace

FillResult FillTemplate(std::u16string_view marked_up, std::string_view template_bytes,
                        const TemplateLayout& layout, const PlaceholderOffsets& placeholders,
                        const FillRules& rules, Progress* progress) {
  FillResult result;
  FillCounts& counts = result.counts;
  const std::string_view pinyin_placeholder = layout.pinyin_placeholder;
  const std::size_t record_size = pinyin_placeholder.size();
  const std::vector<std::size_t>& cells = placeholders.characters;
  // The fill reads and writes only the placeholders and the few bytes around
  // a written record; so where every placeholder lies two records before the
  // end of the ranges, the bytes after them need no copy.
  std::size_t image_size = template_bytes.size();
  if (rules.filled_ranges_only) {
    const std::size_t ranges_end = layout.MinimumTemplateSize();
    const auto well_before = [&](const std::vector<std::size_t>& offsets) {
      return offsets.empty() || offsets.back() + 2 * record_size <= ranges_end;
    };
    if (ranges_end <= image_size && well_before(cells) && well_before(placeholders.pinyin)) {
      image_size = ranges_end;
    }
  }
  FilledImage image(template_bytes.substr(0, image_size), layout.filled_ranges);
  PinyinSlots slots(placeholders.pinyin, pinyin_placeholder, image);
  PhaseProgress phase(progress, Phase::kFill, marked_up.size());

  // The next character cell, one after the other: a placed "囗" keeps its
  // cell, though its bytes are the placeholder's. The next pinyin
  // placeholder is looked for from where the last record could first have
  // made a new one.
  std::size_t next_cell = 0;
  std::size_t pinyin_from = 0;
  bool pinyin_left = true;
  Markers markers(marked_up);
  const std::string zeros(record_size, '\0');
  const std::string_view blank_cell = std::string_view(zeros).substr(0, 2);

  // Rows: row t begins at cell row_starts[t] of each kind, counted in the
  // unfilled template's placeholders, for the rows whose first character
  // placeholder is there.
  std::vector<std::size_t> row_cells;
  if (layout.rows_known()) {
    for (std::size_t start : layout.row_starts) {
      if (start >= cells.size()) break;
      row_cells.push_back(start);
    }
  }
  // Where the layout knows rows but none begins at a placeholder, every
  // break moves past the last row.
  const bool with_rows = layout.rows_known();
  long long row = static_cast<long long>(rules.first_row);  // the row breaks move on from
  // Closes every placeholder before row `to`: the next of each kind is that
  // row's first, or none past the last row.
  const auto move_to_row = [&](long long to) {
    const auto t = static_cast<std::size_t>(to);
    const std::size_t first_cell = t < row_cells.size() ? row_cells[t] : cells.size();
    for (; next_cell < first_cell; ++next_cell) image.Write(cells[next_cell], blank_cell);
    const std::size_t pinyin_floor = t < row_cells.size() && first_cell < placeholders.pinyin.size()
                                         ? placeholders.pinyin[first_cell]
                                         : kNotFound;
    if (!pinyin_left) return;
    for (std::size_t at = slots.First(pinyin_from); at != kNotFound && at < pinyin_floor;
         at = slots.First(at + 1)) {
      image.Write(at, zeros);
      slots.Written(at);
    }
    if (pinyin_floor == kNotFound) {
      pinyin_left = false;
    } else {
      pinyin_from = std::max(pinyin_from, pinyin_floor);
    }
  };
  if (with_rows && rules.first_row > 0) move_to_row(row);

  std::size_t next_break = 0;  // the first of rules.breaks_before not yet taken
  std::size_t open = markers.First(Markers::kOpenKind, 0);
  std::size_t outside = 0;  // where the text after the triples so far begins
  while (open != kNotFound) {
    if (open > outside) CountUnmarked(marked_up.substr(outside, open - outside), &counts);
    const std::size_t separator = markers.First(Markers::kSeparatorKind, open);
    if (separator == kNotFound) {
      counts.malformed_end = true;
      break;
    }
    const std::size_t close = markers.First(Markers::kCloseKind, separator);
    if (close == kNotFound) {
      counts.malformed_end = true;
      break;
    }
    if (with_rows) {
      std::size_t breaks =
          open > outside
              ? CountRowBreaks(marked_up.substr(outside, open - outside), rules.line_breaks)
              : 0;
      for (; next_break < rules.breaks_before.size() && rules.breaks_before[next_break] <= open;
           ++next_break) {
        ++breaks;
      }
      if (breaks > 0) {
        row += static_cast<long long>(breaks);
        move_to_row(row);
      }
    }
    const char16_t character = marked_up[open + kOpen.size()];
    const bool two_bytes = gbk::ByteLength(character) == 2;
    if (two_bytes && next_cell == cells.size() && rules.stop_when_full) {
      result.rest = open;
      break;
    }
    ++counts.triples;
    outside = std::max(outside, close + kClose.size());
    if (!two_bytes) {
      ++counts.triples_skipped;
      counts.skipped.push_back(character);
    } else {
      const bool placed = next_cell < cells.size();
      if (!placed) {
        ++counts.characters_dropped;
        counts.dropped.push_back(character);
      } else {
        image.Write(cells[next_cell], gbk::Encode(std::u16string_view(&character, 1)).value());
        ++counts.characters_placed;
        if (with_rows) {
          row = static_cast<long long>(
                    std::upper_bound(row_cells.begin(), row_cells.end(), next_cell) -
                    row_cells.begin()) -
                1;
        }
        ++next_cell;
      }
      const std::size_t pinyin_first = separator + kSeparator.size();
      bool blanked = false;
      const std::string record = PinyinRecord(marked_up.substr(pinyin_first, close - pinyin_first),
                                              record_size, layout.max_pinyin_length, &blanked);
      if (blanked) ++counts.pinyin_blanked;
      if (placed) {
        if (!blanked && close > pinyin_first) {
          ++counts.characters_with_pinyin;
        } else if (close == pinyin_first && rules.known != nullptr &&
                   rules.known->count(character) != 0) {
          ++counts.known_without_pinyin;
        }
      }
      const std::size_t slot = pinyin_left ? slots.First(pinyin_from) : kNotFound;
      if (slot == kNotFound) {
        pinyin_left = false;
      } else {
        image.Write(slot, record);
        slots.Written(slot);
        pinyin_from = slot >= record_size - 1 ? slot - (record_size - 1) : 0;
      }
    }
    open = markers.First(Markers::kOpenKind, separator);
    phase.Step(open == kNotFound ? marked_up.size() : open);
  }
  // The text after the last triple is this template's only when it took
  // every triple.
  if (!counts.malformed_end && result.rest == kNotFound && outside < marked_up.size()) {
    CountUnmarked(marked_up.substr(outside), &counts);
  }
  if (with_rows && row >= static_cast<long long>(row_cells.size())) {
    result.next_first_row = static_cast<std::size_t>(row) - row_cells.size();
  }

  // Cells that no triple reached are blanked: each "囗" left becomes two zero
  // bytes, each pinyin placeholder left as many zero bytes as it has, as the
  // cells a row break closed already are. Neither kind of blank can make or
  // break a placeholder of the other.
  for (std::size_t k = next_cell; k < cells.size(); ++k) image.Write(cells[k], blank_cell);
  if (pinyin_left) {
    for (std::size_t at = slots.First(pinyin_from); at != kNotFound;
         at = slots.First(at + record_size)) {
      image.Write(at, zeros);
      slots.Written(at);
    }
  }
  phase.Finish();
  result.document = std::move(image).Finish();
  return result;
}

}  // namespace glossa

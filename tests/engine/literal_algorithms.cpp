/*
 * Computes the script pass and the template fill by plain repeated searches. RunScriptPass cuts a
 * script into lines with NextLine and passes its sections to ReplaceAll, each working on the text
 * the last one left. FillDocument decodes a template, has FillTemplate put the triples into it and
 * copies the encoded result back. A used or closed placeholder is overwritten at once, so a search
 * from the start finds the next free one.
 */
#include "tests/engine/literal_algorithms.h"

#include <algorithm>

#include "base/gbk_codec.h"

namespace glossa::literal {
namespace {

constexpr std::size_t npos = std::u16string::npos;

// A line ends at CR LF or a lone CR; in a text without any CR, at LF.
std::u16string_view NextLine(std::u16string_view text, std::size_t& pos) {
  // The whole text decides, not just what follows `pos`, so every call on one script splits alike.
  // With a CR anywhere, a lone LF belongs to its line: "a\nb\rc" gives "a\nb", then "c".
  const bool lf_ends = text.find(u'\r') == npos;
  const char16_t end = lf_ends ? u'\n' : u'\r';
  const std::size_t start = pos;
  while (pos < text.size() && text[pos] != end) ++pos;
  std::u16string_view line = text.substr(start, pos - start);
  if (pos < text.size()) {
    ++pos;
    if (!lf_ends && pos < text.size() && text[pos] == u'\n') ++pos;
  }
  return line;
}

std::u16string TrimSpaces(std::u16string_view line) {
  std::u16string s(line);
  while (!s.empty() && s.front() == u' ') s.erase(s.begin());
  while (!s.empty() && s.back() == u' ') s.pop_back();
  return s;
}

// Replaces the first occurrence of `pattern`, searched from the start.
void ReplaceFirst(std::u16string& text, std::u16string_view pattern, std::u16string_view by) {
  const std::size_t at = text.find(pattern);
  if (at != npos) text.replace(at, pattern.size(), by);
}

}  // namespace

std::u16string ReplaceAll(std::u16string work_text, std::u16string_view find,
                          std::u16string_view replacement) {
  // An empty `find` would match at every position, the end included, and the loop would never
  // return.
  if (find.empty()) return work_text;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = work_text.find(find, pos);
    if (at == npos) return work_text;
    work_text.replace(at, find.size(), replacement);
    pos = at + replacement.size();
  }
}

PassOutcome RunScriptPass(std::u16string_view script_text, std::u16string work_text,
                          std::size_t length_limit) {
  PassOutcome out;
  std::size_t pos = 0;
  while (pos < script_text.size()) {
    if (TrimSpaces(NextLine(script_text, pos)) != u"[Found]") continue;
    std::u16string_view lines[3];
    int read = 0;
    // The lines are the text to find, one that is read but not used, and the replacement. An empty
    // replacement needs its own line end: "[Found]\na\n\n" yields two lines and is incomplete, one
    // more "\n" completes it.
    for (; read < 3 && pos < script_text.size(); ++read) lines[read] = NextLine(script_text, pos);
    if (read < 3) {
      out.incomplete_section = true;
      break;
    }
    // The length a section that matches would leave, from its matches in the
    // text as it stands, so that nothing is built beyond the limit.
    std::size_t length = work_text.size();
    bool matches = false;
    if (!lines[0].empty()) {
      // Steps over the matches as ReplaceAll does, so the sum is exact: "aXa" with "a" replaced by
      // "bbb" goes from 3 to 5 to 7.
      for (std::size_t at = work_text.find(lines[0]); at != npos;
           at = work_text.find(lines[0], at + lines[0].size())) {
        length = length - lines[0].size() + lines[2].size();
        matches = true;
      }
    }
    // A section without a match passes even when the text is already over the limit.
    if (matches && length > length_limit) {
      out.overflow_section = out.sections + 1;
      break;
    }
    work_text = ReplaceAll(std::move(work_text), lines[0], lines[2]);
    ++out.sections;
  }
  out.work_text = std::move(work_text);
  return out;
}

PlaceholderText PlaceholdersOf(const TemplateLayout& layout) {
  const std::u16string character = gbk::Decode(layout.character_placeholder);
  return {character.size() == 1 ? character[0] : u'\0', gbk::Decode(layout.pinyin_placeholder)};
}

FillOutcome FillTemplate(std::u16string_view marked_up, std::u16string image,
                         const FillRows& rows) {
  FillOutcome out;
  const PlaceholderText placeholders = PlaceholdersOf(ShippedLayout());
  const std::u16string kCharacterPlaceholder(1, placeholders.character);
  const std::u16string_view kPinyinPlaceholder = placeholders.pinyin;
  // What lies outside the triples, line ends aside, is counted character by
  // character; `outside` is where the text after the last triple begins.
  std::size_t outside = 0;
  const auto count_unmarked = [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      const char16_t c = marked_up[i];
      if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029' || c == u'\uFDEF') continue;
      out.counts.unmarked.push_back(c);
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < end && marked_up[i + 1] >= 0xDC00 &&
          marked_up[i + 1] <= 0xDFFF) {
        out.counts.unmarked.push_back(marked_up[++i]);
      }
      ++out.counts.characters_unmarked;
    }
  };
  const std::u16string kSkipped(1, u'\uFFFF');  // a cell a row break closed; two U+0000 at the end
  // A placed "囗": a character, not a placeholder left for the next triple;
  // "囗" again at the end.
  const std::u16string kPlacedPlaceholder(1, u'\uFFFE');

  // The rows' first placeholders of each kind, in the unfilled text.
  std::vector<std::size_t> characters, slots, row_characters, row_slots;
  for (std::size_t at = image.find(kCharacterPlaceholder); at != npos;
       at = image.find(kCharacterPlaceholder, at + 1))
    characters.push_back(at);
  for (std::size_t at = image.find(kPinyinPlaceholder); at != npos;
       at = image.find(kPinyinPlaceholder, at + kPinyinPlaceholder.size()))
    slots.push_back(at);
  // Row starts count cells, not text offsets. The offsets taken here from the unfilled text hold
  // during the fill, because whatever overwrites a placeholder is as long as it.
  for (std::size_t start : rows.row_starts) {
    if (start >= characters.size()) break;
    row_characters.push_back(characters[start]);
    row_slots.push_back(start < slots.size() ? slots[start] : npos);
  }
  std::vector<std::size_t> skipped;
  // A row past the last has npos as its floor, so everything still open is closed: with three
  // rows, that is row 3 and up.
  auto close_before_row = [&](long long row) {
    const std::size_t r = static_cast<std::size_t>(row);
    const std::size_t character_floor = r < row_characters.size() ? row_characters[r] : npos;
    const std::size_t pinyin_floor = r < row_slots.size() ? row_slots[r] : npos;
    for (std::size_t at = image.find(kCharacterPlaceholder); at != npos && at < character_floor;
         at = image.find(kCharacterPlaceholder)) {
      image.replace(at, 1, kSkipped);
      skipped.push_back(at);
    }
    for (std::size_t at = image.find(kPinyinPlaceholder); at != npos && at < pinyin_floor;
         at = image.find(kPinyinPlaceholder)) {
      image.replace(at, kPinyinPlaceholder.size(), kPinyinPlaceholder.size(), u'\0');
    }
  };
  auto breaks_in = [&](std::u16string_view gap) {
    long long n = 0;
    for (std::size_t i = 0; i < gap.size(); ++i) {
      if (gap[i] == u'\uFDEF') ++n;
      if (!rows.rules.line_breaks) continue;
      if (gap[i] == u'\n' || gap[i] == u'\u2028' || gap[i] == u'\u2029') ++n;
      if (gap[i] == u'\r') {
        ++n;
        if (i + 1 < gap.size() && gap[i + 1] == u'\n') ++i;
      }
    }
    return n;
  };
  const bool with_rows = !rows.row_starts.empty();
  long long row = static_cast<long long>(rows.rules.first_row);
  if (with_rows && row > 0) close_before_row(row);

  std::size_t open = marked_up.find(u"[F]");
  while (open != npos) {
    if (open > outside) count_unmarked(outside, open);
    const std::size_t sep = marked_up.find(u"[C]", open);
    if (sep == npos) {
      out.counts.malformed_end = true;
      break;
    }
    const std::size_t close = marked_up.find(u"[HK]", sep);
    if (close == npos) {
      out.counts.malformed_end = true;
      break;
    }
    if (with_rows && open > outside) {
      const long long n = breaks_in(marked_up.substr(outside, open - outside));
      if (n > 0) {
        // `row` is where the last character was placed, so two line feeds after one in row 0 lead
        // to row 2 and leave row 1 empty.
        row += n;
        close_before_row(row);
      }
    }
    const char16_t character = marked_up[open + 3];
    const std::size_t cell = image.find(kCharacterPlaceholder);
    // Stops before the triple is counted, so that `rest` points at its "[F]" and the next template
    // can begin with it.
    if (gbk::ByteLength(character) == 2 && cell == npos && rows.rules.stop_when_full) {
      out.rest = open;
      break;
    }
    ++out.counts.triples;
    if (close + 4 > outside) outside = close + 4;
    if (gbk::ByteLength(character) != 2) {
      ++out.counts.triples_skipped;
      out.counts.skipped.push_back(character);
    } else {
      if (cell == npos) {
        ++out.counts.characters_dropped;
        out.counts.dropped.push_back(character);
      } else {
        ++out.counts.characters_placed;
        // Text also runs on into the next row without a break, so the row comes from the cell:
        // with rows at offsets 10, 40 and 70, a cell at 45 has two starts before it and lies in
        // row 1.
        row = -1;
        for (std::size_t first : row_characters) row += first <= cell;
      }
      ReplaceFirst(
          image, kCharacterPlaceholder,
          character == placeholders.character ? kPlacedPlaceholder : std::u16string(1, character));
      const std::u16string_view pinyin = marked_up.substr(sep + 3, close - sep - 3);
      // The length, U+0000, then up to six units: "y^n" becomes U+0003 U+0000 "y^n" and three
      // U+0000. Pinyin that does not fit leaves the record all U+0000 and still uses up a slot.
      std::u16string record(8, u'\0');
      bool ok = pinyin.size() <= 6;
      for (char16_t c : pinyin) ok = ok && gbk::ByteLength(c) == 1;
      if (ok) {
        record[0] = static_cast<char16_t>(pinyin.size());
        record.replace(2, pinyin.size(), pinyin);
      } else {
        ++out.counts.pinyin_blanked;
      }
      ReplaceFirst(image, kPinyinPlaceholder, record);
    }
    // Searches on from the "[C]", not the "[HK]", so a "[F]" inside an unclosed triple opens its
    // own: in "[F]银[C]a[F]行[C]b[HK]" both characters are taken, 银 with its pinyin blanked, as
    // "a[F]行[C]b" is too long.
    open = marked_up.find(u"[F]", sep);
  }
  if (!out.counts.malformed_end && out.rest == npos) count_unmarked(outside, marked_up.size());
  // Breaks past the last row carry over: from row 2 of three, two breaks lead to row 4, and the
  // next template starts on row 1.
  if (with_rows && row >= static_cast<long long>(row_characters.size()))
    out.next_first_row = static_cast<std::size_t>(row) - row_characters.size();

  for (std::size_t at = image.find(kPinyinPlaceholder); at != npos;
       at = image.find(kPinyinPlaceholder, at + kPinyinPlaceholder.size())) {
    image.replace(at, kPinyinPlaceholder.size(), kPinyinPlaceholder.size(), u'\0');
  }
  for (std::size_t at = image.find(kCharacterPlaceholder); at != npos;
       at = image.find(kCharacterPlaceholder)) {
    image.replace(at, 1, kSkipped);
    skipped.push_back(at);
  }
  std::sort(skipped.begin(), skipped.end());
  // Goes from the back, since each step adds a unit and would shift the offsets after it. Once
  // encoded, two U+0000 fill the two bytes of the placeholder.
  for (auto at = skipped.rbegin(); at != skipped.rend(); ++at) image.replace(*at, 1, 2, u'\0');
  std::replace(image.begin(), image.end(), kPlacedPlaceholder[0], placeholders.character);
  out.image_text = std::move(image);
  return out;
}

DocumentOutcome FillDocument(std::u16string_view marked_up, std::string_view template_bytes,
                             const TemplateLayout& layout, const FillRules& rules) {
  // Without known rows the list is empty, and the fill then ignores row breaks and `first_row`.
  FillOutcome fill =
      FillTemplate(marked_up, gbk::Decode(template_bytes),
                   {layout.rows_known() ? layout.row_starts : std::vector<std::size_t>{}, rules});
  const std::string image = gbk::Encode(fill.image_text).value();
  std::string document(template_bytes);
  // The same offsets serve both strings only because the fill keeps the length in bytes.
  for (const ByteRange& range : layout.filled_ranges) {
    document.replace(range.first, range.size(), image.substr(range.first, range.size()));
  }
  return {std::move(document), std::move(fill.counts), fill.rest, fill.next_first_row};
}

}  // namespace glossa::literal

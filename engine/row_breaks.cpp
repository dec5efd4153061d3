/*
 * Turns the settings' marks into kRowBreak, counts the breaks between triples and makes them
 * readable again.
 */
#include "engine/row_breaks.h"

#include <algorithm>

namespace glossa {

std::size_t CountRowBreaks(std::u16string_view gap, bool line_breaks) {
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < gap.size(); ++i) {
    const char16_t c = gap[i];
    if (c == kRowBreak || (line_breaks && IsLineBreak(c))) {
      ++breaks;
      // Only this order is joined: CR LF counts one, LF CR two.
      if (c == u'\r' && i + 1 < gap.size() && gap[i + 1] == u'\n') ++i;  // CR LF is one
    }
  }
  return breaks;
}

std::u16string ApplyRowMarks(std::u16string_view text, std::u16string_view row_mark,
                             std::u16string_view row_end_mark) {
  if (row_mark.empty() && row_end_mark.empty()) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (!row_mark.empty() && text.substr(i).starts_with(row_mark)) {
      out.push_back(kRowBreak);
      // The whole mark is passed, so matches never overlap: with the mark "//", "///" becomes one
      // break and a "/".
      i += row_mark.size();
    } else if (!row_end_mark.empty() && text.substr(i).starts_with(row_end_mark)) {
      out.append(row_end_mark);
      out.push_back(kRowBreak);
      i += row_end_mark.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::u16string ShowRowBreaks(std::u16string text) {
  // One unit replaces one, so offsets into the text stay the same.
  std::replace(text.begin(), text.end(), kRowBreak, u'\n');
  return text;
}

}  // namespace glossa

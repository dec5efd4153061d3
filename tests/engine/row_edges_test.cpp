// Punctuation kept off the edges of rows: rows of three cells, the text's
// triples shown by their characters and each row break put in as "|".
#include "engine/row_edges.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/gbk_codec.h"
#include "engine/row_breaks.h"

namespace glossa {
namespace {

// Each character of `text` as a triple, a "|" as a row break, a "/" as a
// line feed.
std::u16string Triples(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'|') {
      out += kRowBreak;
    } else if (c == u'/') {
      out += u'\n';
    } else {
      out += u"[F]" + std::u16string(1, c) + u"[C]a[HK]";
    }
  }
  return out;
}

// The characters of the triples of `marked_up`, its row breaks as "|" and its
// line feeds as "/".
std::u16string Shown(std::u16string_view marked_up) {
  std::u16string out;
  for (std::size_t i = 0; i < marked_up.size(); ++i) {
    if (marked_up[i] == kRowBreak) out += u'|';
    if (marked_up[i] == u'\n') out += u'/';
    if (marked_up.substr(i, 3) == u"[F]") out += marked_up[i + 3];
  }
  return out;
}

std::u16string Kept(std::u16string_view text, bool rows = true, std::size_t first_row = 0) {
  TemplateLayout layout;
  if (rows) layout.row_starts = {0, 3, 6};
  FillRules rules;
  rules.line_breaks = true;
  rules.first_row = first_row;
  std::u16string marked_up = Triples(text);
  KeepPunctuationOffRowEdges(marked_up, 0, layout, 9, rules);
  return Shown(marked_up);
}

TEST(RowEdges, MarksStayOffTheEdgesOfRows) {
  const struct {
    const char* what;
    std::u16string text, kept;
    bool rows = true;
  } cases[] = {
      {"a comma that would begin a row takes the character before it along", u"甲乙丙，丁",
       u"甲乙|丙，丁"},
      {"so do two closing marks", u"甲乙丙。」丁", u"甲乙|丙。」丁"},
      {"an opening quote that would end a row goes on", u"甲乙「丙」", u"甲乙|「丙」"},
      {"the text's own break before the mark leaves it", u"甲乙丙/，丁", u"甲乙丙/，丁"},
      {"a mark after a mark is not moved", u"甲乙、，丁", u"甲乙、，丁"},
      {"a mark inside a row is where it was", u"甲，乙丙丁戊", u"甲，乙丙丁戊"},
      {"every row is kept, not only the first", u"甲乙丙丁戊己，庚", u"甲乙丙丁戊|己，庚"},
      {"the last row's marks past the template are the next one's", u"甲乙丙丁戊己庚辛壬，",
       u"甲乙丙丁戊己庚辛壬，"},
      {"without rows nothing moves", u"甲乙丙，丁", u"甲乙丙，丁", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Kept(c.text, c.rows), c.kept);
  }
  // A template that starts on its second row (carried over from the last):
  // its rows count from there.
  EXPECT_EQ(Kept(u"甲乙丙，", true, 1), u"甲乙|丙，");
}

// The walk takes the cells as the fill takes them: on random texts (marks
// never two in a row, characters of one byte that take no cell among them)
// and random rows of at least two cells, the fill of the text with its breaks
// put in sets no closing mark in the first cell of a row but the first, no
// opening mark in the last cell of a row, and loses no character.
TEST(RowEdges, TheFilledCellsHaveNoMarkOnARowsEdge) {
  const std::u16string characters = u"甲乙丙丁";
  const std::u16string marks = u"，。」「（";
  const std::string cell = "\xE0\xED" + std::string("\x06\0rubeta", 8);
  for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
    std::mt19937 rng(seed);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::u16string text;
    for (std::size_t n = below(60); n > 0; --n) {
      text += characters[below(characters.size())];
      if (below(3) == 0) text += marks[below(marks.size())];
      if (below(8) == 0) text += u'a';
    }
    std::u16string marked_up;
    for (char16_t c : text) marked_up += u"[F]" + std::u16string(1, c) + u"[C]a[HK]";

    std::string template_bytes;
    for (std::size_t n = 2 + below(40); n > 0; --n) template_bytes += cell;
    TemplateLayout layout = ShippedLayout();
    layout.filled_ranges = {{0, template_bytes.size()}};
    const PlaceholderOffsets places = FindPlaceholders(template_bytes, layout);
    const std::size_t cells = places.characters.size();
    layout.row_starts.clear();
    for (std::size_t start = 0; start + 2 <= cells; start += 2 + below(5)) {
      layout.row_starts.push_back(start);
    }
    FillRules rules;
    rules.stop_when_full = below(2) == 0;
    KeepPunctuationOffRowEdges(marked_up, 0, layout, cells, rules);
    const FillResult fill = FillTemplate(marked_up, template_bytes, layout, places, rules, nullptr);

    // Every character is placed or, past the last cell, left for the next
    // template (or dropped); none goes missing by the breaks.
    std::size_t two_byte = 0;
    for (char16_t c : text) two_byte += c != u'a';
    if (fill.rest == std::u16string_view::npos) {
      ASSERT_EQ(fill.counts.characters_placed + fill.counts.characters_dropped, two_byte)
          << "seed " << seed;
    } else {
      ASSERT_LT(fill.counts.characters_placed, two_byte) << "seed " << seed;
    }
    const auto at = [&](std::size_t k) {
      return gbk::Decode(fill.document.substr(places.characters[k], 2))[0];
    };
    for (std::size_t r = 0; r < layout.row_starts.size(); ++r) {
      const std::size_t first = layout.row_starts[r];
      const std::size_t last =
          (r + 1 < layout.row_starts.size() ? layout.row_starts[r + 1] : cells) - 1;
      if (r > 0) {
        EXPECT_FALSE(IsClosingPunctuation(at(first))) << "seed " << seed << " row " << r;
      }
      EXPECT_FALSE(IsOpeningPunctuation(at(last))) << "seed " << seed << " row " << r;
    }
  }
}

}  // namespace
}  // namespace glossa

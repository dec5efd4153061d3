// Punctuation kept off the edges of rows: rows of three cells, the text's
// triples shown by their characters and each row break put in as "|".
#include "engine/row_edges.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace glossa

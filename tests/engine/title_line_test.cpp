// A title: the text's first line alone in the first row, centred, where the
// template's layout asks for it. A template of three rows of seven cells,
// each document shown row by row, _ for a blank cell.
#include "engine/title_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/gbk_codec.h"
#include "base/user_text.h"
#include "engine/annotate.h"
#include "tests/support/test_template.h"

namespace glossa {
namespace {

constexpr std::size_t kColumns = 7, kCells = 21;
constexpr std::u16string_view kCharacters = u"一二三四五六七八九十";

// A section for each character, its pinyin "p" and its place in kCharacters.
std::u16string ScriptText() {
  // Each section pairs one character with a pinyin of two letters: 一 (i = 0) gets "pa", 二 "pb" and
  // so on to "pj" for 十. The second letter alone then tells which character a pinyin record
  // belongs to.
  std::u16string text;
  for (std::size_t i = 0; i < kCharacters.size(); ++i) {
    const std::u16string c(1, kCharacters[i]);
    text += u"[Found]\r\n" + c + u"\r\n\r\n[F]" + c + u"[C]p" +
            std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"[HK]\r\n";
  }
  return text;
}

class TitleLineTest : public ::testing::Test {
 protected:
  TitleLineTest() {
    // A row is given by the index of its first cell: 0, 7 and 14. Centring is switched on here
    // because it is off in a layout by default.
    layout_.row_starts = {0, kColumns, 2 * kColumns};
    layout_.centres_first_line = true;
  }

  // The documents of `text`, and the pinyin of each document's cells in
  // `pinyin` (a letter a cell, _ for none), when asked.
  std::vector<std::string> Run(std::u16string_view text, const AnnotateOptions& options,
                               const TemplateLayout& layout, std::string* pinyin = nullptr) {
    Result<AnnotatedDocuments> r =
        AnnotateDocuments(script_, templ_, layout, text, options, nullptr);
    // An ASSERT macro returns without a value, which a function returning a vector cannot do, so a
    // failed run is recorded here and comes back as no documents.
    EXPECT_TRUE(r.ok()) << r.status().message();
    if (!r.ok()) return {};
    std::vector<std::string> shown;
    for (std::size_t d = 0; d < r->documents.size(); ++d) {
      const std::string document = r->documents.Document(d);
      std::string cells;
      for (std::size_t k = 0; k < kCells; ++k) {
        // The bar goes between rows only: before cells 7 and 14, not before cell 0.
        if (k > 0 && k % kColumns == 0) cells += "|";
        const std::string bytes = document.substr(layout.character_cells[k], 2);
        // A cell holds one character of two GBK bytes; two zero bytes are a blank cell.
        cells += bytes == std::string(2, '\0') ? std::string("_") : ToUtf8(gbk::Decode(bytes));
        if (pinyin != nullptr && d == 0) {
          // The record starts with its length in two bytes, then the letters: for "pa" the bytes
          // are 02 00 p a, so index 3 holds the letter that differs. A zero first byte is an empty
          // record.
          const std::string record = document.substr(layout.pinyin_cells[k], 8);
          *pinyin += record[0] == 0 ? '_' : record[3];
        }
      }
      shown.push_back(cells);
    }
    placed_ = r->report.counts.characters_placed;
    return shown;
  }
  std::vector<std::string> Run(std::u16string_view text, const AnnotateOptions& options = {}) {
    return Run(text, options, layout_);
  }

  TemplateLayout layout_ = ShippedLayout();
  const Script script_ = Script::FromText(ScriptText());
  // Members are initialised in the order of their declaration, so layout_ has to stand above this
  // one. The template is built before the constructor's body sets the rows, which change no cell
  // offsets.
  const std::string templ_ =
      testing::MakeLaidOutTemplateBytes(layout_.MinimumTemplateSize() + 100, kCells);
  std::size_t placed_ = 0;
};

// The blank cells before a title are half the spare ones, rounded down: 3 characters leave 4 and
// start at cell 2, 2 leave 5 and also start at cell 2, 1 leaves 6 and starts at cell 3.
TEST_F(TitleLineTest, TheFirstLineStandsAloneCentredInTheFirstRow) {
  AnnotateOptions flow;
  flow.line_breaks = false;
  AnnotateOptions marks = flow;
  marks.row_mark = u"#";
  const struct {
    const char* what;
    std::u16string text;
    AnnotateOptions options;
    std::vector<std::string> documents;
  } cases[] = {
      {"a short title, as many cells on either side",
       u"一二三\n四五",
       {},
       {"__一二三__|四五_____|_______"}},
      {"a room that does not halve: one cell more after it",
       u"一二\n三",
       {},
       {"__一二___|三______|_______"}},
      {"a title as long as a row fills it",
       u"一二三四五六七\n八",
       {},
       {"一二三四五六七|八______|_______"}},
      {"a first line longer than a row starts the text as it would",
       u"一二三四五六七八\n九",
       {},
       {"一二三四五六七|八______|九______"}},
      {"an empty line after the title leaves an empty row",
       u"一\n\n二",
       {},
       {"___一___|_______|二______"}},
      {"running on, the title still ends its row",
       u"一二\n三四\n五",
       flow,
       {"__一二___|三四五____|_______"}},
      {"running on, a longer first line runs on",
       u"一二三四五六七八\n九",
       flow,
       {"一二三四五六七|八九_____|_______"}},
      {"running on, a mark after the title makes its one break",
       u"一二#三",
       marks,
       {"__一二___|三______|_______"}},
      {"a text of one line is its title", u"一二三", {}, {"__一二三__|_______|_______"}},
      {"an empty first line: no title", u"\n一二", {}, {"_______|一二_____|_______"}},
      {"only the first document has a title",
       u"一\n二三四五六七八九十一二三四五\n六",
       {},
       {"___一___|二三四五六七八|九十一二三四五", "六______|_______|_______"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.text, c.options), c.documents);
  }
}

TEST_F(TitleLineTest, TheCellsBeforeTheTitleAreBlankAndNoCharacterOfTheText) {
  std::string pinyin;
  // The title's a, b and c stand at cells 2 to 4, and d at cell 7, the start of the second row.
  EXPECT_EQ(Run(u"一二三\n四", {}, layout_, &pinyin)[0], "__一二三__|四______|_______");
  // Each pinyin over its own character, none over the blank cells.
  EXPECT_EQ(pinyin, "__abc__d_____________");
  // Four characters were placed; the two cells skipped before the title are not counted.
  EXPECT_EQ(placed_, 4u);
}

TEST_F(TitleLineTest, OffByDefault) {
  // The fixture's layout asks for centring, so the test turns it off in a copy and leaves the rows
  // as they are.
  TemplateLayout plain = layout_;
  plain.centres_first_line = false;
  EXPECT_EQ(Run(u"一二\n三", {}, plain), std::vector<std::string>{"一二_____|三______|_______"});
  EXPECT_FALSE(TemplateLayout().centres_first_line);
}

}  // namespace
}  // namespace glossa

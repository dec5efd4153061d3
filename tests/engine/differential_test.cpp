// The fast pass and fill against the plain transcriptions, on random scripts,
// texts and templates drawn from small alphabets so that matches, overlaps,
// markers inside data, placed placeholders and exhausted cells all happen.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "base/unit_search.h"
#include "engine/annotate.h"
#include "engine/row_breaks.h"
#include "engine/row_edges.h"
#include "engine/script_pass.h"
#include "engine/section_keys.h"
#include "engine/template_fill.h"
#include "engine/working_text.h"
#include "tests/engine/literal_algorithms.h"
#include "tests/support/test_template.h"

namespace glossa {
namespace {

class Draw {
 public:
  explicit Draw(std::uint32_t seed) : rng_(seed) {}
  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  bool Chance(int percent) { return Below(100) < static_cast<std::size_t>(percent); }
  std::u16string Tokens(const std::vector<std::u16string>& alphabet, std::size_t max_count) {
    std::u16string s;
    for (std::size_t n = Below(max_count + 1); n > 0; --n) s += alphabet[Below(alphabet.size())];
    return s;
  }

 private:
  std::mt19937 rng_;
};

const std::vector<std::u16string> kTextTokens = {
    u"银", u"行", u"中", u"a", u"b", u"[F]", u"[C]", u"[HK]", u" ", u"\r\n", u"ab", u"[Found]"};

std::u16string LineEnd(Draw& d) { return d.Chance(90) ? u"\r\n" : (d.Chance(50) ? u"\r" : u"\n"); }

// A script of random sections with junk around them, sometimes cut short.
std::u16string RandomScript(Draw& d) {
  static const std::vector<std::u16string> kMarkers = {u"[Found]", u"  [Found] ", u"[found]",
                                                       u"\t[Found]", u"[Found]x"};
  std::u16string script;
  for (std::size_t n = d.Below(30); n > 0; --n) {
    if (d.Chance(15)) script += d.Tokens(kTextTokens, 3) + LineEnd(d);
    script +=
        (d.Chance(85) ? kMarkers[d.Below(2)] : kMarkers[d.Below(kMarkers.size())]) + LineEnd(d);
    script += d.Tokens(kTextTokens, 3) + LineEnd(d);
    script += d.Tokens(kTextTokens, 2) + LineEnd(d);
    script += d.Tokens(kTextTokens, 5) + LineEnd(d);
  }
  if (d.Chance(15) && !script.empty()) script.resize(d.Below(script.size()));
  return script;
}

// A miniature dictionary as a real script is laid out: one section per
// character, then word sections on the marked-up forms, some of which turn a
// reading into another.
std::u16string DictionaryScript(Draw& d, const std::u16string& characters) {
  static const std::vector<std::u16string> kReadings = {u"yin2", u"xing2", u"hang2", u"zhong1",
                                                        u"guo2", u"ren2",  u"da4",   u"de5"};
  std::vector<std::u16string> forms;
  std::u16string script = u"; dictionary\r\n";
  for (char16_t c : characters) {
    const std::u16string form =
        u"[F]" + std::u16string(1, c) + u"[C]" + kReadings[d.Below(kReadings.size())] + u"[HK]";
    forms.push_back(form);
    script += u"[Found]\r\n" + std::u16string(1, c) + u"\r\n-\r\n" + form + u"\r\n";
  }
  for (std::size_t n = 40; n > 0; --n) {
    std::u16string word;
    for (std::size_t k = 2 + d.Below(2); k > 0; --k) word += forms[d.Below(forms.size())];
    std::u16string changed = word;
    const std::size_t at = changed.find(u"[C]");
    changed.replace(at + 3, changed.find(u"[HK]") - at - 3, kReadings[d.Below(kReadings.size())]);
    script += u"[Found]\r\n" + word + u"\r\nword\r\n" + changed + u"\r\n";
  }
  return script;
}

// Both with the same limit on the working text.
void ExpectSamePass(std::u16string_view script, const std::u16string& text, std::size_t limit,
                    std::uint32_t seed, int* stopped) {
  literal::PassOutcome want = literal::RunScriptPass(script, text, limit);
  ScriptPassResult got = RunScriptPassOnText(script, text, nullptr, limit);
  ASSERT_EQ(got.work_text, want.work_text) << "seed " << seed;
  ASSERT_EQ(got.sections, want.sections) << "seed " << seed;
  ASSERT_EQ(got.incomplete_section, want.incomplete_section) << "seed " << seed;
  ASSERT_EQ(got.overflow_section, want.overflow_section) << "seed " << seed;
  *stopped += want.overflow_section != 0;
}

TEST(Differential, PassOnRandomScriptsMatchesThePlainAlgorithm) {
  int stopped = 0;
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    Draw d(seed);
    const std::u16string text = d.Tokens(kTextTokens, 40);
    // Small enough for scripts that double their text to reach.
    ExpectSamePass(RandomScript(d), text, 200, seed, &stopped);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(stopped, 0) << "some scripts reach the limit";
}

TEST(Differential, PassOnDictionaryScriptsMatchesThePlainAlgorithm) {
  const std::u16string characters = u"银行中国人大的";
  int stopped = 0;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    Draw d(seed);
    std::u16string text;
    for (std::size_t n = d.Below(60); n > 0; --n) {
      text += d.Chance(80) ? std::u16string(1, characters[d.Below(characters.size())])
                           : std::u16string(d.Chance(50) ? u"，" : u"a");
    }
    ExpectSamePass(DictionaryScript(d, characters), text, kWorkingTextLimit, seed, &stopped);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_EQ(stopped, 0);
}

// The pairs of non-ASCII units that follow each other among a text's
// non-ASCII units.
std::set<std::uint32_t> PairsOf(std::u16string_view text) {
  std::set<std::uint32_t> pairs;
  char16_t previous = 0;
  for (char16_t c : text) {
    if (!IsNonAscii(c)) continue;
    if (previous != 0) pairs.insert(PairKey(previous, c));
    previous = c;
  }
  return pairs;
}

// Every pair a step made is among those reported, and every unit it brought
// that no text before it held (`held`: the units of all those texts).
void ExpectReported(std::u16string_view before, std::u16string_view held, std::u16string_view after,
                    const std::vector<char16_t>& units, const std::vector<std::uint32_t>& pairs,
                    std::uint32_t seed) {
  const std::set<std::uint32_t> old_pairs = PairsOf(before), reported(pairs.begin(), pairs.end());
  for (std::uint32_t pair : PairsOf(after)) {
    ASSERT_TRUE(old_pairs.count(pair) != 0 || reported.count(pair) != 0) << "seed " << seed;
  }
  for (char16_t c : after) {
    ASSERT_TRUE(held.find(c) != std::u16string_view::npos ||
                std::find(units.begin(), units.end(), c) != units.end())
        << "seed " << seed;
  }
}

// Tiny pieces put matches across piece boundaries, and pieces that grow, are
// cut again and vanish, which the pass's own texts rarely reach; each step
// also reports the units and pairs of non-ASCII units it may have made.
TEST(Differential, ReplacementsAcrossPiecesMatchThePlainAlgorithm) {
  const std::vector<std::u16string> tokens = {u"银", u"行", u"a", u"b", u"[F]", u"ab", u"银行"};
  for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
    Draw d(seed);
    std::u16string want = d.Tokens(tokens, 30);
    std::u16string held = want;
    WorkingText got(want, 1 + d.Below(5));
    for (std::size_t n = d.Below(25); n > 0 && want.size() < 2000; --n) {
      const std::u16string find = d.Tokens(tokens, 3);
      const std::u16string replacement = d.Tokens(tokens, 4);
      const std::u16string before = want;
      want = literal::ReplaceAll(want, find, replacement);
      std::vector<char16_t> units;
      std::vector<std::uint32_t> pairs;
      got.ReplaceAll(find, replacement, WorkingText::kTooLong, &units, &pairs);
      ASSERT_EQ(got.Text(), want) << "seed " << seed;
      ASSERT_EQ(got.size(), want.size()) << "seed " << seed;
      for (char16_t c : {u'银', u'行'}) {
        ASSERT_EQ(got.Count(c), std::count(want.begin(), want.end(), c)) << "seed " << seed;
      }
      ExpectReported(before, held, want, units, pairs, seed);
      if (::testing::Test::HasFatalFailure()) return;
      held += want;
    }
  }
}

// A run of one-unit replacements in one sweep against them one after the
// other, with runs drawn so that no replacement holds a later one's unit.
TEST(Differential, ARunInOneSweepMatchesItsReplacementsInTurn) {
  const std::u16string units = u"银行中a[b";
  const std::vector<std::u16string> tokens = {u"银", u"行", u"中", u"a", u"[", u"b", u"x", u"国"};
  for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
    Draw d(seed);
    std::u16string want = d.Tokens(tokens, 30);
    WorkingText got(want, 1 + d.Below(5));
    std::vector<std::u16string> texts;
    std::u16string written;  // units the run's replacements hold
    std::vector<char16_t> run_units;
    for (std::size_t n = 1 + d.Below(6); n > 0; --n) {
      const char16_t unit = units[d.Below(units.size())];
      if (written.find(unit) != std::u16string::npos) break;
      run_units.push_back(unit);
      texts.push_back(d.Tokens(tokens, 4));
      written += texts.back();
    }
    std::vector<WorkingText::UnitReplacement> run;
    for (std::size_t k = 0; k < run_units.size(); ++k) run.push_back({run_units[k], texts[k]});
    const std::u16string before = want;
    for (std::size_t k = 0; k < run.size(); ++k) {
      want = literal::ReplaceAll(want, std::u16string(1, run_units[k]), texts[k]);
    }
    std::vector<char16_t> new_units;
    std::vector<std::uint32_t> pairs;
    ASSERT_EQ(got.ReplaceUnits(run, WorkingText::kTooLong, &new_units, &pairs), run.size());
    ASSERT_EQ(got.Text(), want) << "seed " << seed;
    ExpectReported(before, before, want, new_units, pairs, seed);
    if (::testing::Test::HasFatalFailure()) return;
    // Again on the result, the pieces now grown.
    const std::u16string again = want;
    for (std::size_t k = 0; k < run.size(); ++k) {
      want = literal::ReplaceAll(want, std::u16string(1, run_units[k]), texts[k]);
    }
    ASSERT_EQ(got.ReplaceUnits(run), run.size());
    ASSERT_EQ(got.Text(), want) << "seed " << seed;
  }
}

// A run stops at the first replacement that would make the text longer than
// the limit, exactly where its replacements in turn would, though the counts
// of its ASCII units are not kept: first where an ASCII unit replaced before
// it decides, then runs and limits drawn around the text's length.
TEST(Differential, ARunStopsWhereItsReplacementsInTurnPassTheLimit) {
  struct Case {
    std::u16string script, text;
    std::size_t limit;
  };
  const Case cases[] = {
      // The "a"s removed first leave room for what 行 grows to; an
      // unfinished section follows the run.
      {u"[Found]\r\na\r\n\r\n\r\n[Found]\r\n行\r\n\r\n" + std::u16string(18, u'x') +
           u"\r\n[Found]\r\na\r\n",
       u"aaaaaaaaaa行行", 40},
      // The "a"s grown first leave no room for what 银 grows to.
      {u"[Found]\r\na\r\n\r\n" + std::u16string(10, u'x') + u"\r\n[Found]\r\n银\r\n\r\n" +
           std::u16string(19, u'y') + u"\r\n",
       u"aaaaa银银银银银", 100},
      // What the fuzzer found: "a" removed before 行 grows, after sections
      // that wrote both.
      {u"[Found]\r\na\r\n\r\nab[Found][Found][Found][Found]a\r\n[Found]\r\n[Found]\r\n\r\n"
       u"银银aa行\t[Found][Found][Found]银[Found][Found][Found][Found]\r\n[Found]\r\na\r\n\r\n\r\n"
       u"[Found]\r\n行\r\n\r\n[Found][Found][Found][Found][Found][Found]",
       u"[Found]aaaaaaaaaa", 4000},
  };
  int stopped = 0;
  for (std::uint32_t c = 0; c < std::size(cases); ++c) {
    ExpectSamePass(cases[c].script, cases[c].text, cases[c].limit, c, &stopped);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_EQ(stopped, 1);

  const std::u16string units = u"银行a[b";
  const std::vector<std::u16string> tokens = {u"银", u"行", u"中", u"a",   u"[",
                                              u"b",  u"x",  u"",   u"xxxx"};
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    Draw d(seed);
    std::u16string want = d.Tokens(tokens, 30);
    WorkingText got(want, 1 + d.Below(5));
    std::vector<WorkingText::UnitReplacement> run;
    std::vector<std::u16string> texts;
    texts.reserve(6);
    std::u16string written;  // units the run's replacements hold
    for (std::size_t n = 1 + d.Below(6); n > 0; --n) {
      const char16_t unit = units[d.Below(units.size())];
      if (written.find(unit) != std::u16string::npos) break;
      texts.push_back(d.Tokens(tokens, 4));
      written += texts.back();
      run.push_back({unit, texts.back()});
    }
    const std::size_t limit = d.Below(3 * want.size() + 8);
    std::size_t taken = 0;
    for (; taken < run.size(); ++taken) {
      const std::u16string find(1, run[taken].unit);
      const std::u16string next = literal::ReplaceAll(want, find, run[taken].replacement);
      if (want.find(find) != std::u16string::npos && next.size() > limit) break;
      want = next;
    }
    ASSERT_EQ(got.ReplaceUnits(run, limit), taken) << "seed " << seed;
    ASSERT_EQ(got.Text(), want) << "seed " << seed;
    ASSERT_EQ(got.size(), want.size()) << "seed " << seed;
  }
}

// A piece that grows past its limit over and over at the same place is cut
// into pieces whose order labels run out, and all are labelled anew.
TEST(Differential, PiecesCutAgainAndAgainAtOnePlaceKeepTheirOrder) {
  std::u16string want = u"a银b";
  WorkingText got(want, 1);
  const std::u16string grown = u"银" + std::u16string(99, u'y') + u"z";
  for (int round = 0; round < 8; ++round) {
    want = literal::ReplaceAll(want, u"银", grown);
    ASSERT_EQ(got.ReplaceAll(u"银", grown), 1u);
    ASSERT_EQ(got.Text(), want) << "round " << round;
    want = literal::ReplaceAll(want, u"yz", u"z");
    got.ReplaceAll(u"yz", u"z");
    ASSERT_EQ(got.Text(), want) << "round " << round;
  }
}

// Templates are drawn as bytes: placeholders, pieces of them, and lone lead
// and high bytes that decide whether a "囗" after them begins a character.
// Each draws one filled range, so that placeholders before, inside and after
// it take their turn and only the bytes inside it may change.
TEST(Differential, FillOnRandomTextsAndTemplatesMatchesThePlainAlgorithm) {
  const std::vector<std::u16string> marked_tokens = {u"[F]",
                                                     u"[C]",
                                                     u"[HK]",
                                                     u"银",
                                                     u"囗",
                                                     u"a",
                                                     u"rubeta",
                                                     u"r",
                                                     std::u16string(1, u'\x06'),
                                                     std::u16string(1, u'\0'),
                                                     u"\xD83D",
                                                     u"\xDCE0",
                                                     u"abcdefg",
                                                     u" ",
                                                     u"\r\n",
                                                     u"😀",
                                                     u"[F]银[C]yin2[HK]"};
  const std::vector<std::string> template_tokens = {"\xE0\xED",
                                                    std::string("\x06\0rubeta", 8),
                                                    std::string("\x06\0rub", 5),
                                                    "eta",
                                                    "\x06",
                                                    std::string(1, '\0'),
                                                    "x",
                                                    "\xD2\xF8",
                                                    "\x81",
                                                    "\xE0",
                                                    "\xED",
                                                    "\xFF",
                                                    "\x80"};
  std::size_t shortened = 0;  // fills that left out the bytes after the ranges
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    Draw d(seed);
    const std::u16string marked_up = d.Tokens(marked_tokens, 30);
    std::string template_bytes;
    for (std::size_t n = d.Below(31); n > 0; --n) {
      template_bytes += template_tokens[d.Below(template_tokens.size())];
    }
    TemplateLayout layout = ShippedLayout();
    const std::size_t first = d.Below(template_bytes.size() + 1);
    layout.filled_ranges = {{first, first + d.Below(template_bytes.size() - first + 1)}};
    if (d.Chance(30)) layout.filled_ranges = {{0, template_bytes.size()}};

    literal::DocumentOutcome want = literal::FillDocument(marked_up, template_bytes, layout);
    FillResult got = FillTemplate(marked_up, template_bytes, layout,
                                  FindPlaceholders(template_bytes, layout), nullptr);
    ASSERT_EQ(got.document, want.document) << "seed " << seed;
    const FillCounts& g = got.counts;
    const FillCounts& w = want.counts;
    ASSERT_EQ(g.triples, w.triples) << "seed " << seed;
    ASSERT_EQ(g.characters_placed, w.characters_placed) << "seed " << seed;
    ASSERT_EQ(g.characters_dropped, w.characters_dropped) << "seed " << seed;
    ASSERT_EQ(g.triples_skipped, w.triples_skipped) << "seed " << seed;
    ASSERT_EQ(g.pinyin_blanked, w.pinyin_blanked) << "seed " << seed;
    ASSERT_EQ(g.malformed_end, w.malformed_end) << "seed " << seed;
    ASSERT_EQ(g.dropped, w.dropped) << "seed " << seed;
    ASSERT_EQ(g.skipped, w.skipped) << "seed " << seed;
    ASSERT_EQ(g.characters_unmarked, w.characters_unmarked) << "seed " << seed;
    ASSERT_EQ(g.unmarked, w.unmarked) << "seed " << seed;

    // Filled for a caller that keeps only the filled ranges: the same
    // document, maybe without the bytes after the ranges.
    FillRules ranges_only;
    ranges_only.filled_ranges_only = true;
    FillResult part = FillTemplate(marked_up, template_bytes, layout,
                                   FindPlaceholders(template_bytes, layout), ranges_only, nullptr);
    ASSERT_GE(part.document.size(), std::min(layout.MinimumTemplateSize(), template_bytes.size()))
        << "seed " << seed;
    ASSERT_EQ(part.document, got.document.substr(0, part.document.size())) << "seed " << seed;
    if (part.document.size() < got.document.size()) ++shortened;
    ASSERT_EQ(part.counts.characters_placed, g.characters_placed) << "seed " << seed;
  }
  EXPECT_GT(shortened, 100u);  // the bytes after the ranges left out often enough to count
}

// Rows on top of the same random texts and templates: random row starts,
// line breaks of every kind and row-break marks between and inside triples,
// a first row carried over, and the fill that stops when the cells run out.
TEST(Differential, FillWithRowsMatchesThePlainAlgorithm) {
  const std::u16string row_break(1, kRowBreak);
  const std::vector<std::u16string> marked_tokens = {u"[F]",
                                                     u"[C]",
                                                     u"[HK]",
                                                     u"银",
                                                     u"囗",
                                                     u"a",
                                                     u"rubeta",
                                                     u"\r\n",
                                                     u"\r",
                                                     u"\n",
                                                     u"\u2028",
                                                     row_break,
                                                     u"\xD83D",
                                                     u"[F]银[C]yin2[HK]",
                                                     u"[F]行[C]xing2[HK]\r\n",
                                                     u"\r\n\r\n"};
  const std::vector<std::string> template_tokens = {"\xE0\xED",
                                                    "\xE0\xED",
                                                    std::string("\x06\0rubeta", 8),
                                                    std::string("\x06\0rub", 5),
                                                    "eta",
                                                    std::string(1, '\0'),
                                                    "x",
                                                    "\x81"};
  for (std::uint32_t seed = 1; seed <= 4000; ++seed) {
    Draw d(seed);
    const std::u16string marked_up = d.Tokens(marked_tokens, 30);
    std::string template_bytes;
    for (std::size_t n = d.Below(41); n > 0; --n) {
      template_bytes += template_tokens[d.Below(template_tokens.size())];
    }
    TemplateLayout layout = ShippedLayout();
    layout.filled_ranges = {{0, template_bytes.size()}};
    layout.row_starts.clear();
    if (d.Chance(90)) {
      for (std::size_t start = 0; start < 30; start += 1 + d.Below(5))
        layout.row_starts.push_back(start);
    }
    FillRules rules;
    rules.line_breaks = d.Chance(70);
    rules.first_row = d.Chance(20) ? d.Below(4) : 0;
    rules.stop_when_full = d.Chance(50);
    literal::DocumentOutcome want = literal::FillDocument(marked_up, template_bytes, layout, rules);
    FillResult got = FillTemplate(marked_up, template_bytes, layout,
                                  FindPlaceholders(template_bytes, layout), rules, nullptr);
    ASSERT_EQ(got.document, want.document) << "seed " << seed;
    ASSERT_EQ(got.rest, want.rest) << "seed " << seed;
    ASSERT_EQ(got.next_first_row, want.next_first_row) << "seed " << seed;
    ASSERT_EQ(got.counts.triples, want.counts.triples) << "seed " << seed;
    ASSERT_EQ(got.counts.characters_placed, want.counts.characters_placed) << "seed " << seed;
    ASSERT_EQ(got.counts.dropped, want.counts.dropped) << "seed " << seed;
    ASSERT_EQ(got.counts.skipped, want.counts.skipped) << "seed " << seed;
    ASSERT_EQ(got.counts.pinyin_blanked, want.counts.pinyin_blanked) << "seed " << seed;
    ASSERT_EQ(got.counts.unmarked, want.counts.unmarked) << "seed " << seed;
  }
}

// The run as it was written first: the whole text passed (the marks applied,
// then PassPieces), then one document after another filled from the rest of
// the marked-up text with the row-edge breaks put into it, each document the
// template with its filled ranges taken from the fill.
struct WholeTextRun {
  std::u16string marked_up;
  std::vector<std::string> documents;
  FillCounts counts;
};

WholeTextRun RunOnTheWholeText(const Script& script, const std::string& template_bytes,
                               const TemplateLayout& layout, std::u16string_view text,
                               const AnnotateOptions& options) {
  WholeTextRun run;
  const std::u16string marked =
      ApplyRowMarks(options.single_document ? text.substr(0, kTextLimit) : text, options.row_mark,
                    options.row_end_mark);
  for (std::u16string_view piece : PassPieces(marked)) {
    run.marked_up += RunScriptPass(script, std::u16string(piece), nullptr).work_text;
  }
  const PlaceholderOffsets places = FindPlaceholders(template_bytes, layout);
  FillRules rules;
  rules.line_breaks = options.line_breaks;
  rules.stop_when_full =
      !options.single_document && !places.characters.empty() && options.most_documents > 1;
  std::u16string filled_text = run.marked_up;
  std::size_t from = 0;
  for (;;) {
    KeepPunctuationOffRowEdges(filled_text, from, layout, places.characters.size(), rules);
    const FillResult fill = FillTemplate(std::u16string_view(filled_text).substr(from),
                                         template_bytes, layout, places, rules, nullptr);
    std::string document = template_bytes;
    for (const ByteRange& range : layout.filled_ranges) {
      document.replace(range.first, range.size(), fill.document, range.first, range.size());
    }
    run.documents.push_back(document);
    run.counts.characters_placed += fill.counts.characters_placed;
    run.counts.dropped += fill.counts.dropped;
    run.counts.skipped += fill.counts.skipped;
    run.counts.unmarked += fill.counts.unmarked;
    if (fill.rest == std::u16string_view::npos) break;
    from += fill.rest;
    rules.first_row = fill.next_first_row;
    if (run.documents.size() + 1 >= options.most_documents) rules.stop_when_full = false;
  }
  return run;
}

// A run passes its text piece by piece as its documents need it, and gives
// the fill the row-edge breaks instead of putting them into the text: on
// random texts of many pieces, with marks, line breaks and punctuation at the
// rows' edges, into small templates, it makes the same documents as the run
// on the whole text, and the same counts unless it stopped at the most
// documents a run writes with text left over, which it then did not pass.
TEST(Differential, ARunPieceByPieceMatchesTheRunOnTheWholeText) {
  const Script script = Script::FromText(
      u"[Found]\r\n银\r\n\r\n[F]银[C]yin[HK]\r\n[Found]\r\n行\r\n\r\n[F]行[C]xing[HK]\r\n"
      u"[Found]\r\n，\r\n\r\n[F]，[C][HK]\r\n[Found]\r\n（\r\n\r\n[F]（[C][HK]\r\n"
      u"[Found]\r\n。\r\n\r\n[F]。[C][HK]\r\n");
  const std::vector<std::u16string> tokens = {u"银", u"行",   u"银行", u"，", u"。", u"（",
                                              u"\n", u"\r\n", u"a",    u"#",  u"😀"};
  for (std::uint32_t seed = 1; seed <= 150; ++seed) {
    Draw d(seed);
    std::u16string text;
    for (std::size_t n = 1 + d.Below(3 * kTextLimit); n > 0; --n) {
      text += tokens[d.Below(tokens.size())];
    }
    TemplateLayout layout = ShippedLayout();
    const std::size_t cells = 3 + d.Below(60);
    const std::string template_bytes =
        testing::MakeLaidOutTemplateBytes(layout.MinimumTemplateSize() + 100, cells, seed);
    layout.row_starts.clear();
    for (std::size_t start = 0; start < cells; start += 2 + d.Below(6)) {
      layout.row_starts.push_back(start);
    }
    AnnotateOptions options;
    options.line_breaks = d.Chance(70);
    options.single_document = d.Chance(10);
    options.most_documents = 1 + d.Below(d.Chance(50) ? 20 : 300);
    if (d.Chance(30)) options.row_mark = u"#";
    if (d.Chance(30)) options.row_end_mark = u"。";

    const WholeTextRun want = RunOnTheWholeText(script, template_bytes, layout, text, options);
    Result<AnnotatedDocuments> got =
        AnnotateDocuments(script, template_bytes, layout, text, options, nullptr);
    if (!got.ok()) {
      ASSERT_EQ(want.counts.characters_placed, 0u) << "seed " << seed;
      continue;
    }
    const AnnotateReport& report = got->report;
    ASSERT_EQ(got->documents.size(), want.documents.size()) << "seed " << seed;
    for (std::size_t i = 0; i < want.documents.size(); ++i) {
      ASSERT_EQ(got->documents.Document(i), want.documents[i]) << "seed " << seed << " doc " << i;
    }
    const std::size_t whole =
        options.single_document ? std::min(text.size(), kTextLimit) : text.size();
    if (report.text_used == whole) {
      ASSERT_EQ(report.marked_up, want.marked_up) << "seed " << seed;
      ASSERT_EQ(report.counts.dropped, want.counts.dropped) << "seed " << seed;
      ASSERT_EQ(report.counts.skipped, want.counts.skipped) << "seed " << seed;
      ASSERT_EQ(report.counts.unmarked, want.counts.unmarked) << "seed " << seed;
    } else {
      // Left off at the last document: what was passed is the start of the
      // whole, and what it names as dropped begins the whole run's list.
      ASSERT_FALSE(options.single_document) << "seed " << seed;
      ASSERT_TRUE(report.document_limit_reached) << "seed " << seed;
      ASSERT_EQ(want.marked_up.substr(0, report.marked_up.size()), report.marked_up)
          << "seed " << seed;
      ASSERT_EQ(want.counts.dropped.substr(0, report.counts.dropped.size()), report.counts.dropped)
          << "seed " << seed;
    }
    ASSERT_EQ(report.counts.characters_placed, want.counts.characters_placed) << "seed " << seed;
  }
}

// The unit search takes sixteen units, then eight, then the eight that end
// the text, masking those before the start: every length, start and place of
// the unit (and a decoy just before the start) against a plain loop.
TEST(Differential, UnitSearchMatchesAPlainLoop) {
  for (std::size_t n = 0; n <= 40; ++n) {
    for (std::size_t from = 0; from <= n + 1; ++from) {
      for (std::size_t at = 0; at <= n; ++at) {
        std::u16string text(n, u'a');
        if (at < n) text[at] = u'\r';
        if (from > 0 && from - 1 < n && from - 1 != at) text[from - 1] = u'\r';
        std::size_t want = std::u16string_view::npos;
        for (std::size_t i = from; i < n; ++i) {
          if (text[i] == u'\r') {
            want = i;
            break;
          }
        }
        ASSERT_EQ(FindUnit(text, u'\r', from), want)
            << "n " << n << " from " << from << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace glossa

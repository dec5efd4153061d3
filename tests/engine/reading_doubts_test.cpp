/*
 * Checks how a doubtful reading travels from a script's note to the report of a run. The note
 * syntax is tested alone first; then a small script is run over a text and the doubts it reports
 * are compared, along with the script's own lookups of other readings. The last tests replace a
 * reading in marked-up text by its index and run a script that has no marks.
 */
#include "engine/reading_doubts.h"

#include <gtest/gtest.h>

#include "base/gbk_codec.h"
#include "engine/annotate.h"
#include "engine/script.h"
#include "tests/support/test_template.h"

namespace glossa {
namespace {

TEST(DoubtMark, IsAQuestionMarkStandingAloneAfterTheReading) {
  struct Case {
    std::u16string_view note;
    // Unset when the note has no mark, but an empty string when the mark stands with nothing after
    // it, as in "hái ?". Runs of spaces, tabs and U+3000 between the readings come out as one
    // space.
    std::optional<std::u16string> others;
  };
  const Case cases[] = {
      {u"xíng ? háng hàng héng", u"háng hàng héng"},
      {u"xíng\t?  háng\u3000hàng ", u"háng hàng"},
      {u"hái ?", u""},
      {u"xíng", std::nullopt},
      {u"xíng?háng", std::nullopt},
      {u"? háng", std::nullopt},
      {u"xíng háng ?", std::nullopt},
      {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubtMarkedReadings(c.note), c.others) << std::string(c.note.begin(), c.note.end());
  }
}

// 还 and 没 are marked defaults, 他 an unmarked one; 还钱 is a word and
// 没了 a context section, both writing "'".
constexpr std::u16string_view kMarkedScript =
    u"[Found]\r\n他\r\ntā\r\n[F]他[C]t`[HK]\r\n"
    u"[Found]\r\n还\r\nhái ? huán\r\nP[F]还[C]h1i[HK]\r\n"
    u"[Found]\r\n没\r\nméi ? mò\r\n[F]没[C]m5i[HK]\r\n"
    u"[Found]\r\n钱\r\nqián\r\n[F]钱[C]qi1n[HK]\r\n"
    u"[Found]\r\n了\r\nle\r\n[F]了[C]le[HK]\r\n"
    u"[Found]\r\nP[F]还[C]h1i[HK][F]钱[C]qi1n[HK]\r\nhuán qián\r\n"
    u"[F]还'[C]hu1n[HK][F]钱'[C]qi1n[HK]\r\n"
    u"[Found]\r\n[F]没[C]m5i[HK][F]了[C]le[HK]\r\nméi before 了\r\n"
    u"[F]没'[C]m5i[HK][F]了[C]le[HK]\r\n"
    u"[Found]\r\nP\r\ntag\r\n\r\n";

// Owns its strings, so the list outlives the run that DoubtsOf makes locally.
struct Doubted {
  std::size_t placed;
  std::u16string before, character, after, reading, others;
  bool operator==(const Doubted&) const = default;
};

std::vector<Doubted> DoubtsOf(const Script& script, std::u16string_view text) {
  const TemplateLayout& layout = ShippedLayout();
  const std::string templ = testing::MakeTemplateBytes(layout.MinimumTemplateSize() + 2000, 4, 3);
  AnnotateOptions options;
  Result<AnnotatedDocuments> run = AnnotateDocuments(script, templ, layout, text, options, nullptr);
  EXPECT_TRUE(run.ok()) << run.status().message();
  std::vector<Doubted> doubts;
  // EXPECT_TRUE records a failure but goes on, so a failed run has to leave here before its report
  // is read.
  if (!run.ok()) return doubts;
  for (const ReadingDoubt& d : run->report.doubts) {
    doubts.push_back(
        {d.placed, d.before, std::u16string(1, d.character), d.after, d.reading, d.other_readings});
  }
  return doubts;
}

TEST(ReadingDoubts, AreTheMarkedDefaultsThatNoWordOrContextRewrote) {
  // Positions count placed characters from 0 and the line feed takes none: 还 is 0, five 他 are 1 to
  // 5, 还钱没了 are 6 to 9, four 他 are 10 to 13 and the last 没 is 14. The 没 at 8 is no doubt although
  // its context section writes the same m5i as the default.
  const std::vector<Doubted> expected = {
      {0, u"", u"还", u"他他他他", u"h1i", u"huán"},
      {14, u"他他他他", u"没", u"", u"m5i", u"mò"},
  };
  // Compiled from the text and from the file's bytes alike.
  const Script from_text = Script::FromText(kMarkedScript);
  const Script from_bytes = Script::FromBytes(gbk::Encode(kMarkedScript).value());
  for (const Script* script : {&from_text, &from_bytes}) {
    // The context stops at four characters and at a line break; the second
    // 还 and 没 are read by a word and a context section.
    EXPECT_EQ(DoubtsOf(*script, u"还他他他他他\n还钱没了他他他他没"), expected);
    EXPECT_EQ(script->OtherReadings(u'还'), std::u16string_view(u"huán"));
    EXPECT_FALSE(script->OtherReadings(u'他'));
    // Every reading it knows: the default's, then the mark's others.
    EXPECT_EQ(KnownReadings(*script, u'还'), u"hái huán");
    EXPECT_EQ(KnownReadings(*script, u'他'), u"tā");
    EXPECT_EQ(KnownReadings(*script, u'我'), u"");
  }
}

TEST(ReadingDoubts, ACorrectedReadingIsNoLongerDoubtful) {
  const std::u16string marked = u"[F]他[C]t`[HK]\nP[F]还[C]h1i[HK][F]没'[C]m5i[HK]";
  // The index counts triples from 0, across line feeds and the P between them. The new reading
  // also puts "'" after the character.
  EXPECT_EQ(WithReading(marked, 1, u"hu1n"), u"[F]他[C]t`[HK]\nP[F]还'[C]hu1n[HK][F]没'[C]m5i[HK]");
  // 没 has its "'" already and gets no second one.
  EXPECT_EQ(WithReading(marked, 2, u"m-"), u"[F]他[C]t`[HK]\nP[F]还[C]h1i[HK][F]没'[C]m-[HK]");
  // Three triples end at index 2, so 3 names none and gives no text.
  EXPECT_FALSE(WithReading(marked, 3, u"x"));
}

TEST(ReadingDoubts, AScriptWithoutMarksHasNone) {
  const Script script = Script::FromText(
      u"[Found]\r\n还\r\nhái\r\n[F]还[C]h1i[HK]\r\n[Found]\r\n没\r\nméi\r\n[F]没[C]m5i[HK]\r\n");
  EXPECT_FALSE(script.has_doubts());
  EXPECT_TRUE(DoubtsOf(script, u"还没").empty());
}

}  // namespace
}  // namespace glossa

/*
 * Checks a user's own word lists from the single syllable up to a compiled script. Syllables are
 * parsed and turned into the script's keys, lists are parsed into entries with line numbers, and
 * the entries are compiled together with a small script whose effect is read from the marked-up
 * text. The last test goes through a script file on disk and its cache, then compares that with
 * the same work done in memory. A malformed list has to come back as an error that names the list
 * and the line, by either way.
 */
#include "engine/user_words.h"

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "base/gbk_codec.h"
#include "engine/annotate.h"
#include "engine/pinyin_syllables.h"
#include "tests/support/scratch_dir.h"

namespace glossa {
namespace {

TEST(Syllables, AreReadInToneMarksOrNumbersAndWrittenAsKeys) {
  struct Case {
    std::u16string_view written;
    std::u16string_view keys;
    std::u16string_view marked;
  };
  // In the keys the vowel that bears the tone gives way to one character for vowel and tone
  // together: ò is "-", so zhòng is zh-ng. Tones 5 and 0 and a missing number all leave the vowel
  // plain. An ü may be written ü, v or u:, and has a key even without a tone, as in l_. The tone
  // of m2 is dropped, as there is no vowel to bear it.
  const Case cases[] = {
      {u"zhòng", u"zh-ng", u"zhòng"},
      {u"zhong4", u"zh-ng", u"zhòng"},
      {u"zhong5", u"zhong", u"zhong"},
      {u"zhong0", u"zhong", u"zhong"},
      {u"men", u"men", u"men"},
      {u"lǜ", u"l\\", u"lǜ"},
      {u"lv4", u"l\\", u"lǜ"},
      {u"lu:4", u"l\\", u"lǜ"},
      {u"lü", u"l_", u"lü"},
      {u"lüe4", u"l_7", u"lüè"},
      {u"lou2", u"l9u", u"lóu"},
      {u"liu4", u"li]", u"liù"},
      {u"gui4", u"gu*", u"guì"},
      {u"Hang2", u"h1ng", u"háng"},
      {u"m2", u"m", u"m"},
      {u"er2", u"5r", u"ér"},
  };
  for (const Case& c : cases) {
    Result<Syllable> s = ParseSyllable(c.written);
    ASSERT_TRUE(s.ok()) << s.status().message();
    EXPECT_EQ(SyllableKeys(s.value()), c.keys);
    EXPECT_EQ(ToneMarked(s.value()), c.marked);
    // A triple's keys read back as the syllable they write.
    const std::optional<Syllable> back = SyllableOfKeys(c.keys);
    ASSERT_TRUE(back.has_value()) << std::string(c.written.begin(), c.written.end());
    EXPECT_EQ(ToneMarked(*back), c.marked);
  }
  // The key 1 is á, so x1y would read xáy, which is no syllable.
  EXPECT_FALSE(SyllableOfKeys(u"x1y"));
  EXPECT_FALSE(SyllableOfKeys(u"h12"));
  // Refused are a mark together with a number, two marks, a number with no letters, a number that
  // is no tone, and the empty string.
  for (std::u16string_view bad : {u"zhongg", u"zhòng4", u"hǎò", u"xyz", u"", u"4", u"ng9"}) {
    EXPECT_FALSE(ParseSyllable(bad).ok()) << std::string(bad.begin(), bad.end());
  }
}

TEST(WordList, ReadsEntriesAndNamesTheLineOfABadOne) {
  Result<WordList> good =
      ParseWordList("# my words\n\n银行 yín xíng\r\n行\théng  # a character\n", "words.txt");
  ASSERT_TRUE(good.ok()) << good.status().message();
  ASSERT_EQ(good->entries.size(), 2u);
  EXPECT_EQ(good->entries[0].word, u"银行");
  EXPECT_EQ(good->entries[1].line, 4u);
  EXPECT_EQ(good->entries[1].readings, (std::vector<Syllable>{{"heng", 2}}));

  // A word needs one syllable for each character. The offset in the last message counts bytes from
  // 0 over the whole list: 10 for the first line, 1 for the empty one, then 行 (3), a space and h
  // put the bad byte at 16.
  const struct {
    std::string bytes;
    std::string message;
  } bad[] = {
      {"银行 yin\n", "words.txt:1: 银行 has 2 characters but 1 syllable"},
      {"行 hang2\n银行 yín xyng\n", "words.txt:2: \"xyng\" is no Mandarin syllable"},
      {"\n😀 xiao4\n", "words.txt:2: 😀 is no character of GBK"},
      {"行 hang2\n\n行 h\xE1ng\n", "words.txt:3: a byte that is no UTF-8, at offset 16"},
  };
  for (const auto& b : bad) {
    Result<WordList> list = ParseWordList(b.bytes, "words.txt");
    ASSERT_FALSE(list.ok()) << b.bytes;
    EXPECT_EQ(list.status().message(), b.message);
  }
}

// A script as the shipped ones are written: tone tags, the words' triples
// with "'", the tags deleted at the end.
constexpr std::u16string_view kScript =
    u"[Found]\r\n银\r\nyín\r\nP[F]银[C]y^n[HK]\r\n"
    u"[Found]\r\n行\r\nxíng ? háng\r\nP[F]行[C]x^ng[HK]\r\n"
    u"[Found]\r\n走\r\nzǒu\r\nP[F]走[C]z0u[HK]\r\n"
    u"[Found]\r\n家\r\njiā\r\nP[F]家[C]ji`[HK]\r\n"
    u"[Found]\r\nP[F]银[C]y^n[HK]P[F]行[C]x^ng[HK]\r\nyín háng\r\n"
    u"P[F]银'[C]y^n[HK]P[F]行'[C]h1ng[HK]\r\n"
    u"[Found]\r\nP[F]行[C]x^ng[HK]P[F]走[C]z0u[HK]\r\nxíng zǒu\r\n"
    u"P[F]行'[C]x^ng[HK]P[F]走'[C]z0u[HK]\r\n"
    u"[Found]\r\nP\r\ntag\r\n\r\n[Found]\r\nQ\r\ntag\r\n\r\n";

// A failed run gives a text that no expectation holds, so the comparison fails and shows it.
std::u16string MarkedUp(const Script& script, std::u16string_view text) {
  Result<AnnotateReport> report = MarkUp(script, text);
  return report.ok() ? report->marked_up : u"(failed)";
}

TEST(UserWords, AWordWinsWhereverItStandsAndACharacterOnlyAlone) {
  const std::vector<WordListFile> files = {{"words.txt", "银行 yín xíng\n行 hèng\n"}};
  UserWordSections sections(files);
  ASSERT_TRUE(sections.Prepare().ok());
  std::string bytes = gbk::Encode(kScript).value();
  const std::string image = CompileScriptBytes(std::move(bytes), &sections);
  const Script script = Script::FromImage(image, nullptr).value();
  // 银行 is taken first with the user's xíng in place of the script's háng. The next 行 belongs to
  // the script's word 行走 and keeps xíng. Only the third 行 is in no word, so the user's hèng (h7ng)
  // applies there.
  EXPECT_EQ(MarkedUp(script, u"银行行走行家"),
            u"[F]银'[C]y^n[HK][F]行'[C]x^ng[HK]"   // the user's word
            u"[F]行'[C]x^ng[HK][F]走'[C]z0u[HK]"   // the script's word
            u"[F]行'[C]h7ng[HK][F]家[C]ji`[HK]");  // the user's character
  // The same sections compile the same image again.
  EXPECT_EQ(CompileScriptBytes(gbk::Encode(kScript).value(), &sections), image);
}

TEST(UserWords, AnEntryAddedToAListIsItsLastLine) {
  const std::vector<Syllable> readings = {{"yin", 2}, {"xing", 2}};
  // The list lacks a final line break, so one is put in before the new entry; an empty list gets
  // none. The numbered tones come out as marks.
  EXPECT_EQ(ListWithEntry("行 hang2", u"银行", readings), "行 hang2\n银行 yín xíng\n");
  EXPECT_EQ(ListWithEntry("", u"银行", readings), "银行 yín xíng\n");
}

TEST(UserWords, ReachARunThroughTheCacheAndAnEditIsSeen) {
  testing::ScratchDir dir;
  const auto path = dir / "RUBETA.DAT";
  {
    std::string bytes = gbk::Encode(kScript).value();
    ASSERT_TRUE(WriteFileAtomically(path, bytes).ok());
  }
  const auto reading = [&](const std::string& list) {
    std::vector<WordListFile> lists;
    // An empty string stands for no list at all, not for a list without entries.
    if (!list.empty()) lists.push_back({"words.txt", list});
    Result<Script> script = LoadScriptWithWords(path, lists);
    EXPECT_TRUE(script.ok());
    return script.ok() ? MarkedUp(script.value(), u"行") : u"";
  };
  EXPECT_EQ(reading(""), u"[F]行[C]x^ng[HK]");
  EXPECT_EQ(reading("行 háng\n"), u"[F]行'[C]h1ng[HK]");
  EXPECT_EQ(reading("行 háng\n"), u"[F]行'[C]h1ng[HK]");  // mapped from the cache
  // Same script and same list name, with only the tone changed: an image kept under the name alone
  // would still give h1ng here.
  EXPECT_EQ(reading("行 hàng\n"), u"[F]行'[C]h3ng[HK]");
  EXPECT_EQ(reading(""), u"[F]行[C]x^ng[HK]");

  // A bad line is found when the script is compiled with the list, and is
  // the list's error.
  Result<Script> bad = LoadScriptWithWords(path, {{"words.txt", "行 hang2\n银行 yin\n"}});
  ASSERT_FALSE(bad.ok());
  EXPECT_TRUE(IsWordListError(bad.status()));
  EXPECT_EQ(bad.status().message(), "words.txt:2: 银行 has 2 characters but 1 syllable");

  // In memory, with no cache (the web page), the script and the lists give
  // the image the cache maps, and a bad line is the list's error there too.
  const std::vector<WordListFile> lists = {{"words.txt", "行 háng\n"}};
  Result<Script> cached = LoadScriptWithWords(path, lists);
  Result<Script> in_memory = ScriptWithWords(gbk::Encode(kScript).value(), lists, "RUBETA.DAT");
  ASSERT_TRUE(cached.ok() && in_memory.ok());
  EXPECT_EQ(in_memory->image(), cached->image());
  Result<Script> refused =
      ScriptWithWords(gbk::Encode(kScript).value(), {{"words.txt", "银行 yin\n"}}, "RUBETA.DAT");
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(IsWordListError(refused.status()));
}

}  // namespace
}  // namespace glossa

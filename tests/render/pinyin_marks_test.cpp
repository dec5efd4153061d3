// The tone keys of stored pinyin become real tone marks.
#include "render/pinyin_marks.h"

#include <gtest/gtest.h>

namespace glossa::render {
namespace {

TEST(PinyinMarks, EveryKeyBecomesItsTonedVowel) {
  const struct {
    const char* keys;
    const char* toned;
  } cases[] = {
      // The README's examples, then each key once, vowel by vowel.
      {"zhu`ng", "zhuāng"},
      {"h2o", "hǎo"},
      {"n|", "nǚ"},
      {"m`", "mā"},
      {"m1", "má"},
      {"m2", "mǎ"},
      {"m3", "mà"},
      {"h4", "hē"},
      {"h5", "hé"},
      {"h6", "hě"},
      {"h7", "hè"},
      {"y%", "yī"},
      {"y^", "yí"},
      {"y&", "yǐ"},
      {"y*", "yì"},
      {"w8", "wō"},
      {"w9", "wó"},
      {"w0", "wǒ"},
      {"w-", "wò"},
      {"w[", "wū"},
      {"w{", "wú"},
      {"w}", "wǔ"},
      {"w]", "wù"},
      {"l=", "lǖ"},
      {"l+", "lǘ"},
      {"l|", "lǚ"},
      {"l\\", "lǜ"},
      {"l_e", "lüe"},
      // Letters, the neutral tone and erhua stay; so does what is no key.
      {"de", "de"},
      {"r", "r"},
      {"", ""},
      {"x!y#z", "x!y#z"},
      {"shu`ngzi", "shuāngzi"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToneMarkedPinyin(c.keys), c.toned) << c.keys;
  }
}

// The tone styles: marks, numbers after the syllable, or none; the neutral
// tone, ü and what is no key the same in all three.
TEST(PinyinMarks, EachToneStyle) {
  const struct {
    const char* keys;
    const char* marks;
    const char* numbers;
    const char* none;
  } cases[] = {
      {"chu1ng", "chuáng", "chuang2", "chuang"},
      {"zhu`ng", "zhuāng", "zhuang1", "zhuang"},
      {"h2o", "hǎo", "hao3", "hao"},
      {"sh*", "shì", "shi4", "shi"},
      {"n|", "nǚ", "nü3", "nü"},
      {"l_e", "lüe", "lüe", "lüe"},
      {"de", "de", "de", "de"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(PinyinInStyle(c.keys, ToneStyle::kMarks), c.marks);
    EXPECT_EQ(PinyinInStyle(c.keys, ToneStyle::kNumbers), c.numbers);
    EXPECT_EQ(PinyinInStyle(c.keys, ToneStyle::kNone), c.none);
  }
  ToneStyle style = ToneStyle::kMarks;
  EXPECT_TRUE(ParseToneStyle("numbers", &style));
  EXPECT_EQ(style, ToneStyle::kNumbers);
  EXPECT_FALSE(ParseToneStyle("digits", &style));
}

}  // namespace
}  // namespace glossa::render

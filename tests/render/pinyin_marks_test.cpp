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

}  // namespace
}  // namespace glossa::render

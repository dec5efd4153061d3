#include <gtest/gtest.h>

#include "base/user_text.h"

namespace glossa {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  TextEncoding encoding;
  std::u16string text;
};

TEST(UserText, DetectsAndDecodes) {
  const DecodeCase cases[] = {
      {"ascii is read as GBK (the same bytes)", "abc\r\n", TextEncoding::kGbk, u"abc\r\n"},
      {"GBK Chinese", "\xD6\xD0\xCE\xC4", TextEncoding::kGbk, u"中文"},
      {"UTF-8 Chinese", "\xE4\xB8\xAD\xE6\x96\x87", TextEncoding::kUtf8, u"中文"},
      {"UTF-8 with BOM", "\xEF\xBB\xBFok", TextEncoding::kUtf8, u"ok"},
      {"UTF-16 little-endian with BOM", std::string("\xFF\xFE\x2D\x4E\x87\x65", 6),
       TextEncoding::kUtf16Le, u"中文"},
      {"UTF-16 big-endian with BOM", std::string("\xFE\xFF\x4E\x2D\x65\x87", 6),
       TextEncoding::kUtf16Be, u"中文"},
      {"UTF-8 outside the BMP", "\xF0\x9F\x98\x80", TextEncoding::kUtf8, u"\U0001F600"},
      // No UTF-8 (C1 is an overlong lead), no GBK pair (7F is no trail byte):
      // both bytes are kept.
      {"neither UTF-8 nor GBK", "\xC1\x7F", TextEncoding::kGbk, u"\xDCC1\x7F"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectTextEncoding(c.bytes), c.encoding);
    EXPECT_EQ(DecodeUserText(c.bytes), c.text);
  }
  // An encoded surrogate is no UTF-8 either.
  EXPECT_EQ(DetectTextEncoding("\xED\xA0\x80"), TextEncoding::kGbk);
}

TEST(UserText, Utf8ForShowingWithReplacement) {
  const std::u16string text = u"注音 pinyin \U0001F600";
  EXPECT_EQ(ToUtf8(text), "\xE6\xB3\xA8\xE9\x9F\xB3 pinyin \xF0\x9F\x98\x80");
  // Lone surrogates (kept raw bytes) cannot be UTF-8: shown as U+FFFD.
  EXPECT_EQ(ToUtf8(u"a\xDC81z"), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace glossa

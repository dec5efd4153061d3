#include "base/user_text.h"

#include <gtest/gtest.h>

namespace glossa {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  EncodingChoice choice;
  TextEncoding encoding;
  std::u16string text;
  std::size_t bad_bytes = 0;
  std::size_t first_bad_byte = 0;
  std::size_t nul_bytes = 0;
  std::size_t first_nul_byte = 0;
};

// Builds a string that may hold NUL bytes, at which a string made from a plain literal would end.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

constexpr char kPoem[] = "床前明月光，疑是地上霜。举头望明月，低头思故乡。";

// UTF-8 of the first lines of a poem with `byte` put in at `at`.
std::string DamagedUtf8(std::size_t at, char byte = '\xFF') {
  std::string poem = kPoem;
  poem.insert(at, 1, byte);
  return poem;
}

// The poem in UTF-16LE without a mark: its only NUL byte is 一's (U+4E00).
std::string PoemUtf16Le() {
  std::string bytes;
  for (const char16_t c :
       std::u16string_view(u"一床前明月光，疑是地上霜。举头望明月，低头思故乡。")) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

TEST(UserText, DetectsTheEncodingOrTakesTheOneNamedAndSaysWhichBytesAreBad) {
  using E = TextEncoding;
  using C = EncodingChoice;
  const DecodeCase cases[] = {
      {"ASCII", "abc\r\n", C::kDetect, E::kUtf8, u"abc\r\n"},
      {"GBK Chinese", "\xD6\xD0\xCE\xC4", C::kDetect, E::kGbk, u"中文"},
      {"UTF-8 Chinese", "\xE4\xB8\xAD\xE6\x96\x87", C::kDetect, E::kUtf8, u"中文"},
      {"UTF-8 with its mark", "\xEF\xBB\xBFok", C::kDetect, E::kUtf8, u"ok"},
      {"UTF-8 outside the BMP", "\xF0\x9F\x98\x80", C::kDetect, E::kUtf8, u"\U0001F600"},
      {"UTF-16LE with its mark", Bytes({0xFF, 0xFE, 0x2D, 0x4E, 0x87, 0x65}), C::kDetect,
       E::kUtf16Le, u"中文"},
      {"UTF-16BE with its mark", Bytes({0xFE, 0xFF, 0x4E, 0x2D, 0x65, 0x87}), C::kDetect,
       E::kUtf16Be, u"中文"},
      {"UTF-16LE without a mark, told by its NUL bytes", Bytes({'a', 0, 0x2D, 0x4E, '\n', 0}),
       C::kDetect, E::kUtf16Le, u"a中\n"},
      {"UTF-16BE without a mark", Bytes({0, 'a', 0x4E, 0x2D}), C::kDetect, E::kUtf16Be, u"a中"},
      // 一 (U+4E00) puts a NUL byte at the other parity from a line break's.
      {"UTF-16LE without a mark, with 一 and a line break",
       Bytes({0x00, 0x4E, 0x8C, 0x4E, 0x09, 0x4E, '\n', 0}), C::kDetect, E::kUtf16Le, u"一二三\n"},
      {"UTF-16BE without a mark, with 一 and a line break",
       Bytes({0x4E, 0x00, 0x4E, 0x8C, 0x4E, 0x09, 0, '\n'}), C::kDetect, E::kUtf16Be, u"一二三\n"},
      {"UTF-16 with a lone surrogate and an odd last byte",
       Bytes({0xFF, 0xFE, 0x3D, 0xD8, 'a', 0, 'b'}), C::kDetect, E::kUtf16Le, u"\uFFFDa", 3, 2},
      // One damaged byte among many UTF-8 characters: UTF-8 still, the byte
      // replaced and located, not the whole file read as GBK.
      {"mostly UTF-8", DamagedUtf8(21), C::kDetect, E::kUtf8,
       u"床前明月光，疑\uFFFD是地上霜。举头望明月，低头思故乡。", 1, 21},
      // Inside 疑 (E7 96 91): E7 96, FF and 91 are each no UTF-8.
      {"mostly UTF-8, damaged inside a character", DamagedUtf8(20), C::kDetect, E::kUtf8,
       u"床前明月光，\uFFFD\uFFFD\uFFFD\uFFFD是地上霜。举头望明月，低头思故乡。", 4, 18},
      // GBK with one bad byte (81 with no trail byte after it): kept.
      {"GBK with a bad byte", "\xD6\xD0\x81 \xCE\xC4\xD6\xD0\xCE\xC4", C::kDetect, E::kGbk,
       u"中\xDC81 文中文", 1, 2},
      {"GBK named", "\xE4\xB8\x81", C::kGbk, E::kGbk, u"涓\xDC81", 1, 2},
      {"UTF-8 named for GBK bytes", "\xD6\xD0", C::kUtf8, E::kUtf8, u"\uFFFD\uFFFD", 2, 0},
      {"UTF-16 named, with a big-endian mark", Bytes({0xFE, 0xFF, 0x4E, 0x2D}), C::kUtf16,
       E::kUtf16Be, u"中"},
      {"UTF-16 named, no mark, no NUL bytes", Bytes({0x2D, 0x4E}), C::kUtf16, E::kUtf16Le, u"中"},
      // A stray NUL byte in UTF-8 (an even number of bytes, so NUL bytes at
      // one parity only) is dropped and named, not taken for UTF-16.
      {"UTF-8 with a stray NUL", DamagedUtf8(12, '\0'), C::kDetect, E::kUtf8,
       u"床前明月光，疑是地上霜。举头望明月，低头思故乡。", 0, 0, 1, 12},
      {"UTF-8 with a stray NUL inside a character", DamagedUtf8(19, '\0') + "\n", C::kDetect,
       E::kUtf8, u"床前明月光，疑是地上霜。举头望明月，低头思故乡。\n", 0, 0, 1, 19},
      {"UTF-8 with a NUL for one of its bytes and its mark",
       "\xEF\xBB\xBF" + std::string(kPoem).replace(19, 1, 1, '\0'), C::kDetect, E::kUtf8,
       u"床前明月光，\uFFFD\uFFFD是地上霜。举头望明月，低头思故乡。", 2, 21, 1, 22},
      {"ASCII with a stray NUL", std::string("The quiet night") + '\0' + " thoughts of Li Bai\n",
       C::kDetect, E::kUtf8, u"The quiet night thoughts of Li Bai\n", 0, 0, 1, 15},
      {"UTF-16LE without a mark whose one NUL byte is 一's", PoemUtf16Le(), C::kDetect, E::kUtf16Le,
       u"一床前明月光，疑是地上霜。举头望明月，低头思故乡。"},
      {"empty", "", C::kDetect, E::kUtf8, u""},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Result<DecodedText> r = DecodeUserText(c.bytes, c.choice);
    ASSERT_TRUE(r.ok()) << r.status().message();
    EXPECT_EQ(r->text, c.text);
    EXPECT_EQ(r->decoding.encoding, c.encoding);
    EXPECT_EQ(r->decoding.forced, c.choice != EncodingChoice::kDetect);
    EXPECT_EQ(r->decoding.bad_bytes, c.bad_bytes);
    if (c.bad_bytes > 0) {
      EXPECT_EQ(r->decoding.first_bad_byte, c.first_bad_byte);
    }
    EXPECT_EQ(r->decoding.nul_bytes, c.nul_bytes);
    if (c.nul_bytes > 0) {
      EXPECT_EQ(r->decoding.first_nul_byte, c.first_nul_byte);
    }
  }
}

TEST(UserText, RefusesWhatIsNoTextAndSaysWhere) {
  constexpr std::size_t kAnywhere = static_cast<std::size_t>(-1);
  std::string random;
  unsigned state = 7;
  for (int i = 0; i < 4000; ++i) {
    state = state * 1103515245u + 12345u;
    const char c = static_cast<char>(state >> 16);
    random.push_back(c == '\0' ? '\x01' : c);  // no NUL: told by its bytes alone
  }
  struct Case {
    const char* name;
    std::string bytes;
    EncodingChoice choice;
    std::size_t offset;
  };
  const Case cases[] = {
      {"a PNG picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), EncodingChoice::kDetect,
       8},
      {"NUL bytes at both parities", Bytes({'a', 0, 0, 'b'}), EncodingChoice::kDetect, 1},
      {"an odd length with NUL bytes", Bytes({'a', 0, 'b'}), EncodingChoice::kDetect, 1},
      {"random bytes without NUL", random, EncodingChoice::kDetect, kAnywhere},
      {"NUL named as GBK", Bytes({'a', 'b', 0}), EncodingChoice::kGbk, 2},
      {"U+0000 in UTF-16", Bytes({0xFF, 0xFE, 'a', 0, 0, 0}), EncodingChoice::kDetect, 4},
      // GBK with a NUL byte at an even offset reads as no text in UTF-16 either.
      {"GBK with a NUL byte",
       std::string("\xB4\xB2\xC7\xB0\xC3\xF7\xD4\xC2\0\xB9\xE2", 11) + "\xA3\xAC",
       EncodingChoice::kDetect, 8},
      {"more NUL bytes than stray ones in UTF-8", DamagedUtf8(30, '\0').insert(3, 7, '\0'),
       EncodingChoice::kDetect, 3},
  };
  for (const Case& c : cases) {
    const Status status = DecodeUserText(c.bytes, c.choice).status();
    EXPECT_EQ(status.code(), ErrorCode::kNotText) << c.name;
    if (c.offset != kAnywhere) {
      EXPECT_EQ(status.count(), c.offset) << c.name;
    }
  }
}

TEST(UserText, EncodingNamesAsTheCommandLineTakesThem) {
  // Case does not matter and UTF-8 may lack its hyphen; an unknown name gives no value, not a
  // default.
  EXPECT_EQ(ParseEncodingChoice("gbk"), EncodingChoice::kGbk);
  EXPECT_EQ(ParseEncodingChoice("UTF-8"), EncodingChoice::kUtf8);
  EXPECT_EQ(ParseEncodingChoice("utf8"), EncodingChoice::kUtf8);
  EXPECT_EQ(ParseEncodingChoice("Utf-16"), EncodingChoice::kUtf16);
  EXPECT_EQ(ParseEncodingChoice("latin1"), std::nullopt);
  EXPECT_STREQ(EncodingName(TextEncoding::kUtf16Be), "UTF-16BE");
}

TEST(UserText, Utf8ForShowingWithReplacement) {
  // The last character is a surrogate pair in UTF-16 and must come out as one sequence of four
  // bytes.
  const std::u16string text = u"注音 pinyin \U0001F600";
  EXPECT_EQ(ToUtf8(text), "\xE6\xB3\xA8\xE9\x9F\xB3 pinyin \xF0\x9F\x98\x80");
  // Lone surrogates (kept raw bytes) cannot be UTF-8: shown as U+FFFD.
  EXPECT_EQ(ToUtf8(u"a\xDC81z"), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace glossa

#include "base/gbk_codec.h"

#include <gtest/gtest.h>

#include <random>

namespace glossa::gbk {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(GbkCodec, DecodesKnownCharacters) {
  EXPECT_EQ(Decode(Bytes({0xE0, 0xED})), u"囗");
  EXPECT_EQ(Decode(Bytes({0xD2, 0xF8, 0xD0, 0xD0})), u"银行");
  EXPECT_EQ(Decode(Bytes({0xA3, 0xAC})), u"，");
  EXPECT_EQ(Decode(Bytes({0x80})), u"€");
  EXPECT_EQ(Decode(std::string("\x06\x00rubeta\r\n", 10)), std::u16string(u"\x06\0rubeta\r\n", 10));
}

TEST(GbkCodec, KeepsBytesThatStartNoCharacterAsEscapes) {
  // A lone lead byte, a lead byte before a byte that is no trail byte, a lead
  // byte at the end, and a lead byte before the unassigned trail 0x7F.
  EXPECT_EQ(Decode(Bytes({0x81})), u"\xDC81");
  EXPECT_EQ(Decode(Bytes({0x81, 0x20})), u"\xDC81 ");
  EXPECT_EQ(Decode(Bytes({'a', 0xD2})), u"a\xDCD2");
  EXPECT_EQ(Decode(Bytes({0xD2, 0x7F})), u"\xDCD2\x7F");
  // A lead byte whose trail is itself a lead byte pairs only where GBK does.
  EXPECT_EQ(Decode(Bytes({0xE0, 0xE0, 0xED})).size(), 2u);
}

TEST(GbkCodec, EveryByteStringSurvivesTheRoundTrip) {
  // Every one- and two-byte string, then long random strings that mix ASCII,
  // lead and trail bytes in every position.
  for (int a = 0; a < 256; ++a) {
    for (int b = -1; b < 256; ++b) {
      const std::string bytes = b < 0 ? Bytes({a}) : Bytes({a, b});
      Result<std::string> back = Encode(Decode(bytes));
      ASSERT_TRUE(back.ok()) << a << " " << b;
      ASSERT_EQ(back.value(), bytes) << a << " " << b;
    }
  }
  std::mt19937 rng(42);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(1 + rng() % 4000, '\0');
    for (char& c : bytes)
      c = static_cast<char>(rng() % 3 == 0 ? rng() % 0x80 : 0x80 + rng() % 0x80);
    Result<std::string> back = Encode(Decode(bytes));
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.value(), bytes) << "round " << round;
  }
}

TEST(GbkCodec, DecodedTextEncodesToTheSameBytesCharacterByCharacter) {
  // What the fill relies on: each decoded character has the byte length it
  // took in the input, so replacing one by another of the same length moves
  // no later byte.
  std::mt19937 rng(7);
  std::string bytes(20000, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
  std::size_t total = 0;
  for (char16_t c : Decode(bytes)) {
    const int length = ByteLength(c);
    ASSERT_TRUE(length == 1 || length == 2) << static_cast<int>(c);
    total += static_cast<std::size_t>(length);
  }
  EXPECT_EQ(total, bytes.size());
}

TEST(GbkCodec, RefusesWhatGbkCannotEncodeAndNamesThePosition) {
  struct Case {
    std::u16string text;
    std::size_t position;
  };
  const Case cases[] = {{u"ab\xD83D\xDE00", 2}, {u"银\xD800", 1}, {u"x\x0E01", 1}, {u"\xDC7F", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindUnencodable(c.text), c.position);
    EXPECT_EQ(ByteLength(c.text[c.position]), 0);
    Result<std::string> r = Encode(c.text);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.status().message().find("position " + std::to_string(c.position)),
              std::string::npos)
        << r.status().message();
  }
  EXPECT_EQ(FindUnencodable(u"银行 abc \xDC80"), std::u16string_view::npos);
}

TEST(GbkCodec, ByteLengths) {
  EXPECT_EQ(ByteLength(u'\0'), 1);
  EXPECT_EQ(ByteLength(u'a'), 1);
  EXPECT_EQ(ByteLength(u'囗'), 2);
  EXPECT_EQ(ByteLength(u'，'), 2);
  EXPECT_EQ(ByteLength(u'\xDC80'), 1);
  EXPECT_TRUE(IsEscapedByte(u'\xDCFF'));
  EXPECT_FALSE(IsEscapedByte(u'\xDC7F'));
}

}  // namespace
}  // namespace glossa::gbk

/*
 * Checks how the raw bytes of a data file become text, and how an offset in text becomes a line
 * number. Each row of one table goes through a single DecodeDataText call, which must return the
 * encoding, the text and the damaged line together. The GBK rows take bytes or expected text from
 * gbk::Encode and gbk::Decode, so they rest on that codec.
 */
#include "base/text_file.h"

#include <gtest/gtest.h>

#include "base/gbk_codec.h"

namespace glossa {
namespace {

// Low byte first after the mark: 银 (U+94F6) becomes F6 94.
std::string Utf16LeWithMark(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// A data file reads as it was saved, GBK or UTF-8 alike, and a byte that is
// no text in its encoding names its line.
TEST(DataText, ReadsGbkOrUtf8AsSavedAndNamesTheLineOfADamagedByte) {
  const std::u16string script = u"; 注音\r\n[Found]\r\n银\r\n\r\n[F]银[C]yin2[HK]\r\n";
  const std::string gbk = gbk::Encode(script).value();
  const std::string utf8 =
      "; \xE6\xB3\xA8\xE9\x9F\xB3\r\n[Found]\r\n\xE9\x93\xB6\r\n\r\n"
      "[F]\xE9\x93\xB6[C]yin2[HK]\r\n";
  std::string gbk_damaged = gbk;
  gbk_damaged.insert(gbk_damaged.rfind("\r\n"), 1, '\x81');  // a lead byte before CR: line 5
  const std::string utf8_damaged_lf =
      "[Found]\n\xE9\x93\xB6\n\n\xE9\x93[F]\xE9\x93\xB6[C]yin2[HK]\n"
      "; \xE9\x93\xB6\xE8\xA1\x8C\xE4\xB8\xAD\xE6\x96\x87\n";
  // The length is given because the literal holds NUL bytes, and it is split after \x7F because
  // the E would be read as another hex digit.
  const std::string binary(
      "\x7F"
      "ELF\x02\x01\x01\0\0\xFF[Found]",
      17);
  const struct {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::u16string text;
    // Counted from 1; 0 means no damage is reported.
    std::size_t damaged_line;
  } cases[] = {
      {"GBK", gbk, TextEncoding::kGbk, script, 0},
      {"UTF-8", utf8, TextEncoding::kUtf8, script, 0},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, TextEncoding::kUtf8, script, 0},
      {"UTF-16 with its mark", Utf16LeWithMark(script), TextEncoding::kUtf16Le, script, 0},
      {"GBK with a byte of no character on line 5", gbk_damaged, TextEncoding::kGbk,
       gbk::Decode(gbk_damaged), 5},
      {"UTF-8 with LF line ends, a character cut on line 4", utf8_damaged_lf, TextEncoding::kUtf8,
       u"[Found]\n银\n\n\uFFFD\uFFFD[F]银[C]yin2[HK]\n; 银行中文\n", 4},
      {"no text at all: GBK, every byte kept", binary, TextEncoding::kGbk, gbk::Decode(binary), 0},
      {"ASCII", "[Found]\r\na\r\n\r\nb\r\n", TextEncoding::kUtf8, u"[Found]\r\na\r\n\r\nb\r\n", 0},
  };
  for (const auto& c : cases) {
    const DataText data = DecodeDataText(c.bytes);
    EXPECT_EQ(data.encoding, c.encoding) << c.name;
    EXPECT_EQ(data.text, c.text) << c.name;
    EXPECT_EQ(data.damaged_line, c.damaged_line) << c.name;
  }
}

TEST(DataText, LineAtCountsTheLineEndsTheTextUses) {
  // Offset 7 is d, with CRs at 1 and 6 before it.
  EXPECT_EQ(LineAt(u"a\r\nb\nc\rd", 7), 3u) << "CR LF and a lone CR end lines; a lone LF is data";
  EXPECT_EQ(LineAt(u"a\nb\nc", 4), 3u) << "without any CR, LF ends lines";
  EXPECT_EQ(LineAt(u"abc", 0), 1u);
}

}  // namespace
}  // namespace glossa

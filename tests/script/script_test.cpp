// The shipped replacement script data/RUBETA.DAT: the file's structure, and
// what the real pass and fill make of texts with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/gbk_codec.h"
#include "base/text_file.h"
#include "engine/data_files.h"
#include "engine/script_pass.h"
#include "engine/template_fill.h"

namespace glossa {
namespace {

const std::filesystem::path kScriptPath =
    std::filesystem::path(GLOSSA_SOURCE_DATA_DIR) / "RUBETA.DAT";

constexpr std::u16string_view kMarker = u"[Found]";
constexpr char16_t kProtect = u'\'';  // stands after the character in a word's triples

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
  return s;
}

struct Section {
  std::u16string_view find, note, replacement;
};

struct Script {
  std::string bytes;
  std::u16string text;
  std::size_t header_lines = 0;  // lines before the first section
  std::size_t stray_lines = 0;   // lines between or after sections
  std::vector<Section> sections;
};

// The shipped script, read and split into sections once for the whole run.
const Script& Shipped() {
  static const Script* script = [] {
    auto* s = new Script;
    s->bytes = ReadBytes(kScriptPath);
    s->text = gbk::Decode(s->bytes);
    LineCursor lines(s->text);
    while (!lines.AtEnd()) {
      if (Trim(lines.Next()) != kMarker) {
        ++(s->sections.empty() ? s->header_lines : s->stray_lines);
        continue;
      }
      Section section;
      for (std::u16string_view* line : {&section.find, &section.note, &section.replacement}) {
        if (lines.AtEnd()) return s;  // an incomplete last section is left out
        *line = lines.Next();
      }
      s->sections.push_back(section);
    }
    return s;
  }();
  return *script;
}

// The triples of a marked-up text as (character, pinyin), read the way the
// fill reads them; the character includes whatever stands before "[C]".
struct Triple {
  std::u16string_view head;
  std::u16string_view pinyin;
};

bool ParseTriples(std::u16string_view marked, std::vector<Triple>* out) {
  out->clear();
  std::size_t pos = 0;
  while (pos < marked.size()) {
    if (marked.substr(pos, 3) != u"[F]") return false;
    std::size_t c = marked.find(u"[C]", pos);
    std::size_t hk = c == std::u16string_view::npos ? c : marked.find(u"[HK]", c);
    if (hk == std::u16string_view::npos) return false;
    out->push_back({marked.substr(pos + 3, c - pos - 3), marked.substr(c + 3, hk - c - 3)});
    pos = hk + 4;
  }
  return true;
}

// The ASCII keys a pinyin may use: the letters of pinyin and the tone keys.
bool IsKeyPinyin(std::u16string_view pinyin) {
  static const std::u16string_view kKeys = u"abcdefghijklmnopqrstuwxyz`1234567%^&*890-[{}]=+|\\_";
  return pinyin.size() <= ShippedLayout().max_pinyin_length &&
         std::all_of(pinyin.begin(), pinyin.end(),
                     [](char16_t c) { return kKeys.find(c) != std::u16string_view::npos; });
}

bool IsHan(char16_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0xF900 && c <= 0xFAFF) || c == 0x3007;
}

// Every character that GBK encodes in two bytes, except the user-defined areas
// (private use), as the system's own codec decodes them.
std::vector<char16_t> TwoByteGbkCharacters() {
  std::vector<char16_t> out;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string text = gbk::Decode(bytes);
      if (text.size() != 1 || gbk::IsEscapedByte(text[0])) continue;
      if (text[0] >= 0xE000 && text[0] <= 0xF8FF) continue;
      out.push_back(text[0]);
    }
  }
  return out;
}

// Characters for which no source gives a Mandarin reading: Japanese-made
// characters and obsolete unit characters. They get a triple with an empty
// pinyin.
constexpr std::u16string_view kNoReading =
    u"兙兡嗧桛烪瓧瓰瓱瓼甅\uFA0E\uFA0F\uFA11\uFA13\uFA14\uFA1F\uFA21\uFA23\uFA24\uFA27\uFA28\uFA29";

// --- the file ------------------------------------------------------------------

TEST(ShippedScriptFile, IsGbkWithCrLfLineEnds) {
  const Script& s = Shipped();
  ASSERT_FALSE(s.bytes.empty()) << kScriptPath;
  EXPECT_TRUE(std::none_of(s.text.begin(), s.text.end(), gbk::IsEscapedByte))
      << "bytes that start no GBK character";
  std::size_t pairs = 0;
  for (std::size_t at = s.bytes.find("\r\n"); at != std::string::npos;
       at = s.bytes.find("\r\n", at + 2)) {
    ++pairs;
  }
  EXPECT_EQ(std::count(s.bytes.begin(), s.bytes.end(), '\r'), pairs) << "a lone CR";
  EXPECT_EQ(std::count(s.bytes.begin(), s.bytes.end(), '\n'), pairs) << "a lone LF";
  EXPECT_TRUE(s.bytes.ends_with("\r\n"));
}

TEST(ShippedScriptFile, SectionsAreCompleteAndNothingElseLooksLikeOne) {
  const Script& s = Shipped();
  ASSERT_GT(s.sections.size(), 20000u);
  EXPECT_EQ(s.stray_lines, 0u) << "a line outside the sections after the header";
  EXPECT_GT(s.header_lines, 0u) << "the sources and licences";
  for (const Section& section : s.sections) {
    ASSERT_FALSE(section.find.empty()) << "a section that does nothing";
    ASSERT_NE(Trim(section.find), kMarker);
    ASSERT_NE(Trim(section.replacement), kMarker);
  }
  // The pass reads the same sections.
  ScriptPassResult run = RunScriptPassOnText(s.text, u"", nullptr);
  EXPECT_EQ(run.sections, s.sections.size());
  EXPECT_FALSE(run.incomplete_section);
}

// Every two-byte GBK character has exactly one single-character section that
// turns it into its triple; Han characters carry a reading.
TEST(ShippedScriptFile, EveryTwoByteGbkCharacterBecomesOneTriple) {
  const Script& s = Shipped();
  std::unordered_map<char16_t, std::vector<const Section*>> by_char;
  for (const Section& section : s.sections) {
    if (section.find.size() == 1 && section.find[0] >= 0x80) {
      by_char[section.find[0]].push_back(&section);
    }
  }
  std::size_t han = 0;
  for (char16_t c : TwoByteGbkCharacters()) {
    const auto it = by_char.find(c);
    ASSERT_TRUE(it != by_char.end() && it->second.size() == 1)
        << "U+" << std::hex << static_cast<int>(c) << " needs exactly one section";
    std::vector<Triple> triples;
    ASSERT_TRUE(ParseTriples(it->second[0]->replacement, &triples));
    ASSERT_EQ(triples.size(), 1u);
    EXPECT_EQ(triples[0].head, std::u16string_view(&c, 1));
    EXPECT_TRUE(IsKeyPinyin(triples[0].pinyin));
    if (IsHan(c)) {
      ++han;
      const bool unread = kNoReading.find(c) != std::u16string_view::npos;
      EXPECT_EQ(triples[0].pinyin.empty(), unread) << "U+" << std::hex << static_cast<int>(c);
    } else {
      EXPECT_TRUE(triples[0].pinyin.empty()) << "a sign carries no pinyin";
    }
  }
  EXPECT_GT(han, 20900u);
}

// The order the sequential pass needs: ASCII becomes full width before any
// section writes a marker or a pinyin; no single-character find text occurs in
// a triple written before it; a word's find text is its characters' default
// triples and what a word writes carries the mark no find text holds; longer
// words come first.
TEST(ShippedScriptFile, SectionsAreOrderedSoThatNoneUndoesAnEarlierOne) {
  const Script& s = Shipped();
  // Characters inside triples written so far; only single-character finds are
  // tested against it, and none may follow the first word.
  std::vector<char> written(0x10000, 0);
  std::vector<std::u16string_view> defaults(0x10000);
  std::vector<Triple> triples, found;
  bool triples_started = false;
  std::size_t last_word_length = SIZE_MAX;
  std::size_t words = 0;
  for (const Section& section : s.sections) {
    if (triples_started) {
      ASSERT_EQ(section.find.find(kProtect), std::u16string::npos) << "a find holds the word mark";
    }
    const bool single = section.find.size() == 1;
    if (single && section.find[0] < 0x80) {
      ASSERT_FALSE(triples_started) << "an ASCII section after the first triple";
      ASSERT_EQ(section.replacement.size(), 1u);
      EXPECT_GE(section.replacement[0], 0x80) << "ASCII becomes a two-byte character";
      continue;
    }
    ASSERT_TRUE(ParseTriples(section.replacement, &triples));
    if (single) {
      ASSERT_EQ(words, 0u) << "a character section after the words";
      ASSERT_FALSE(written[section.find[0]]) << "the section would rewrite a triple";
      defaults[section.find[0]] = triples[0].pinyin;
    } else {
      ++words;
      ASSERT_TRUE(ParseTriples(section.find, &found));
      ASSERT_EQ(found.size(), triples.size());
      ASSERT_LE(found.size(), last_word_length) << "a longer word after a shorter one";
      last_word_length = found.size();
      for (std::size_t i = 0; i < found.size(); ++i) {
        ASSERT_EQ(found[i].head.size(), 1u);
        EXPECT_EQ(found[i].pinyin, defaults[found[i].head[0]]) << "not the default triple";
        ASSERT_EQ(triples[i].head.size(), 2u);
        EXPECT_EQ(triples[i].head[0], found[i].head[0]);
        EXPECT_EQ(triples[i].head[1], kProtect);
        EXPECT_TRUE(IsKeyPinyin(triples[i].pinyin));
      }
    }
    triples_started = true;
    if (words == 0) {
      for (char16_t c : section.replacement) written[c] = 1;
    }
  }
  EXPECT_GT(words, 10000u);
}

// --- the script at work ----------------------------------------------------------

struct Cell {
  char16_t character;
  std::string pinyin;  // the key form, as the template receives it
};

// A template text of `n` cells, each a character placeholder followed by a
// pinyin placeholder.
std::u16string CellTemplate(std::size_t n) {
  const PlaceholderText placeholder = PlaceholdersOf(ShippedLayout());
  std::u16string t;
  for (std::size_t i = 0; i < n; ++i) {
    t += placeholder.character;
    t += placeholder.pinyin;
  }
  return t;
}

// Runs `text` through the real pass with the shipped script and the real fill,
// and reads back the cells the fill wrote.
std::vector<Cell> Annotate(std::u16string_view text) {
  const ScriptPassResult pass = RunScriptPassOnText(Shipped().text, std::u16string(text), nullptr);
  const std::size_t n = text.size() + 1;  // one more cell than characters: shows a surplus
  const FillResult fill = FillTemplate(pass.work_text, CellTemplate(n), ShippedLayout(), nullptr);
  std::vector<Cell> cells;
  for (std::size_t i = 0; i < n; ++i) {
    const std::u16string_view cell = std::u16string_view(fill.image_text).substr(i * 9, 9);
    if (cell[0] == 0) break;
    Cell c{cell[0], {}};
    for (std::size_t k = 0; k < cell[1]; ++k) c.pinyin += static_cast<char>(cell[3 + k]);
    cells.push_back(c);
  }
  return cells;
}

// Ordinary pinyin with tone marks to the keys of the cpinyin fonts.
std::string ToKeys(std::u16string_view pinyin) {
  static const std::u16string_view kMarked = u"āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü";
  static const std::string_view kKeys = "`1234567%^&*890-[{}]=+|\\_";
  std::string out;
  for (char16_t c : pinyin) {
    const std::size_t k = kMarked.find(c);
    out += k == std::u16string_view::npos ? static_cast<char>(c) : kKeys[k];
  }
  return out;
}

std::vector<std::string> Split(std::u16string_view spaced) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos <= spaced.size()) {
    std::size_t end = std::min(spaced.find(u' ', pos), spaced.size());
    out.push_back(ToKeys(spaced.substr(pos, end - pos)));
    pos = end + 1;
  }
  return out;
}

std::string Utf8(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

struct Reading {
  std::u16string_view text;
  std::u16string_view pinyin;  // one syllable per character, with tone marks
};

// Polyphonic characters in context, readings checked by hand against the
// standard dictionaries.
constexpr Reading kReadings[] = {
    {u"他在银行工作", u"tā zài yín háng gōng zuò"},
    {u"我们一起行走", u"wǒ men yī qǐ xíng zǒu"},
    {u"银行行长", u"yín háng háng zhǎng"},
    {u"行行出状元", u"háng háng chū zhuàng yuán"},
    {u"自行车", u"zì xíng chē"},
    {u"孩子长大了", u"hái zi zhǎng dà le"},
    {u"长度", u"cháng dù"},
    {u"长江很长", u"cháng jiāng hěn cháng"},
    {u"这很重要", u"zhè hěn zhòng yào"},
    {u"重新开始", u"chóng xīn kāi shǐ"},
    {u"音乐", u"yīn yuè"},
    {u"快乐", u"kuài lè"},
    {u"还是你好", u"hái shi nǐ hǎo"},
    {u"还钱", u"huán qián"},
    {u"睡觉", u"shuì jiào"},
    {u"觉得", u"jué de"},
    {u"得到", u"dé dào"},
    {u"跑得快", u"pǎo de kuài"},
    {u"学校", u"xué xiào"},
    {u"会计", u"kuài jì"},
    {u"了解", u"liǎo jiě"},
    {u"爱好", u"ài hào"},
    {u"调查", u"diào chá"},
    {u"调皮", u"tiáo pí"},
    {u"为了", u"wèi le"},
    {u"成为", u"chéng wéi"},
    {u"地方", u"dì fang"},
    {u"慢慢地", u"màn màn de"},
    {u"下面的", u"xià miàn de"},
    // Particles: a rare word ending in one must not take it over.
    {u"安装中的软件", u"ān zhuāng zhōng de ruǎn jiàn"},
    {u"一语中的", u"yī yǔ zhòng dì"},
    {u"项目的目的", u"xiàng mù de mù dì"},
    {u"穿着衣服", u"chuān zhe yī fu"},
    {u"遇到了他", u"yù dào le tā"},
    {u"耐心地说", u"nài xīn de shuō"},
    {u"数学", u"shù xué"},
    {u"重庆", u"chóng qìng"},
    {u"女儿", u"nǚ ér"},
    {u"绿色", u"lǜ sè"},
    {u"略", u"lüè"},
    {u"床前明月光", u"chuáng qián míng yuè guāng"},
};

TEST(ShippedScriptReadings, PolyphonicCharactersInContext) {
  // One run for the whole table; a line break between cases keeps them apart
  // (no section matches across it) and never reaches a cell.
  std::u16string text;
  for (const Reading& r : kReadings) text += std::u16string(r.text) + u"\r\n";
  const std::vector<Cell> cells = Annotate(text);
  std::size_t at = 0;
  for (const Reading& r : kReadings) {
    const std::vector<std::string> want = Split(r.pinyin);
    ASSERT_EQ(want.size(), r.text.size()) << Utf8(r.text);
    ASSERT_LE(at + r.text.size(), cells.size());
    std::string got, expected;
    for (std::size_t i = 0; i < r.text.size(); ++i, ++at) {
      ASSERT_EQ(cells[at].character, r.text[i]) << Utf8(r.text);
      got += cells[at].pinyin + " ";
      expected += want[i] + " ";
    }
    EXPECT_EQ(got, expected) << Utf8(r.text);
  }
  EXPECT_EQ(at, cells.size());
}

TEST(ShippedScriptReadings, AsciiAndPunctuationReachCellsWithEmptyPinyin) {
  struct Case {
    std::u16string_view text;
    std::u16string_view cells;   // the characters of the cells, in order
    std::u16string_view pinyin;  // "-" for an empty pinyin
  } const cases[] = {
      {u"你好，世界！", u"你好，世界！", u"nǐ hǎo - shì jiè -"},
      {u"“春晓”（孟浩然）《唐诗》——静夜思……", u"“春晓”（孟浩然）《唐诗》——静夜思……",
       u"- chūn xiǎo - - mèng hào rán - - táng shī - - - jìng yè sī - -"},
      {u"、；：？·‘’～", u"、；：？·‘’～", u"- - - - - - - -"},
      // ASCII turns full width first, so that markers typed by the user stay
      // text and nothing written later is touched.
      {u"Li 3.5 [F]x[C]y[HK]", u"Ｌｉ\u3000３．５\u3000［Ｆ］ｘ［Ｃ］ｙ［ＨＫ］",
       u"- - - - - - - - - - - - - - - - - - -"},
      {u"A~\\|'\"", u"Ａ～＼｜＇＂", u"- - - - - -"},
      // Line breaks and tabs have no cell.
      {u"春\r\n晓\t眠", u"春晓眠", u"chūn xiǎo mián"},
  };
  // One run for all cases, a line break between them.
  std::u16string text;
  for (const Case& c : cases) text += std::u16string(c.text) + u"\r\n";
  const std::vector<Cell> cells = Annotate(text);
  std::size_t at = 0;
  for (const Case& c : cases) {
    std::u16string chars;
    std::string got, want;
    for (std::size_t i = 0; i < c.cells.size() && at < cells.size(); ++i, ++at) {
      chars += cells[at].character;
      got += (cells[at].pinyin.empty() ? "-" : cells[at].pinyin) + " ";
    }
    for (const std::string& p : Split(c.pinyin)) want += p + " ";
    EXPECT_EQ(Utf8(chars), Utf8(c.cells)) << Utf8(c.text);
    EXPECT_EQ(got, want) << Utf8(c.text);
  }
  EXPECT_EQ(at, cells.size());
}

// The file as the program reads it, through the pass's own reader.
TEST(ShippedScriptReadings, PassReadsTheFileItself) {
  Result<glossa::Script> script = LoadScript(kScriptPath);
  ASSERT_TRUE(script.ok()) << script.status().message();
  const ScriptPassResult run = RunScriptPass(script.value(), u"中文", nullptr);
  EXPECT_EQ(run.work_text, u"[F]中'[C]zh8ng[HK][F]文'[C]w5n[HK]");
  EXPECT_EQ(run.sections, Shipped().sections.size());
}

}  // namespace
}  // namespace glossa

// The shipped replacement scripts: data/RUBETA.DAT (tones as read),
// data/RUBETA-CITATION.DAT (一 and 不 in their citation tones) and
// data/RUBETA-CLASSICAL.DAT (classical poetry): the files' structure, and what
// the real pass and fill make of texts with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

constexpr const char* kDefaultScript = "RUBETA.DAT";
constexpr const char* kCitationScript = "RUBETA-CITATION.DAT";
constexpr const char* kClassicalScript = "RUBETA-CLASSICAL.DAT";

std::filesystem::path ScriptPath(const std::string& name) {
  return std::filesystem::path(GLOSSA_SOURCE_DATA_DIR) / name;
}

constexpr std::u16string_view kMarker = u"[Found]";
constexpr char16_t kProtect = u'\'';  // stands after the character in a word's triples

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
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

// A shipped script, read and split into sections once for the whole run.
const Script& Shipped(const std::string& name = kDefaultScript) {
  // Never destroyed, so that the scripts stay reachable until the end.
  static auto* loaded = new std::map<std::string, const Script*>;
  const Script*& slot = (*loaded)[name];
  if (slot != nullptr) return *slot;
  auto* s = new Script;
  slot = s;
  s->bytes = ReadBytes(ScriptPath(name));
  s->text = gbk::Decode(s->bytes);
  LineCursor lines(s->text);
  while (!lines.AtEnd()) {
    if (Trim(lines.Next()) != kMarker) {
      ++(s->sections.empty() ? s->header_lines : s->stray_lines);
      continue;
    }
    Section section;
    for (std::u16string_view* line : {&section.find, &section.note, &section.replacement}) {
      if (lines.AtEnd()) return *s;  // an incomplete last section is left out
      *line = lines.Next();
    }
    s->sections.push_back(section);
  }
  return *s;
}

// The triples of a marked-up text as (character, pinyin), read the way the
// fill reads them; the character includes whatever stands before "[C]". A
// tone tag may stand before a triple (see ToneTag).
struct Triple {
  std::u16string_view head;
  std::u16string_view pinyin;
  char16_t tag = 0;  // the tag before the triple, 0 for none
};

constexpr char16_t kTagFourth = u'Q';  // a fourth-tone syllable follows
constexpr char16_t kTagOther = u'P';   // a first-, second- or third-tone syllable follows

bool ParseTriples(std::u16string_view marked, std::vector<Triple>* out) {
  out->clear();
  std::size_t pos = 0;
  while (pos < marked.size()) {
    char16_t tag = 0;
    if (marked[pos] == kTagFourth || marked[pos] == kTagOther) tag = marked[pos++];
    if (marked.substr(pos, 3) != u"[F]") return false;
    std::size_t c = marked.find(u"[C]", pos);
    std::size_t hk = c == std::u16string_view::npos ? c : marked.find(u"[HK]", c);
    if (hk == std::u16string_view::npos) return false;
    out->push_back({marked.substr(pos + 3, c - pos - 3), marked.substr(c + 3, hk - c - 3), tag});
    pos = hk + 4;
  }
  return true;
}

std::u16string Render(const Triple& t) {
  std::u16string out;
  if (t.tag) out += t.tag;
  return out + u"[F]" + std::u16string(t.head) + u"[C]" + std::u16string(t.pinyin) + u"[HK]";
}

// Whether a section that follows the words reads one character by its
// neighbours: it rewrites exactly one triple, a default one, as protected,
// and keeps the others, at least one of which is no 一 or 不 a word left open.
bool IsContextSection(const std::vector<Triple>& found, const std::vector<Triple>& replaced) {
  std::size_t changed = 0, kept_other = 0;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (Render(found[i]) != Render(replaced[i])) {
      ++changed;
      if (found[i].head.size() != 1 || replaced[i].head.size() != 2 ||
          replaced[i].head[0] != found[i].head[0])
        return false;
    } else if (found[i].head != u"一" && found[i].head != u"不") {
      ++kept_other;
    }
  }
  return changed == 1 && kept_other > 0;
}

// The tag a triple with this pinyin must carry in a script with tone tags.
char16_t ToneTag(std::u16string_view pinyin) {
  static const std::u16string_view kFourth = u"37*-]\\";
  static const std::u16string_view kOther = u"`12456%^&890[{}=+|";
  for (char16_t c : pinyin) {
    if (kFourth.find(c) != std::u16string_view::npos) return kTagFourth;
    if (kOther.find(c) != std::u16string_view::npos) return kTagOther;
  }
  return 0;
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

// --- the files -------------------------------------------------------------------

class ShippedScriptFile : public testing::TestWithParam<const char*> {
 protected:
  const Script& script() const { return Shipped(GetParam()); }
  // Only the default and the classical script write the tone changes of 一 and
  // 不, through tone tags.
  bool tagged() const { return std::string_view(GetParam()) != kCitationScript; }
};

INSTANTIATE_TEST_SUITE_P(AllShipped, ShippedScriptFile,
                         testing::Values(kDefaultScript, kCitationScript, kClassicalScript),
                         [](const testing::TestParamInfo<const char*>& param_info) {
                           const std::string_view name = param_info.param;
                           return std::string(name == kDefaultScript    ? "Default"
                                              : name == kCitationScript ? "Citation"
                                                                        : "Classical");
                         });

TEST_P(ShippedScriptFile, IsGbkWithCrLfLineEnds) {
  const Script& s = script();
  ASSERT_FALSE(s.bytes.empty()) << ScriptPath(GetParam());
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

TEST_P(ShippedScriptFile, SectionsAreCompleteAndNothingElseLooksLikeOne) {
  const Script& s = script();
  ASSERT_GT(s.sections.size(), 20000u);
  EXPECT_EQ(s.stray_lines, 0u) << "a line outside the sections after the header";
  EXPECT_GT(s.header_lines, 0u) << "the sources and licences";
  for (const Section& section : s.sections) {
    ASSERT_NE(Trim(section.find), kMarker);
    ASSERT_NE(Trim(section.replacement), kMarker);
    ASSERT_FALSE(section.find.empty()) << "a section that does nothing";
  }
  // The pass reads the same sections.
  ScriptPassResult run = RunScriptPassOnText(s.text, u"", nullptr);
  EXPECT_EQ(run.sections, s.sections.size());
  EXPECT_FALSE(run.incomplete_section);
}

// Every two-byte GBK character has exactly one single-character section that
// turns it into its triple; Han characters carry a reading, and in a script
// with tone tags the tag its tone asks for.
TEST_P(ShippedScriptFile, EveryTwoByteGbkCharacterBecomesOneTriple) {
  const Script& s = script();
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
    EXPECT_EQ(triples[0].tag, tagged() ? ToneTag(triples[0].pinyin) : 0)
        << "U+" << std::hex << static_cast<int>(c);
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

// The order the sequential pass needs. ASCII becomes full width before any
// section writes a marker or a pinyin; no single-character find text occurs in
// a triple written before it. Then come sections whose find text is default
// triples (each character's own section's replacement): first the guards that
// keep 一 or 为 from the words, then the words, the longest first. What they
// write carries the mark that no find text holds, on every character but a
// last 一 or 不 left for the tone changes; the tags agree with the tones. Last,
// in a script with tone tags: the tone changes of a default 一 or 不 before a
// tag, then the sections that delete the tags.
TEST_P(ShippedScriptFile, SectionsAreOrderedSoThatNoneUndoesAnEarlierOne) {
  const Script& s = script();
  enum class Stage {
    kAscii,
    kCharacters,
    kWords,
    kContext,
    kToneChanges,
    kTagsDeleted
  } stage = Stage::kAscii;
  // Characters inside triples written so far; only single-character finds are
  // tested against it.
  std::vector<char> written(0x10000, 0);
  std::vector<std::u16string> defaults(0x10000);  // each character's own replacement
  std::vector<Triple> triples, found;
  std::size_t last_word_length = SIZE_MAX;
  std::size_t words = 0, guards = 0, contexts = 0, tone_changes = 0, tags_deleted = 0;
  for (const Section& section : s.sections) {
    const bool single = section.find.size() == 1;
    if (single && section.find[0] < 0x80) {
      if (tagged() && stage != Stage::kAscii &&
          (section.find[0] == kTagFourth || section.find[0] == kTagOther)) {
        ASSERT_GE(stage, Stage::kWords);
        stage = Stage::kTagsDeleted;
        EXPECT_TRUE(section.replacement.empty());
        ++tags_deleted;
        continue;
      }
      ASSERT_EQ(stage, Stage::kAscii) << "an ASCII section after the first triple";
      ASSERT_EQ(section.replacement.size(), 1u);
      EXPECT_GE(section.replacement[0], 0x80) << "ASCII becomes a two-byte character";
      continue;
    }
    ASSERT_NE(stage, Stage::kTagsDeleted) << "a section after the tags are deleted";
    // A tone change ends with the tag of the next syllable, after its triple.
    const char16_t last = section.find.back();
    const bool tone_change = tagged() && (last == kTagFourth || last == kTagOther);
    const std::u16string_view replacement =
        tone_change ? section.replacement.substr(0, section.replacement.size() - 1)
                    : section.replacement;
    ASSERT_TRUE(ParseTriples(replacement, &triples)) << Utf8(section.replacement);
    // The tag before a changed 一 or 不 stays the one of its own tone, outside
    // the section.
    for (const Triple& t : triples) {
      if (tone_change) continue;
      EXPECT_EQ(t.tag, tagged() ? ToneTag(t.pinyin) : 0) << Utf8(section.replacement);
    }
    if (single) {
      ASSERT_LE(stage, Stage::kCharacters) << "a character section after the words";
      stage = Stage::kCharacters;
      ASSERT_FALSE(written[section.find[0]]) << "the section would rewrite a triple";
      defaults[section.find[0]] = std::u16string(section.replacement);
      for (char16_t c : section.replacement) written[c] = 1;
      continue;
    }
    // A tone change: a default 一 or 不 and the tag after it.
    if (tone_change) {
      ASSERT_GE(stage, Stage::kWords);
      stage = Stage::kToneChanges;
      ASSERT_EQ(triples.size(), 1u);
      ASSERT_EQ(section.replacement.back(), last);
      const std::u16string_view head = triples[0].head;
      ASSERT_TRUE(head == u"一'" || head == u"不'") << Utf8(head);
      EXPECT_EQ(std::u16string(section.find.substr(0, section.find.size() - 1)),
                defaults[head[0]].substr(1) /* without its own tag */);
      ++tone_changes;
      continue;
    }
    ASSERT_TRUE(ParseTriples(section.find, &found));
    ASSERT_EQ(found.size(), triples.size());
    ASSERT_GE(found.size(), 2u);
    // A context section, after the words: it writes one default triple anew,
    // as a word would, by the triples beside it, which it leaves as they are
    // (a word's or a default one).
    if (stage >= Stage::kWords && words > guards && IsContextSection(found, triples)) {
      stage = Stage::kContext;
      for (std::size_t i = 0; i < found.size(); ++i) {
        const bool protected_triple = found[i].head.size() == 2;
        if (!protected_triple) {
          EXPECT_EQ(Render(found[i]), defaults[found[i].head[0]]) << Utf8(section.find);
        }
      }
      ++contexts;
      continue;
    }
    ASSERT_LE(stage, Stage::kWords) << "a word after the context sections: " << Utf8(section.find);
    stage = Stage::kWords;
    ASSERT_EQ(section.find.find(kProtect), std::u16string::npos) << "a find holds the word mark";
    // The guards come first; each writes a 一 or 为 of its own.
    const bool guard =
        words == guards &&
        (std::any_of(found.begin(), found.end(), [](const Triple& t) { return t.head == u"一"; }) ||
         found[0].head == u"为");
    std::u16string defaults_of_find;
    for (std::size_t i = 0; i < found.size(); ++i) {
      ASSERT_EQ(found[i].head.size(), 1u);
      defaults_of_find += defaults[found[i].head[0]];
      EXPECT_EQ(triples[i].head[0], found[i].head[0]);
      EXPECT_TRUE(IsKeyPinyin(triples[i].pinyin));
      if (triples[i].head.size() == 2) {
        EXPECT_EQ(triples[i].head[1], kProtect);
        continue;
      }
      // Left as it was: by a guard, a sign, or a word's last 一 or 不 that
      // the tone changes still decide.
      ASSERT_EQ(triples[i].head.size(), 1u);
      EXPECT_EQ(triples[i].pinyin, found[i].pinyin);
      const bool open_end =
          tagged() && i + 1 == found.size() && (found[i].head == u"一" || found[i].head == u"不");
      EXPECT_TRUE(guard || open_end || !IsHan(found[i].head[0])) << Utf8(section.find);
    }
    EXPECT_EQ(std::u16string(section.find), defaults_of_find) << "not the default triples";
    if (guard) {
      ++guards;
    } else {
      ASSERT_LE(found.size(), last_word_length) << "a longer word after a shorter one";
      last_word_length = found.size();
    }
    ++words;
  }
  EXPECT_GT(words, 10000u);
  if (tagged()) {
    EXPECT_GT(guards, 10u);
    EXPECT_GT(contexts, 10u);
    EXPECT_EQ(tone_changes, 3u);
    EXPECT_EQ(tags_deleted, 2u);
  } else {
    EXPECT_EQ(tone_changes + tags_deleted, 0u);
  }
}

// --- the script at work ----------------------------------------------------------

struct Cell {
  char16_t character;
  std::string pinyin;  // the key form, as the template receives it
};

// A template of `n` cells, each a character placeholder followed by a pinyin
// placeholder, and a layout that fills all of it.
std::string CellTemplate(std::size_t n) {
  std::string t;
  for (std::size_t i = 0; i < n; ++i) {
    t += ShippedLayout().character_placeholder;
    t += ShippedLayout().pinyin_placeholder;
  }
  return t;
}

// Runs `text` through the real pass with a shipped script and the real fill,
// and reads back the cells the fill wrote.
std::vector<Cell> Annotate(std::u16string_view text, const char* script = kDefaultScript) {
  const ScriptPassResult pass =
      RunScriptPassOnText(Shipped(script).text, std::u16string(text), nullptr);
  const std::size_t n = text.size() + 1;  // one more cell than characters: shows a surplus
  const std::string cells = CellTemplate(n);
  TemplateLayout layout = ShippedLayout();
  layout.filled_ranges = {{0, cells.size()}};
  const FillResult fill =
      FillTemplate(pass.work_text, cells, layout, FindPlaceholders(cells, layout), nullptr);
  std::vector<Cell> out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view cell = std::string_view(fill.document).substr(i * 10, 10);
    if (cell[0] == 0) break;
    Cell c{gbk::Decode(cell.substr(0, 2))[0], {}};
    c.pinyin = cell.substr(4, static_cast<std::size_t>(cell[2]));
    out.push_back(c);
  }
  return out;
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

struct Reading {
  std::u16string_view text;
  std::u16string_view pinyin;  // one syllable per character, with tone marks
};

// Polyphonic characters in context, readings checked by hand against the
// standard dictionaries; 一 and 不 with the tone changes the default script
// writes, neutral tones by the generator's policy (tools/script/README.md).
constexpr Reading kReadings[] = {
    {u"他在银行工作", u"tā zài yín háng gōng zuò"},
    {u"我们一起行走", u"wǒ men yì qǐ xíng zǒu"},
    {u"银行行长", u"yín háng háng zhǎng"},
    {u"行行出状元", u"háng háng chū zhuàng yuan"},
    {u"自行车", u"zì xíng chē"},
    {u"孩子长大了", u"hái zi zhǎng dà le"},
    {u"他长得很高", u"tā zhǎng de hěn gāo"},
    {u"长度", u"cháng dù"},
    {u"长江很长", u"cháng jiāng hěn cháng"},
    {u"这很重要", u"zhè hěn zhòng yào"},
    {u"重新开始", u"chóng xīn kāi shǐ"},
    {u"音乐", u"yīn yuè"},
    {u"快乐", u"kuài lè"},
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
    {u"增长目标为5%", u"zēng zhǎng mù biāo wéi - -"},
    {u"增长目标为百分之十五", u"zēng zhǎng mù biāo wéi bǎi fēn zhī shí wǔ"},
    {u"慢慢地", u"màn màn de"},
    {u"下面的", u"xià miàn de"},
    // Neutral tones where the sources agree, and for suffixes and particles;
    // full tones where the standard writes them.
    {u"设置但是就是", u"shè zhì dàn shì jiù shì"},
    {u"朋友的衣服", u"péng you de yī fu"},
    {u"桌子上的石头", u"zhuō zi shàng de shí tou"},
    {u"我们看看", u"wǒ men kàn kan"},
    // Particles: a rare word ending in one must not take it over.
    {u"安装中的软件", u"ān zhuāng zhōng de ruǎn jiàn"},
    {u"一语中的", u"yì yǔ zhòng dì"},
    {u"项目的目的", u"xiàng mù de mù dì"},
    {u"穿着衣服", u"chuān zhe yī fu"},
    {u"遇到了他", u"yù dào le tā"},
    {u"耐心地说", u"nài xīn de shuō"},
    {u"数学", u"shù xué"},
    {u"重庆", u"chóng qìng"},
    {u"女儿", u"nǚ ér"},
    {u"绿色", u"lǜ sè"},
    {u"略", u"lüè"},
    // 一 and 不 as read, in words and before any word; 一 as yī where it
    // counts, orders or ends a word.
    {u"不是不去不要", u"bú shì bú qù bú yào"},
    {u"不好不行", u"bù hǎo bù xíng"},
    {u"一个一样一定", u"yí gè yí yàng yí dìng"},
    {u"一天一年一起", u"yì tiān yì nián yì qǐ"},
    {u"统一第一", u"tǒng yī dì yī"},
    {u"一月一二三十一", u"yī yuè yī èr sān shí yī"},
    {u"第一次每一个", u"dì yī cì měi yí gè"},
    {u"一九五八年", u"yī jiǔ wǔ bā nián"},
    {u"他从来不是", u"tā cóng lái bú shì"},
    {u"一行字", u"yì háng zì"},
    // Poems the default script reads as school books do.
    {u"床前明月光", u"chuáng qián míng yuè guāng"},
    {u"疑是地上霜", u"yí shì dì shàng shuāng"},
    {u"花落知多少", u"huā luò zhī duō shǎo"},
    {u"枫桥夜泊", u"fēng qiáo yè bó"},
    // Current defaults and the standard's readings.
    {u"一幢楼", u"yí zhuàng lóu"},
    {u"卷四", u"juàn sì"},
    {u"狼藉和慰藉", u"láng jí hé wèi jiè"},
    {u"乙炔", u"yǐ quē"},
    {u"粘", u"nián"},
    {u"下载框", u"xià zài kuàng"},
    {u"湖泊", u"hú pō"},
    // Surnames: compound ones, 姓X, X before a title.
    {u"欧阳修和尉迟恭", u"ōu yáng xiū hé yù chí gōng"},
    {u"姓单的肖老师", u"xìng shàn de xiāo lǎo shī"},
    {u"肖像", u"xiào xiàng"},
    {u"翟先生和覃女士", u"zhái xiān sheng hé qín nǚ shì"},
    {u"隗", u"wěi"},
    {u"曾老师曾经说过", u"zēng lǎo shī céng jīng shuō guo"},
    // before 总 and 家, after 名叫 and 我叫; not where the character is the
    // adverb or the pronoun (曾总是, 那家).
    {u"单总说曾家的人都来了", u"shàn zǒng shuō zēng jiā de rén dōu lái le"},
    {u"一个名叫单雄信的人", u"yí gè míng jiào shàn xióng xìn de rén"},
    {u"我叫曾华", u"wǒ jiào zēng huá"},
    // after 他叫 and 她叫 too; a word that starts with the surname's character
    // keeps its reading after every introducer.
    {u"她叫朴美丽，他叫单田", u"tā jiào piáo měi lì - tā jiào shàn tián"},
    {u"我叫单位的人来，她叫曾经的同学",
     u"wǒ jiào dān wèi de rén lái - tā jiào céng jīng de tóng xué"},
    // 解 and 查 before a title, but not where a word ends in them.
    {u"解老师和查先生", u"xiè lǎo shī hé zhā xiān sheng"},
    {u"我了解老师，检查先生的伤口", u"wǒ liǎo jiě lǎo shī - jiǎn chá xiān sheng de shāng kǒu"},
    {u"曾总是这样，那家饭馆", u"céng zǒng shì zhè yàng - nà jiā fàn guǎn"},
    // Divisions of China as their names read, and their names without the
    // suffix, but for common words (六合 "the universe") and names with 都.
    {u"山西洪洞县，洪洞的大槐树", u"shān xī hóng tóng xiàn - hóng tóng de dà huái shù"},
    {u"南京六合区，六合之内", u"nán jīng lù hé qū - liù hé zhī nèi"},
    {u"曲沃和阳曲", u"qǔ wò hé yáng qǔ"},
    {u"上海闵行，花都开了", u"shàng hǎi mǐn háng - huā dōu kāi le"},
    // Historical places and people in their old readings.
    {u"会稽阿房伯夷乐毅", u"kuài jī ē páng bó yí yuè yì"},
    // Known neutral-tone words; 知道 keeps the tone the dictionary gives it.
    {u"东西的地方", u"dōng xi de dì fang"},
    {u"学生的故事", u"xué sheng de gù shi"},
    {u"多少钱", u"duō shao qián"},
    {u"我不知道", u"wǒ bù zhī dào"},
    {u"去过", u"qù guo"},
    // Phrase patterns: reduplication, A不A, potential complements, AABB.
    {u"问问想一想", u"wèn wen xiǎng yi xiǎng"},
    {u"好不好喜不喜欢", u"hǎo bu hǎo xǐ bu xǐ huan"},
    {u"记不住听不清楚", u"jì bu zhù tīng bu qīng chu"},
    {u"受不了睡不着", u"shòu bu liǎo shuì bu zháo"},
    {u"干干净净", u"gān gān jìng jìng"},
    {u"你受得了吗，睡得着，走不了啦", u"nǐ shòu de liǎo ma - shuì de zháo - zǒu bu liǎo la"},
    {u"我们一行五人，一行字", u"wǒ men yì xíng wǔ rén - yì háng zì"},
    {u"迎着朝阳，朝阳区", u"yíng zhe zhāo yáng - cháo yáng qū"},
    {u"认真地上课", u"rèn zhēn de shàng kè"},
    // Measure words and the characters read by their neighbours.
    {u"每个人都会", u"měi gè rén dōu huì"},
    {u"一个接一个", u"yí gè jiē yí gè"},
    {u"这种花种在院子里", u"zhè zhǒng huā zhòng zài yuàn zi lǐ"},
    {u"一只小狗", u"yì zhī xiǎo gǒu"},
    {u"我得走了", u"wǒ děi zǒu le"},
    {u"他得了第一", u"tā dé le dì yī"},
    {u"我们为你骄傲", u"wǒ men wèi nǐ jiāo ào"},
    {u"被选为班长", u"bèi xuǎn wéi bān zhǎng"},
    {u"他为人正直", u"tā wéi rén zhèng zhí"},
    {u"老师教我们", u"lǎo shī jiāo wǒ men"},
    {u"谁来了", u"shéi lái le"},
    // 还 huán before a 了 that no word wrote; 得 děi after 还 and at the head
    // of a clause before what must be done; 同行 xíng "go together".
    {u"父亲还了亏空", u"fù qīn huán le kuī kōng"},
    {u"他还了解这还了得", u"tā hái liǎo jiě zhè hái liǎo dé"},
    {u"我还得去", u"wǒ hái děi qù"},
    {u"太多了，得向脚夫行些小费", u"tài duō le - děi xiàng jiǎo fū xíng xiē xiǎo fèi"},
    {u"我们便同行", u"wǒ men biàn tóng xíng"},
    {u"结伴同行的同行", u"jié bàn tóng xíng de tóng háng"},
    // Context patterns: a character no word wrote, by the characters beside it;
    // 为 wéi after an adverb, even before 每.
    {u"上海等地，立足之地，在地里", u"shàng hǎi děng dì - lì zú zhī dì - zài dì lǐ"},
    {u"十三只羊，那只猫", u"shí sān zhī yáng - nà zhī māo"},
    {u"孩子长高了，钱没还", u"hái zi zhǎng gāo le - qián méi huán"},
    {u"医生为病人，约为每秒", u"yī shēng wèi bìng rén - yuē wéi měi miǎo"},
    {u"电脑坏了，得拿去修", u"diàn nǎo huài le - děi ná qù xiū"},
    {u"更多地关注，这只是开始", u"gèng duō de guān zhù - zhè zhǐ shì kāi shǐ"},
    // Lines of school poems that the classical script reads, read so here
    // too; elsewhere 朝 and 还 keep their modern readings.
    {u"朝辞白帝彩云间", u"zhāo cí bái dì cǎi yún jiān"},
    {u"千里江陵一日还", u"qiān lǐ jiāng líng yí rì huán"},
    {u"春去花还在", u"chūn qù huā hái zài"},
    {u"临行密密缝", u"lín xíng mì mì féng"},
    {u"朝阳还在", u"cháo yáng hái zài"},
    // Surnames before a title, where no word ends in the character; names
    // and transliterations in their own readings.
    {u"单老师和简单老师", u"shàn lǎo shī hé jiǎn dān lǎo shī"},
    {u"社区医生，区先生", u"shè qū yī shēng - ōu xiān sheng"},
    {u"快乐同学，乐老师", u"kuài lè tóng xué - yuè lǎo shī"},
    {u"加缪，大乘，曾庆红", u"jiā miù - dà shèng - zēng qìng hóng"},
    {u"伯伯和伯父", u"bó bo hé bó fù"},
};

// 一 and 不 as school books print them (the tone changes as read; the citation
// tone where 一 counts, orders, dates or scores; the neutral tone inside a
// phrase and in the dictionary's words of a verb, 不 and a complement).
constexpr Reading kToneChangeReadings[] = {
    {u"一天", u"yì tiān"},
    {u"一年", u"yì nián"},
    {u"一起", u"yì qǐ"},
    {u"一个", u"yí gè"},
    {u"一样", u"yí yàng"},
    {u"一次", u"yí cì"},
    {u"一定", u"yí dìng"},
    {u"一秒钟", u"yì miǎo zhōng"},
    {u"一分钟", u"yì fēn zhōng"},
    {u"一刻钟", u"yí kè zhōng"},
    {u"一小时", u"yì xiǎo shí"},
    {u"一周", u"yì zhōu"},
    {u"一辈子", u"yí bèi zi"},
    {u"第一", u"dì yī"},
    {u"第一次", u"dì yī cì"},
    {u"十一", u"shí yī"},
    {u"十一个", u"shí yī gè"},
    {u"一百一十一", u"yì bǎi yī shí yī"},
    {u"一千零一", u"yì qiān líng yī"},
    {u"一万一千", u"yí wàn yì qiān"},
    {u"一九四九年", u"yī jiǔ sì jiǔ nián"},
    {u"一月一日", u"yī yuè yī rì"},
    {u"十月一日", u"shí yuè yī rì"},
    {u"星期一", u"xīng qī yī"},
    {u"统一", u"tǒng yī"},
    {u"唯一", u"wéi yī"},
    {u"万一", u"wàn yī"},
    {u"原因之一", u"yuán yīn zhī yī"},
    {u"三分之一", u"sān fēn zhī yī"},
    {u"总之一句话", u"zǒng zhī yí jù huà"},
    {u"一一", u"yī yī"},
    {u"一二三", u"yī èr sān"},
    {u"一年级", u"yī nián jí"},
    {u"一号线", u"yī hào xiàn"},
    {u"二比一", u"èr bǐ yī"},
    {u"看一看", u"kàn yi kàn"},
    {u"想一想", u"xiǎng yi xiǎng"},
    {u"一模一样", u"yì mú yí yàng"},
    {u"一心一意", u"yì xīn yí yì"},
    {u"每一个", u"měi yí gè"},
    {u"这一天", u"zhè yì tiān"},
    {u"一边", u"yì biān"},
    {u"不是", u"bú shì"},
    {u"不去", u"bú qù"},
    {u"不要", u"bú yào"},
    {u"不对", u"bú duì"},
    {u"不好", u"bù hǎo"},
    {u"不行", u"bù xíng"},
    {u"不来", u"bù lái"},
    {u"不吃", u"bù chī"},
    {u"好不好", u"hǎo bu hǎo"},
    {u"对不起", u"duì bu qǐ"},
    {u"差不多", u"chà bu duō"},
    {u"了不起", u"liǎo bu qǐ"},
    {u"不得不", u"bù dé bù"},
    {u"不客气", u"bú kè qi"},
    {u"不但", u"bú dàn"},
    {u"从来不去", u"cóng lái bú qù"},
    {u"并不是", u"bìng bú shì"},
    {u"说不定", u"shuō bu dìng"},
    {u"不知不觉", u"bù zhī bù jué"},
    {u"不三不四", u"bù sān bú sì"},
    {u"以三比一获胜", u"yǐ sān bǐ yī huò shèng"},
    {u"零和一", u"líng hé yī"},
    // A decimal digit counts; the quarter hour of a time and 一点 "a little"
    // take the tone change.
    {u"零点一米", u"líng diǎn yī mǐ"},
    {u"三点一倍", u"sān diǎn yī bèi"},
    {u"三点一刻", u"sān diǎn yí kè"},
    {u"十一点一刻", u"shí yī diǎn yí kè"},
    {u"一点一点地", u"yì diǎn yì diǎn de"},
    {u"问题之一是", u"wèn tí zhī yī shì"},
};

// The citation-tone script: 一 and 不 as the dictionary lists them.
constexpr Reading kCitationReadings[] = {
    {u"不是不去一个一天", u"bù shì bù qù yī gè yī tiān"},
    {u"统一第一", u"tǒng yī dì yī"},
    {u"对不起", u"duì bu qǐ"},
    {u"设置但是", u"shè zhì dàn shì"},
    {u"千里江陵一日还", u"qiān lǐ jiāng líng yī rì huán"},
};

// The classical script: literary readings, no neutral tones on content words.
constexpr Reading kClassicalReadings[] = {
    {u"疑是地上霜", u"yí shì dì shàng shuāng"},
    {u"花落知多少", u"huā luò zhī duō shǎo"},
    {u"朝辞白帝彩云间", u"zhāo cí bái dì cǎi yún jiān"},
    {u"千里江陵一日还", u"qiān lǐ jiāng líng yí rì huán"},
    {u"枫桥夜泊", u"fēng qiáo yè bó"},
    {u"白云生处有人家", u"bái yún shēng chù yǒu rén jiā"},
    {u"葡萄美酒夜光杯", u"pú táo měi jiǔ yè guāng bēi"},
    {u"不教胡马度阴山", u"bú jiào hú mǎ dù yīn shān"},
    {u"谁言寸草心", u"shéi yán cùn cǎo xīn"},
    // Lines read by hand where the literary default does not fit (还 hái
    // "still", 缝 féng "to sew"); 得 at the head of a clause stays dé.
    {u"春去花还在", u"chūn qù huā hái zài"},
    {u"临行密密缝", u"lín xíng mì mì féng"},
    {u"，得向东行", u"- dé xiàng dōng xíng"},
};

// Runs every case of `table` through `script` and compares the cells.
void ExpectReadings(const char* script, const Reading* table, std::size_t count) {
  // One run for the whole table; a line break between cases keeps them apart
  // (no section matches across it) and never reaches a cell.
  std::u16string text;
  for (std::size_t k = 0; k < count; ++k) text += std::u16string(table[k].text) + u"\r\n";
  const std::vector<Cell> cells = Annotate(text, script);
  std::size_t at = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const Reading& r = table[k];
    const std::vector<std::string> want = Split(r.pinyin);
    ASSERT_EQ(want.size(), r.text.size()) << Utf8(r.text);
    ASSERT_LE(at + r.text.size(), cells.size());
    std::string got, expected;
    for (std::size_t i = 0; i < r.text.size(); ++i, ++at) {
      ASSERT_EQ(cells[at].character, r.text[i] < 0x80 ? r.text[i] + 0xFEE0 : r.text[i])
          << Utf8(r.text);
      got += (cells[at].pinyin.empty() ? "-" : cells[at].pinyin) + " ";
      expected += want[i] + " ";
    }
    EXPECT_EQ(got, expected) << script << ": " << Utf8(r.text);
  }
  EXPECT_EQ(at, cells.size());
}

TEST(ShippedScriptReadings, PolyphonicCharactersInContext) {
  ExpectReadings(kDefaultScript, kReadings, std::size(kReadings));
}

TEST(ShippedScriptReadings, ToneChangesOfYiAndBuAsSchoolBooksPrintThem) {
  ExpectReadings(kDefaultScript, kToneChangeReadings, std::size(kToneChangeReadings));
}

TEST(ShippedScriptReadings, CitationToneScript) {
  ExpectReadings(kCitationScript, kCitationReadings, std::size(kCitationReadings));
}

TEST(ShippedScriptReadings, ClassicalScript) {
  ExpectReadings(kClassicalScript, kClassicalReadings, std::size(kClassicalReadings));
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
  Result<glossa::Script> script = LoadScript(ScriptPath(kDefaultScript));
  ASSERT_TRUE(script.ok()) << script.status().message();
  const ScriptPassResult run = RunScriptPass(script.value(), u"中文", nullptr);
  EXPECT_EQ(run.work_text, u"[F]中'[C]zh8ng[HK][F]文'[C]w5n[HK]");
  EXPECT_EQ(run.sections, Shipped().sections.size());
}

}  // namespace
}  // namespace glossa

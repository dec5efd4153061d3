// The characters pupils know: the list's format and errors, and a run that
// leaves their pinyin blank but a polyphone's.
#include "engine/known_characters.h"

#include <gtest/gtest.h>

#include "engine/annotate.h"
#include "engine/template_layout.h"
#include "tests/support/test_template.h"

namespace glossa {
namespace {

TEST(KnownCharacters, ReadsCharactersAndNamesTheLineOfWhatIsNone) {
  Result<KnownCharacters> read =
      ParseKnownCharacters("\xEF\xBB\xBF# 一年级上册\n床前 明、月，光  # 第一课\n\n光\n");
  ASSERT_TRUE(read.ok()) << read.status().message();
  EXPECT_EQ(read->characters, (std::set<char32_t>{U'床', U'前', U'明', U'月', U'光'}));
  const struct {
    const char* bytes;
    const char* says;
  } bad[] = {
      {"床前\n明a\n", "line 2: \"a\" is no Chinese character"},
      {"床\n\n１\n", "line 3: \"１\" is no Chinese character"},
      {"床\xff\n", "line 1 is not UTF-8"},
      {"\xC0\x80", "line 1 is not UTF-8"},      // an overlong NUL
      {"\xED\xA0\x80", "line 1 is not UTF-8"},  // a surrogate
  };
  for (const auto& c : bad) {
    Result<KnownCharacters> r = ParseKnownCharacters(c.bytes);
    ASSERT_FALSE(r.ok()) << c.bytes;
    EXPECT_NE(r.status().message().find(c.says), std::string::npos) << r.status().message();
  }
}

// 银 has one reading, 行 two (xíng, and háng in 银行), 子 one and the
// neutral tone of 桌子, which counts as no reading of its own.
const std::u16string kScript =
    u"[Found]\r\n银\r\n\r\n[F]银[C]y^n[HK]\r\n"
    u"[Found]\r\n行\r\n\r\n[F]行[C]x^ng[HK]\r\n"
    u"[Found]\r\n子\r\n\r\n[F]子[C]z&[HK]\r\n"
    u"[Found]\r\n桌\r\n\r\n[F]桌[C]zhu8[HK]\r\n"
    u"[Found]\r\n[F]银[C]y^n[HK][F]行[C]x^ng[HK]\r\nword\r\n[F]银'[C]y^n[HK][F]行'[C]h1ng[HK]\r\n"
    u"[Found]\r\n[F]桌[C]zhu8[HK][F]子[C]z&[HK]\r\nword\r\n[F]桌'[C]zhu8[HK][F]子'[C]zi[HK]\r\n";

TEST(KnownCharacters, ARunLeavesTheirPinyinBlankButAPolyphonesKeepsIt) {
  const Script script = Script::FromText(kScript);
  auto known = std::make_shared<KnownCharacters>();
  known->characters = {U'银', U'行', U'子'};
  EXPECT_EQ(PolyphonesAmong(script, *known), std::set<char32_t>{U'行'});

  const TemplateLayout& layout = ShippedLayout();
  const std::string templ = testing::MakeTemplateBytes(layout.MinimumTemplateSize() + 2000, 4, 3);
  AnnotateOptions options;
  for (const bool with_known : {false, true}) {
    options.known = with_known ? known : nullptr;
    Result<AnnotatedDocuments> run =
        AnnotateDocuments(script, templ, layout, u"银行桌子行", options, nullptr);
    ASSERT_TRUE(run.ok()) << run.status().message();
    EXPECT_EQ(run->report.counts.characters_placed, 5u);
    // The cells left bare are counted apart from those with pinyin, in the
    // run and in its document.
    EXPECT_EQ(run->report.counts.characters_with_pinyin, with_known ? 3u : 5u);
    EXPECT_EQ(run->report.counts.known_without_pinyin, with_known ? 2u : 0u);
    std::size_t with_pinyin = 0, known_bare = 0;
    for (std::size_t i = 0; i < run->documents.size(); ++i) {
      with_pinyin += run->documents.counts(i).with_pinyin;
      known_bare += run->documents.counts(i).known;
    }
    EXPECT_EQ(with_pinyin, with_known ? 3u : 5u);
    EXPECT_EQ(known_bare, with_known ? 2u : 0u);
    EXPECT_EQ(run->report.marked_up,
              with_known
                  ? u"[F]银'[C][HK][F]行'[C]h1ng[HK][F]桌'[C]zhu8[HK][F]子'[C][HK][F]行[C]x^ng[HK]"
                  : u"[F]银'[C]y^n[HK][F]行'[C]h1ng[HK][F]桌'[C]zhu8[HK][F]子'[C]zi[HK][F]行[C]"
                    u"x^ng[HK]");
  }
}

}  // namespace
}  // namespace glossa

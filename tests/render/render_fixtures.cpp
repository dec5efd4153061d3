/*
 * Builds in memory the documents that renderer tests read. Two texts go through markup and a
 * template filler, while the small document is written straight from a list of frames. The shared
 * documents are function-local statics, built at the first call and then handed out by const
 * reference. A failed template or writer build is recorded as a test failure and gives an empty
 * document, so the caller carries on.
 */
#include "tests/render/render_fixtures.h"

#include <gtest/gtest.h>

#include "base/gbk_codec.h"
#include "engine/template_fill.h"
#include "pm6/document.h"
#include "tests/pm6/pm6_fixtures.h"
#include "tests/pm6/raw_stream.h"

namespace glossa::render_test {

const Poem& ThePoem() {
  // One index means one character in all four lists, so an edit must change them together;
  // punctuation keeps its place with an empty key.
  static const Poem poem = {
      u"床前明月光，疑是地上霜。",
      {"chu1ng", "qi1n", "m^ng", "yu7", "gu`ng", "", "y^", "sh*", "d*", "sh3ng", "shu`ng", ""},
      {"chuáng", "qián", "míng", "yuè", "guāng", "", "yí", "shì", "dì", "shàng", "shuāng", ""},
      {"床", "前", "明", "月", "光", "，", "疑", "是", "地", "上", "霜", "。"},
  };
  return poem;
}

const std::string& PoemDocument() {
  static const std::string document =
      pm6_test::FilledDocument(pm6_test::MarkUp(ThePoem().characters, ThePoem().keys));
  return document;
}

const std::string& SmallDocument() {
  static const std::string document = [] {
    pm6::DocumentSpec spec;
    spec.page_width = 12000;
    spec.page_height = 8000;
    spec.pages = 2;
    spec.fonts = {{"Glossa Pinyin", pm6::kCharsetAnsi, 0, 2048},
                  {gbk::Encode(u"楷体_GB2312").value(), pm6::kCharsetGb2312, 0, 256}};
    // Two zero bytes fill one double-byte GBK place, so 国 stays in the third cell.
    const std::string row =
        gbk::Encode(u"中").value() + std::string(2, '\0') + gbk::Encode(u"国").value();
    // 20 pt: 400 twips a cell; the row of three cells centred in 2000 twips.
    auto pinyin = [](int page, int left, int top, const char* keys) {
      return pm6::FrameSpec{page,
                            static_cast<std::int16_t>(left),
                            static_cast<std::int16_t>(top),
                            static_cast<std::int16_t>(left + 800),
                            static_cast<std::int16_t>(top + 200),
                            pm6_test::PinyinRecord(keys),
                            0,
                            60,
                            pm6::kAlignCentre,
                            {}};
    };
    // The row is 3 x 400 = 1200 wide in a frame of 2000, so it starts at -1000 + 400 = -600. A
    // pinyin frame is 800 wide: from -800 its middle is -400, the middle of 中.
    spec.frames = {
        {0, -1000, -1000, 1000, -500, row, 1, 200, pm6::kAlignCentre, {}},
        pinyin(0, -800, -1200, "zh8ng"),  // centred over 中 (-600 .. -200)
        pinyin(0, 0, -1200, "gu9"),       // centred over 国 (200 .. 600)
        pinyin(0, 3000, 2000, "lone"),
        {1, -5000, -3000, 0, -2000, gbk::Encode(u"文").value(), 1, 200, pm6::kAlignLeft, {}},
    };
    Result<std::string> built = pm6::BuildDocument(spec);
    EXPECT_TRUE(built.ok()) << built.status().message();
    // The check runs once, in the static's initialiser: the test that asks first records the
    // failure, later ones just get the empty string.
    return built.ok() ? built.value() : std::string();
  }();
  return document;
}

DesignedDocument FilledDesign(const std::u16string& text, const std::vector<std::string>& keys,
                              const pm6::PageDesign& design) {
  // Template and layout must come from the same design, since the layout is what finds and fills
  // the template's placeholders.
  Result<std::string> templ = pm6::BuildTemplate(design);
  EXPECT_TRUE(templ.ok()) << templ.status().message();
  if (!templ.ok()) return {};
  DesignedDocument out;
  out.layout = pm6::DesignLayout(design);
  out.document = FillTemplate(pm6_test::MarkUp(text, keys), templ.value(), out.layout,
                              FindPlaceholders(templ.value(), out.layout), nullptr)
                     .document;
  return out;
}

pm6::PageDesign LongSyllableDesign() {
  pm6::PageDesign design = pm6::StandardDesign();
  design.columns = 0;
  design.rows = 0;
  design.pinyin_size = 90;
  design.character_size = 200;
  return design;
}

const DesignedDocument& LongSyllables() {
  static const DesignedDocument filled =
      FilledDesign(u"双窗一装", {"shu`ng", "chu`ng", "y%", "zhu`ng"}, LongSyllableDesign());
  return filled;
}

}  // namespace glossa::render_test

// Documents the renderer's tests share.
#pragma once

#include <string>
#include <vector>

#include "engine/template_layout.h"
#include "pm6/template_design.h"

namespace glossa::render_test {

// The first two lines of 静夜思 with their pinyin keys, "，" and "。" with
// none, in the shipped template: 12 filled cells of 1533 on 4 pages.
struct Poem {
  std::u16string characters;
  std::vector<std::string> keys;    // as the document stores them
  std::vector<std::string> toned;   // with tone marks, UTF-8
  std::vector<std::string> glyphs;  // the characters, UTF-8
};
const Poem& ThePoem();
const std::string& PoemDocument();

// A document unlike the template, made by the pm6 writer: two pages of
// 600 x 400 points; on the first, a centred row "中", blank, "国" in
// 楷体_GB2312 at 20 pt with "zh8ng" and "gu9" over them, and "lone" over no
// character; on the second, one left-aligned "文" without pinyin.
const std::string& SmallDocument();

// `text` with the pinyin `keys` (one for each character) filled into the
// template of `design`, and that template's layout to read it with.
struct DesignedDocument {
  std::string document;
  TemplateLayout layout;
};
DesignedDocument FilledDesign(const std::u16string& text, const std::vector<std::string>& keys,
                              const pm6::PageDesign& design);

// A design of 20 pt characters under 9 pt pinyin, as many cells a row as fit,
// and 双窗一装 (shuāng chuāng yī zhuāng) in it: the three long syllables are
// wider than their rooms (PageText::room_left, room_right), yī is not.
pm6::PageDesign LongSyllableDesign();
const DesignedDocument& LongSyllables();

}  // namespace glossa::render_test

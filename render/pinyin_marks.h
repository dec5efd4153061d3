// Pinyin as documents store it, in the ASCII key mapping of the pinyin fonts,
// turned into pinyin with real tone marks for a renderer to draw in any font.
//
// Each key stands in place of its toned vowel: a ` 1 2 3 (ā á ǎ à), e 4 5 6 7
// (ē é ě è), i % ^ & * (ī í ǐ ì), o 8 9 0 - (ō ó ǒ ò), u [ { } ] (ū ú ǔ ù),
// ü = + | \ (ǖ ǘ ǚ ǜ) and _ for ü without a tone. Letters and every other
// byte stay as they are.
//
// The same pinyin may be shown in three tone styles: with tone marks (the
// default), with tone numbers after the syllable (chuang2; the neutral tone
// has none), or without tones (chuang). The document keeps its keys
// whatever the style: the style is the renderer's.
#pragma once

#include <string>
#include <string_view>

namespace glossa::render {

enum class ToneStyle { kMarks, kNumbers, kNone };

// The pinyin `keys` (e.g. "zhu`ng", "h2o", "n|") as UTF-8 with tone marks
// ("zhuāng", "hǎo", "nǚ"). Total: bytes that are no key are copied.
std::string ToneMarkedPinyin(std::string_view keys);

// The pinyin `keys` in `style`: as ToneMarkedPinyin, or with the plain
// vowels and the tone's number after them ("zhuang1", "hao3", "nü3"), or
// with the plain vowels alone. A neutral syllable ("de") is the same in
// every style. Total, as ToneMarkedPinyin.
std::string PinyinInStyle(std::string_view keys, ToneStyle style);

// The style named `name` ("marks", "numbers", "none"), or false.
bool ParseToneStyle(std::string_view name, ToneStyle* style);

}  // namespace glossa::render

// Pinyin as documents store it, in the ASCII key mapping of the pinyin fonts,
// turned into pinyin with real tone marks for a renderer to draw in any font.
//
// Each key stands in place of its toned vowel: a ` 1 2 3 (ā á ǎ à), e 4 5 6 7
// (ē é ě è), i % ^ & * (ī í ǐ ì), o 8 9 0 - (ō ó ǒ ò), u [ { } ] (ū ú ǔ ù),
// ü = + | \ (ǖ ǘ ǚ ǜ) and _ for ü without a tone. Letters and every other
// byte stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace glossa::render {

// The pinyin `keys` (e.g. "zhu`ng", "h2o", "n|") as UTF-8 with tone marks
// ("zhuāng", "hǎo", "nǚ"). Total: bytes that are no key are copied.
std::string ToneMarkedPinyin(std::string_view keys);

}  // namespace glossa::render

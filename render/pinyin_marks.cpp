#include "render/pinyin_marks.h"

#include <array>

namespace glossa::render {
namespace {

struct ToneKey {
  char key;
  const char* vowel;  // UTF-8
};

// The key mapping of the pinyin fonts, vowel by vowel, tones 1 to 4.
constexpr std::array<ToneKey, 25> kToneKeys = {{
    {'`', "ā"}, {'1', "á"}, {'2', "ǎ"}, {'3', "à"},   // a
    {'4', "ē"}, {'5', "é"}, {'6', "ě"}, {'7', "è"},   // e
    {'%', "ī"}, {'^', "í"}, {'&', "ǐ"}, {'*', "ì"},   // i
    {'8', "ō"}, {'9', "ó"}, {'0', "ǒ"}, {'-', "ò"},   // o
    {'[', "ū"}, {'{', "ú"}, {'}', "ǔ"}, {']', "ù"},   // u
    {'=', "ǖ"}, {'+', "ǘ"}, {'|', "ǚ"}, {'\\', "ǜ"},  // ü
    {'_', "ü"},                                       // ü without a tone
}};

}  // namespace

std::string ToneMarkedPinyin(std::string_view keys) {
  std::string out;
  out.reserve(keys.size() + 4);
  for (const char c : keys) {
    const ToneKey* found = nullptr;
    for (const ToneKey& k : kToneKeys) {
      if (k.key == c) found = &k;
    }
    if (found) {
      out += found->vowel;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace glossa::render

#include "render/pinyin_marks.h"

#include <array>

namespace glossa::render {
namespace {

struct ToneKey {
  char key;
  const char* vowel;  // UTF-8
};

// The vowel each key of kToneKeys stands for, without its mark, in the same
// order: four tones of a, e, i, o, u and ü, then ü without a tone.
constexpr std::array<const char*, 6> kPlainVowels = {"a", "e", "i", "o", "u", "ü"};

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

// The key `c`'s place in kToneKeys, or -1.
int KeyIndex(char c) {
  for (std::size_t i = 0; i < kToneKeys.size(); ++i) {
    if (kToneKeys[i].key == c) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::string PinyinInStyle(std::string_view keys, ToneStyle style) {
  if (style == ToneStyle::kMarks) return ToneMarkedPinyin(keys);
  std::string out;
  int tone = 0;
  for (const char c : keys) {
    const int i = KeyIndex(c);
    if (i < 0) {
      out += c;
    } else if (i == 24) {
      out += "ü";
    } else {
      out += kPlainVowels[static_cast<std::size_t>(i / 4)];
      if (tone == 0) tone = i % 4 + 1;
    }
  }
  if (style == ToneStyle::kNumbers && tone != 0) out += static_cast<char>('0' + tone);
  return out;
}

bool ParseToneStyle(std::string_view name, ToneStyle* style) {
  if (name == "marks") {
    *style = ToneStyle::kMarks;
  } else if (name == "numbers") {
    *style = ToneStyle::kNumbers;
  } else if (name == "none") {
    *style = ToneStyle::kNone;
  } else {
    return false;
  }
  return true;
}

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

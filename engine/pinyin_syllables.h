// Pinyin syllables as a user types them, checked against the table of
// Mandarin syllables and written in the scripts' key mapping.
//
// A syllable is written with a tone mark (zhòng, lǜ) or a tone number after
// it (zhong4; zhong5 or zhong0 for the neutral tone); one without either is
// neutral (men). ü may be typed as ü, v or u: (lü, lv, lu:). Capitals are
// taken as small letters. The toneless letters must be a Mandarin syllable of
// the table (engine/mandarin_syllable_table.cpp, from Unihan's readings).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace glossa {

// The words of `text` between blanks (spaces, tabs, U+3000, CR), as a list
// of readings or a word list's line is written.
std::vector<std::u16string_view> BlankSeparated(std::u16string_view text);

// The table: toneless syllables, ü as v, sorted.
extern const std::string_view kMandarinSyllables[];
extern const std::size_t kMandarinSyllableCount;

// Whether `letters` (ü as v) is a Mandarin syllable.
bool IsMandarinSyllable(std::string_view letters);

struct Syllable {
  std::string letters;  // toneless, ü as v ("lv", "zhong")
  int tone = 0;         // 1 to 4; 0 neutral
  bool operator==(const Syllable&) const = default;
};

// The syllable `written` as typed. Fails with kInvalidData, saying what is
// wrong: two tones, a letter that is no pinyin, no Mandarin syllable.
Result<Syllable> ParseSyllable(std::u16string_view written);

// `s` in the key mapping of the scripts' triples ("zh-ng", "l\\", "men"): the
// tone key in place of the vowel that carries the mark (a or e, the o of ou,
// else the last vowel); m, n, ng and hm are unmarked.
std::u16string SyllableKeys(const Syllable& s);

// The syllable that the keys of a triple's pinyin write (SyllableKeys read
// back), or nothing when they write no Mandarin syllable.
std::optional<Syllable> SyllableOfKeys(std::u16string_view keys);

// `s` with its tone mark, as a reader writes it ("zhòng", "lǜ").
std::u16string ToneMarked(const Syllable& s);

}  // namespace glossa

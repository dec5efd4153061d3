/*
 * Converts between pinyin as typed, a Syllable (toneless letters with ü as v, and a tone) and the
 * two written forms: the scripts' keys and tone-marked text. The conversions share kVowels, in
 * which a position stands for a tone, and both readers accept a result only when its letters are
 * in the sorted syllable table. The two writers do no such check; they find the vowel to mark by
 * one common rule, so keys and marked text put the tone on the same letter.
 */
#include "engine/pinyin_syllables.h"

#include <algorithm>

#include "base/user_text.h"

namespace glossa {
namespace {

// The toned vowels, tone 1 to 4, of a e i o u ü, and the key of each tone
// and of no tone.
struct Vowel {
  char letter;                 // v for ü
  std::u16string_view marked;  // tones 1 to 4
  std::u16string_view keys;    // tones 1 to 4, then no tone
  char16_t plain;              // as written without a tone
};
// Position n of `marked` and of `keys` is tone n + 1, so the two strings must stay in step: ò is
// at 3 in its row, and so is its key "-". Position 4 of `keys` is the toneless key, which differs
// from `plain` just for ü.
constexpr Vowel kVowels[] = {
    {'a', u"āáǎà", u"`123a", u'a'}, {'e', u"ēéěè", u"4567e", u'e'}, {'i', u"īíǐì", u"%^&*i", u'i'},
    {'o', u"ōóǒò", u"890-o", u'o'}, {'u', u"ūúǔù", u"[{}]u", u'u'}, {'v', u"ǖǘǚǜ", u"=+|\\_", u'ü'},
};

const Vowel* VowelOf(char letter) {
  for (const Vowel& v : kVowels) {
    if (v.letter == letter) return &v;
  }
  return nullptr;
}

// The letter that carries the tone mark in `letters`, or npos for one
// without a vowel (m, n, ng, hm).
std::size_t MarkedVowel(std::string_view letters) {
  // The order of the tests is the rule. "ou" has to come before the last-vowel search, which would
  // mark the u of "zhou"; that search gives the i of "gui" and the u of "jiu".
  if (std::size_t a = letters.find('a'); a != std::string_view::npos) return a;
  if (std::size_t e = letters.find('e'); e != std::string_view::npos) return e;
  if (std::size_t ou = letters.find("ou"); ou != std::string_view::npos) return ou;
  return letters.find_last_of("iouv");
}

Status NotASyllable(std::u16string_view written, const std::string& why) {
  return Status::InvalidData("\"" + ToUtf8(written) + "\" " + why);
}

}  // namespace

// The words are views into `text`, which must outlive them. A run of blanks counts as one
// separator, so no word is empty, and text of blanks alone gives an empty list.
std::vector<std::u16string_view> BlankSeparated(std::u16string_view text) {
  const auto blank = [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\r';
  };
  std::vector<std::u16string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    const std::size_t first = i;
    while (i < text.size() && !blank(text[i])) ++i;
    if (i > first) words.push_back(text.substr(first, i - first));
  }
  return words;
}

bool IsMandarinSyllable(std::string_view letters) {
  const std::string_view* end = kMandarinSyllables + kMandarinSyllableCount;
  // The binary search relies on the table being sorted as std::string_view compares, byte by byte;
  // an entry out of order could be missed.
  return std::binary_search(kMandarinSyllables, end, letters);
}

Result<Syllable> ParseSyllable(std::u16string_view written) {
  Syllable s;
  std::u16string_view body = written;
  if (!body.empty() && body.back() >= u'0' && body.back() <= u'5') {
    // Both 5 and 0 give the neutral tone: "zhong4" leaves "zhong" with tone 4, "zhong5" leaves it
    // with tone 0.
    s.tone = body.back() == u'5' ? 0 : body.back() - u'0';
    body.remove_suffix(1);
  }
  // Kept apart from the tone, since a typed 0 or 5 leaves the tone at 0 and would otherwise look
  // like no number at all when a tone mark turns up too.
  const bool numbered = body.size() != written.size();
  bool marked = false;
  for (std::size_t i = 0; i < body.size(); ++i) {
    char16_t c = body[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    // Has to come before the plain letters: the u would be taken alone there, and the ":" then
    // refused.
    if (c == u'u' && i + 1 < body.size() && body[i + 1] == u':') {
      s.letters.push_back('v');
      ++i;
      continue;
    }
    if (c >= u'a' && c <= u'z') {
      s.letters.push_back(static_cast<char>(c));
      continue;
    }
    if (c == u'ü' || c == u'Ü') {
      s.letters.push_back('v');
      continue;
    }
    bool found = false;
    for (const Vowel& v : kVowels) {
      const std::size_t tone = v.marked.find(c);
      if (tone == std::u16string_view::npos) continue;
      if (marked || numbered) return NotASyllable(written, "has more than one tone");
      marked = found = true;
      s.tone = static_cast<int>(tone) + 1;
      s.letters.push_back(v.letter);
    }
    if (!found) return NotASyllable(written, "holds a letter that is no pinyin");
  }
  if (s.letters.empty()) return NotASyllable(written, "is no syllable");
  if (!IsMandarinSyllable(s.letters)) return NotASyllable(written, "is no Mandarin syllable");
  return s;
}

std::u16string SyllableKeys(const Syllable& s) {
  std::u16string keys;
  // A neutral syllable gets npos, which no index equals, so no vowel is marked.
  const std::size_t at = s.tone == 0 ? std::string::npos : MarkedVowel(s.letters);
  for (std::size_t i = 0; i < s.letters.size(); ++i) {
    const char c = s.letters[i];
    const Vowel* v = VowelOf(c);
    if (i == at && v != nullptr) {
      keys.push_back(v->keys[static_cast<std::size_t>(s.tone - 1)]);
    } else if (c == 'v') {
      // `v` is not null here, as ü has its row in kVowels: neutral "lv" becomes "l_".
      keys.push_back(v->keys[4]);
    } else {
      keys.push_back(static_cast<char16_t>(c));
    }
  }
  return keys;
}

std::optional<Syllable> SyllableOfKeys(std::u16string_view keys) {
  Syllable s;
  for (char16_t c : keys) {
    bool found = false;
    for (const Vowel& v : kVowels) {
      const std::size_t key = v.keys.find(c);
      // The toneless key of the other vowels is the letter itself and is left to the plain-letter
      // branch below; only ü needs its fifth key read here. "zh-ng" reads back as "zhong" with
      // tone 4.
      if (key == std::u16string_view::npos || (key == 4 && v.letter != 'v')) continue;
      if (key < 4) {
        if (s.tone != 0) return std::nullopt;
        s.tone = static_cast<int>(key) + 1;
      }
      s.letters.push_back(v.letter);
      found = true;
      break;
    }
    if (found) continue;
    if (c < u'a' || c > u'z') return std::nullopt;
    s.letters.push_back(static_cast<char>(c));
  }
  if (!IsMandarinSyllable(s.letters)) return std::nullopt;
  return s;
}

std::u16string ToneMarked(const Syllable& s) {
  std::u16string text;
  const std::size_t at = s.tone == 0 ? std::string::npos : MarkedVowel(s.letters);
  for (std::size_t i = 0; i < s.letters.size(); ++i) {
    const Vowel* v = VowelOf(s.letters[i]);
    if (i == at && v != nullptr) {
      text.push_back(v->marked[static_cast<std::size_t>(s.tone - 1)]);
    } else {
      text.push_back(v != nullptr ? v->plain : static_cast<char16_t>(s.letters[i]));
    }
  }
  return text;
}

}  // namespace glossa

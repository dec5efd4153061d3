/*
 * Builds the benchmarks' inputs from a seed: a replacement script in GBK, a text that uses its
 * characters and words, and a template. Both script builders decode a block of GB2312 byte pairs,
 * give each character a random reading, write one section per character and fill the remaining
 * count with multi-character word sections. Each call seeds its own generator and takes its script
 * and text draws from it in sequence, so adding, removing or moving a draw changes everything
 * generated after it.
 */
#include "bench/bench_data.h"

#include <cmath>
#include <random>
#include <vector>

#include "base/gbk_codec.h"
#include "tests/support/test_template.h"

namespace glossa::bench {
namespace {

const char* const kSyllables[] = {"a",     "ai",  "an",    "ba",     "bai",  "ban", "bei",
                                  "chang", "chu", "da",    "de",     "dian", "guo", "hang",
                                  "he",    "jia", "jiang", "li",     "ma",   "ren", "shi",
                                  "xing",  "yin", "zhong", "zhuang", "zi",   "wo",  "qu"};

// Marks up one character with its reading: 马 with "ma3" becomes "[F]马[C]ma3[HK]".
std::u16string Form(char16_t c, const std::u16string& reading) {
  return u"[F]" + std::u16string(1, c) + u"[C]" + reading + u"[HK]";
}

// The two-byte characters of GB2312 rows `first`..`last`, cells A1..FE, in
// GBK order, with a reading each.
struct Alphabet {
  // Parallel to `readings`: the reading at index i belongs to the character at index i.
  std::u16string characters;
  std::vector<std::u16string> readings;
};
Alphabet AlphabetOf(int first, int last, std::mt19937& rng) {
  std::string bytes;
  for (int row = first; row <= last; ++row) {
    for (int cell = 0xA1; cell <= 0xFE; ++cell) {
      bytes.push_back(static_cast<char>(row));
      bytes.push_back(static_cast<char>(cell));
    }
  }
  Alphabet a;
  for (char16_t c : gbk::Decode(bytes)) {
    // Keeps only what has a two-byte GBK form, so there may be fewer characters than byte pairs.
    if (gbk::ByteLength(c) == 2) a.characters.push_back(c);
  }
  for (std::size_t i = 0; i < a.characters.size(); ++i) {
    std::u16string r;
    for (const char* p = kSyllables[rng() % std::size(kSyllables)]; *p != 0; ++p) {
      r.push_back(static_cast<char16_t>(*p));
    }
    // The tone digit runs from '1' to '5', since the remainder is 0 to 4.
    a.readings.push_back(r + static_cast<char16_t>(u'1' + rng() % 5));
  }
  return a;
}

}  // namespace

std::string PaddingSections(std::size_t sections, unsigned seed) {
  std::mt19937 rng(seed);
  const Alphabet a = AlphabetOf(0xD8, 0xF7, rng);
  std::u16string script;
  std::size_t count = 0;
  for (; count < sections && count < a.characters.size(); ++count) {
    script += u"[Found]\r\n" + std::u16string(1, a.characters[count]) + u"\r\n-\r\n" +
              Form(a.characters[count], a.readings[count]) + u"\r\n";
  }
  // Reached only when more sections are asked for than there are characters; `count` carries on
  // from the loop above.
  for (; count < sections; ++count) {
    std::u16string find, replacement;
    for (std::size_t k = 2 + rng() % 2; k > 0; --k) {
      const std::size_t c = rng() % a.characters.size();
      find += Form(a.characters[c], a.readings[c]);
      // Gives each character its neighbour's reading, the last one wrapping round to the first.
      replacement += Form(a.characters[c], a.readings[(c + 1) % a.readings.size()]);
    }
    script += u"[Found]\r\n" + find + u"\r\nword\r\n" + replacement + u"\r\n";
  }
  return gbk::Encode(script).value();
}

Inputs MakeInputs(std::size_t text_length, std::size_t sections, std::size_t template_length,
                  unsigned seed) {
  std::mt19937 rng(seed);
  // Draws from 0 to n - 1 inclusive. `n` must be at least 1, because 0 - 1 would wrap to the
  // largest size.
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };

  // GB2312 first level: rows B0..D7, cells A1..FE, in GBK order.
  std::string bytes;
  for (int row = 0xB0; row <= 0xD7; ++row) {
    for (int cell = 0xA1; cell <= 0xFE; ++cell) {
      bytes.push_back(static_cast<char>(row));
      bytes.push_back(static_cast<char>(cell));
    }
  }
  std::u16string characters;
  for (char16_t c : gbk::Decode(bytes)) {
    if (gbk::ByteLength(c) == 2) characters.push_back(c);
  }
  std::vector<std::u16string> readings;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    std::u16string r;
    for (const char* p = kSyllables[below(std::size(kSyllables))]; *p != 0; ++p)
      r.push_back(static_cast<char16_t>(*p));
    readings.push_back(r + static_cast<char16_t>(u'1' + below(5)));
  }
  // A skewed choice: low indexes are the frequent characters.
  auto frequent = [&] {
    // Cubing pushes the draws towards 0: u = 0.5 gives 0.125, so half of them land in the first
    // eighth of the characters. As u stays below 1, the index stays in range.
    const double u = std::uniform_real_distribution<double>(0, 1)(rng);
    return static_cast<std::size_t>(std::pow(u, 3.0) * static_cast<double>(characters.size()));
  };

  std::u16string script = u"; generated dictionary\r\n\r\n";
  std::size_t count = 0;
  for (std::size_t i = 0; i < characters.size() && count < sections; ++i, ++count) {
    script += u"[Found]\r\n" + std::u16string(1, characters[i]) + u"\r\n-\r\n" +
              Form(characters[i], readings[i]) + u"\r\n";
  }
  std::vector<std::vector<std::size_t>> words;
  for (; count < sections; ++count) {
    std::vector<std::size_t> word;
    // Seven words in ten have two characters, the others three or four.
    for (std::size_t k = below(10) < 7 ? 2 : 3 + below(2); k > 0; --k) word.push_back(frequent());
    std::u16string find, replacement;
    // Just one character of the word gets another index's reading; the others are repeated as
    // found.
    const std::size_t changed = below(word.size());
    for (std::size_t k = 0; k < word.size(); ++k) {
      find += Form(characters[word[k]], readings[word[k]]);
      replacement +=
          Form(characters[word[k]],
               k == changed ? readings[(word[k] + 1) % readings.size()] : readings[word[k]]);
    }
    script += u"[Found]\r\n" + find + u"\r\nword\r\n" + replacement + u"\r\n";
    // Moved only after both strings are built from it; the text below draws from these words.
    words.push_back(std::move(word));
  }

  Inputs in;
  in.sections = count;
  in.script_bytes = gbk::Encode(script).value();
  while (in.text.size() < text_length) {
    const std::size_t roll = below(100);
    // Without word sections these rolls fall through to single characters, which keeps `below`
    // from being called with 0.
    if (roll < 40 && !words.empty()) {
      for (std::size_t k : words[below(words.size())]) in.text.push_back(characters[k]);
    } else if (roll < 94) {
      in.text.push_back(characters[frequent()]);
    } else {
      // Rolls 94 to 97 give a comma, 98 and 99 a full stop with a line end.
      in.text += roll < 98 ? u"，" : u"。\r\n";
    }
  }
  // The last piece appended can overshoot, so the text may end inside a word or between CR and LF.
  in.text.resize(text_length);

  // The template: all the shipped layout's cells of each kind, arbitrary
  // bytes elsewhere.
  in.template_bytes = testing::MakeLaidOutTemplateBytes(
      template_length, ShippedLayout().character_cells.size(), seed);
  return in;
}

}  // namespace glossa::bench

/*
 * Adds up the advance widths of a text's letters from a constant table, then derives the scale
 * across that fits the text into its room. FitScale gets the width from PinyinWidthEms, which
 * takes one code point at a time from NextLetter and finds it in kAdvances, by index for printable
 * ASCII and by binary search for the rest. Nothing is kept between calls.
 */
#include "render/pinyin_widths.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace glossa::render {
namespace {

struct Advance {
  char32_t letter;
  int width;  // font units
};

// Made by tools/font/pinyin_advances.py from the installed DejaVu Sans;
// sorted by letter.
// DejaVu Sans, 2048 units an em.
constexpr int kUnitsPerEm = 2048;
constexpr Advance kAdvances[] = {
    {0x0020, 651},  {0x0021, 821},  {0x0022, 942},  {0x0023, 1716}, {0x0024, 1303}, {0x0025, 1946},
    {0x0026, 1597}, {0x0027, 563},  {0x0028, 799},  {0x0029, 799},  {0x002A, 1024}, {0x002B, 1716},
    {0x002C, 651},  {0x002D, 739},  {0x002E, 651},  {0x002F, 690},  {0x0030, 1303}, {0x0031, 1303},
    {0x0032, 1303}, {0x0033, 1303}, {0x0034, 1303}, {0x0035, 1303}, {0x0036, 1303}, {0x0037, 1303},
    {0x0038, 1303}, {0x0039, 1303}, {0x003A, 690},  {0x003B, 690},  {0x003C, 1716}, {0x003D, 1716},
    {0x003E, 1716}, {0x003F, 1087}, {0x0040, 2048}, {0x0041, 1401}, {0x0042, 1405}, {0x0043, 1430},
    {0x0044, 1577}, {0x0045, 1294}, {0x0046, 1178}, {0x0047, 1587}, {0x0048, 1540}, {0x0049, 604},
    {0x004A, 604},  {0x004B, 1343}, {0x004C, 1141}, {0x004D, 1767}, {0x004E, 1532}, {0x004F, 1612},
    {0x0050, 1235}, {0x0051, 1612}, {0x0052, 1423}, {0x0053, 1300}, {0x0054, 1251}, {0x0055, 1499},
    {0x0056, 1401}, {0x0057, 2025}, {0x0058, 1403}, {0x0059, 1251}, {0x005A, 1403}, {0x005B, 799},
    {0x005C, 690},  {0x005D, 799},  {0x005E, 1716}, {0x005F, 1024}, {0x0060, 1024}, {0x0061, 1255},
    {0x0062, 1300}, {0x0063, 1126}, {0x0064, 1300}, {0x0065, 1260}, {0x0066, 721},  {0x0067, 1300},
    {0x0068, 1298}, {0x0069, 569},  {0x006A, 569},  {0x006B, 1186}, {0x006C, 569},  {0x006D, 1995},
    {0x006E, 1298}, {0x006F, 1253}, {0x0070, 1300}, {0x0071, 1300}, {0x0072, 842},  {0x0073, 1067},
    {0x0074, 803},  {0x0075, 1298}, {0x0076, 1212}, {0x0077, 1675}, {0x0078, 1212}, {0x0079, 1212},
    {0x007A, 1075}, {0x007B, 1303}, {0x007C, 690},  {0x007D, 1303}, {0x007E, 1716}, {0x00E0, 1255},
    {0x00E1, 1255}, {0x00E8, 1260}, {0x00E9, 1260}, {0x00EC, 569},  {0x00ED, 569},  {0x00F2, 1253},
    {0x00F3, 1253}, {0x00F9, 1298}, {0x00FA, 1298}, {0x00FC, 1298}, {0x0101, 1255}, {0x0113, 1260},
    {0x011B, 1260}, {0x012B, 569},  {0x014D, 1253}, {0x016B, 1298}, {0x01CE, 1255}, {0x01D0, 569},
    {0x01D2, 1253}, {0x01D4, 1298}, {0x01D6, 1298}, {0x01D8, 1298}, {0x01DA, 1298}, {0x01DC, 1298},
};

// In a sorted table without duplicates, these two ends leave no room for a gap between them, so
// letter - 0x20 is the index of each printable ASCII letter. The assert does not check the order
// itself, which the binary search needs too.
static_assert(kAdvances[0].letter == 0x20 && kAdvances[0x7E - 0x20].letter == 0x7E);

// The next code point of `text` from `at`, moving `at` past it; a stray
// byte is a letter of its own.
char32_t NextLetter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // The mask keeps the lead byte's payload bits: for ǎ, bytes C7 8E, 0xC7 & 0x1F is 7, and the
  // loop makes it 7 << 6 | 0x0E = 0x1CE. The loop's bound ends a sequence cut short by the end of
  // the text.
  char32_t letter = more == 0 ? lead : lead & (0x3F >> more);
  for (int i = 0; i < more && at < text.size(); ++i) {
    letter = letter << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return letter;
}

}  // namespace

double PinyinWidthEms(std::string_view text) {
  long long units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t letter = NextLetter(text, at);
    // Printable ASCII, the most of a pinyin, stands first in the table, in
    // order without a gap.
    if (letter >= 0x20 && letter < 0x7F) {
      units += kAdvances[letter - 0x20].width;
      continue;
    }
    const auto* found = std::lower_bound(std::begin(kAdvances), std::end(kAdvances), letter,
                                         [](const Advance& a, char32_t l) { return a.letter < l; });
    // The search gives the first entry not below the letter, which may be the end or another
    // letter: 0x100 lands on 0x101, so equality is tested before the width is used.
    units += found != std::end(kAdvances) && found->letter == letter ? found->width : kUnitsPerEm;
  }
  return static_cast<double>(units) / kUnitsPerEm;
}

double FitScale(const PageText& text) {
  if (text.room_right <= text.room_left) return 1;
  // Twips: 20 a point.
  const double width = PinyinWidthEms(text.text) * text.size * 20;
  const double room = text.room_right - text.room_left;
  // For "hǎo" the units are 1298 + 1255 + 1253 = 3806, or 1.858 ems; at size 10 that is about 372
  // twips, so a room of 300 gives about 0.81. An empty text has width 0 and takes the 1, never the
  // division.
  return width > room ? room / width : 1;
}

}  // namespace glossa::render

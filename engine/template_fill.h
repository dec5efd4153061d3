// The template fill: pours the triples of a marked-up text into the
// placeholders of the template text.
//
// Marked-up text: each annotated character stands as "[F]", the character,
// "[C]", its pinyin, "[HK]". Only the character right after "[F]" counts; the
// pinyin is what stands between the "[C]" and the first "[HK]" after it; the
// next triple is looked for from that "[C]" on; anything outside triples is
// ignored.
//
// Template text: the template's bytes decoded as GBK. Character placeholders
// are "囗" (E0 ED); pinyin placeholders are U+0006 U+0000 "rubeta" (06 00
// "rubeta"). The k-th triple fills the first remaining placeholder of each kind,
// so a placed "囗" (or a pinyin "rubeta") takes the same cell again for the next
// triple. Left-over placeholders become zero characters. Every substitution
// keeps the GBK byte length, so byte offsets in the template never move:
//  - a triple whose character is not two bytes in GBK is skipped whole;
//  - a pinyin longer than six characters, or with a character that is not one
//    byte in GBK, leaves its pinyin cell blank (eight zero bytes);
//  - an "[F]" with no "[C]" after it, or a "[C]" with no "[HK]" after it, ends
//    the triples.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/progress.h"

namespace glossa {

inline constexpr char16_t kCharacterPlaceholder = u'\u56D7';  // 囗
inline constexpr std::u16string_view kPinyinPlaceholder{u"\u0006\u0000rubeta", 8};
inline constexpr std::size_t kMaxPinyinLength = 6;

struct FillCounts {
  std::size_t triples = 0;             // triples read from the marked-up text
  std::size_t characters_placed = 0;   // characters that got a cell
  std::size_t characters_dropped = 0;  // characters left without a cell: none was free
  std::size_t triples_skipped = 0;     // triples whose character is not two bytes in GBK
  std::size_t pinyin_blanked = 0;      // pinyin too long or not single-byte: cell left blank
  bool malformed_end = false;          // the triples ended at an "[F]" or "[C]" left open
  std::u16string dropped;              // the dropped characters, in text order
  std::u16string skipped;              // the skipped characters, in text order
};

struct FillResult {
  std::u16string image_text;  // the filled template text, as long as the template text
  FillCounts counts;
};

// The bar's step per triple for a box text of `box_text_length` characters
// (at least 1): 47000 / L + 1 rounded half to even, at least 10.
int ProgressStep(std::size_t box_text_length);

// Fills `template_text` from `marked_up`. Adds ProgressStep(box_text_length)
// to `progress` (may be null) once per triple, skipped triples included.
FillResult FillTemplate(std::u16string_view marked_up, std::u16string template_text,
                        std::size_t box_text_length, ProgressBar* progress);

// The template file read as text: its bytes decoded as GBK, byte-preserving.
// Fails, naming the path, when it cannot be read.
Result<std::u16string> LoadTemplateText(const std::filesystem::path& template_path);

}  // namespace glossa

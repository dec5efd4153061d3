// The faces a renderer sets a document's fonts in.
//
// A document names its faces as Windows knows them (SimSun, 楷体_GB2312,
// Glossa Pinyin). Each becomes a list of families in order of preference: the
// document's own name, then faces of the same look that Windows, macOS and
// Debian have (for Chinese: a Song face, the default; Kai, Hei or Fangsong
// when the name says so), then a generic family. Qt picks the first family
// installed; a browser does the same with the list as a CSS font-family.
//
// On Debian the Chinese faces are mainland ones, drawing the forms of the
// 通用规范汉字表 and setting punctuation as mainland books do (。 low at the
// left): AR PL SungtiL GB (fonts-arphic-gbsn00lp) for Song, the SimSun of
// the documents; LXGW WenKai (fonts-lxgw-wenkai), then AR PL KaitiM GB
// (fonts-arphic-gkai00mp) for Kai; WenQuanYi Micro Hei (fonts-wqy-microhei)
// for Hei. All are TrueType, which a PDF embeds with a correct map back to
// the characters. The two AR PL GB faces hold GB2312's characters only; the
// rarer characters of GBK come from AR PL UMing CN (fonts-arphic-uming),
// whose forms are Taiwan's, and Noto CJK comes last (a PDF maps some of its
// glyphs back to radicals, not characters: 月 to ⽉). Latin faces, the pinyin's, fall back to
// DejaVu Sans, which has every toned vowel. The shipped Glossa Pinyin, made
// from DejaVu Sans, is never used: it shares one glyph between a tone key
// and its vowel, so toned text set in it reads back as keys.
#pragma once

#include <string>
#include <vector>

#include "pm6/document.h"

namespace glossa::render {

// The Debian faces named above, as fontconfig knows them.
inline constexpr const char* kDebianSong = "AR PL SungtiL GB";
inline constexpr const char* kDebianKai = "LXGW WenKai";
inline constexpr const char* kDebianKaiGb2312 = "AR PL KaitiM GB";
inline constexpr const char* kDebianHei = "WenQuanYi Micro Hei";

enum class GenericFamily { kSerif, kSansSerif };

struct FaceChoice {
  std::string name;                   // the document's face name, UTF-8
  std::vector<std::string> families;  // the document's name first (but Glossa Pinyin's)
  GenericFamily generic = GenericFamily::kSerif;
  bool chinese = false;  // the document sets Chinese characters in it (GB2312)
};

// The families for `font`, chosen by its character set and its name.
FaceChoice ChooseFace(const pm6::Font& font);

// The families as a CSS font-family value: each quoted, then the generic one.
std::string CssFontFamily(const FaceChoice& face);

}  // namespace glossa::render

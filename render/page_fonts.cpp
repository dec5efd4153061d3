#include "render/page_fonts.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "base/gbk_codec.h"
#include "base/user_text.h"
#include "pm6/stream_format.h"
#include "pm6/template_design.h"

namespace glossa::render {
namespace {

struct Look {
  std::vector<std::string_view> name_parts;  // any of them in the name (ASCII lower case)
  std::vector<std::string> families;
  GenericFamily generic;
};

// The looks of Chinese faces; the last one, Song, is the default.
const std::vector<Look>& ChineseLooks() {
  static const std::vector<Look> looks = {
      {{"kai", "楷"},
       {"KaiTi", "楷体", "KaiTi_GB2312", "楷体_GB2312", "STKaiti", "Kaiti SC", kDebianKai,
        kDebianKaiGb2312, kDebianSong, "AR PL UMing CN", "Noto Serif CJK SC"},
       GenericFamily::kSerif},
      {{"hei", "黑", "雅黑"},
       {"SimHei", "黑体", "Microsoft YaHei", "PingFang SC", "Heiti SC", kDebianHei,
        "WenQuanYi Zen Hei", "Noto Sans CJK SC", kDebianSong},
       GenericFamily::kSansSerif},
      {{"fang", "仿宋"},
       {"FangSong", "仿宋", "FangSong_GB2312", "仿宋_GB2312", "STFangsong", kDebianSong,
        "AR PL UMing CN", "Noto Serif CJK SC"},
       GenericFamily::kSerif},
      {{},
       {"SimSun", "宋体", "NSimSun", "STSong", "Songti SC", kDebianSong, "AR PL UMing CN",
        "Noto Serif CJK SC"},
       GenericFamily::kSerif},
  };
  return looks;
}

const Look& LatinLook() {
  static const Look look = {
      {}, {"DejaVu Sans", "Arial", "Helvetica", "Liberation Sans"}, GenericFamily::kSansSerif};
  return look;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

FaceChoice ChooseFace(const pm6::Font& font) {
  FaceChoice face;
  face.name = ToUtf8(gbk::Decode(font.name));
  face.chinese = font.charset == pm6::kCharsetGb2312;
  const Look* look = &LatinLook();
  if (face.chinese) {
    const std::string lower = Lower(face.name);
    for (const Look& candidate : ChineseLooks()) {
      look = &candidate;
      const bool named =
          std::any_of(candidate.name_parts.begin(), candidate.name_parts.end(),
                      [&](std::string_view part) { return lower.find(part) != std::string::npos; });
      if (named) break;
    }
  }
  // The pinyin key font draws each key and its toned vowel with one glyph, so
  // text set in it with real tone marks would read back as keys (in a PDF's
  // text, in a copy from a browser); its own source face stands in for it.
  if (!face.name.empty() && face.name != pm6::kPinyinFontName) face.families.push_back(face.name);
  for (const std::string& family : look->families) {
    if (family != face.name) face.families.push_back(family);
  }
  face.generic = look->generic;
  return face;
}

std::string CssFontFamily(const FaceChoice& face) {
  std::string css;
  for (const std::string& family : face.families) {
    css += '"';
    // A face name comes from the document: quotes, backslashes, angle
    // brackets and control characters are written as CSS escapes, so that no
    // name ends the string or the style sheet it stands in.
    for (const char c : family) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&') {
        static constexpr char kHex[] = "0123456789abcdef";
        css += '\\';
        css += kHex[byte >> 4];
        css += kHex[byte & 15];
        css += ' ';
      } else {
        css += c;
      }
    }
    css += "\", ";
  }
  css += face.generic == GenericFamily::kSerif ? "serif" : "sans-serif";
  return css;
}

}  // namespace glossa::render

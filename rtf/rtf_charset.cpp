#include "rtf/rtf_charset.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <string>

#include "base/gbk_codec.h"

namespace glossa::rtf {
namespace {

// Windows-1252 at 0x80..0x9F; the five bytes it leaves undefined keep their
// C1 value, as Windows itself decodes them. 0xA0..0xFF are Latin-1.
constexpr char16_t kWestern80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

int codePageOfCharset(std::int32_t charset) {
  switch (charset) {
    case 0:  // ANSI
    case 2:  // symbol fonts: bytes are glyph numbers, shown as Latin-1
      return kCodePageWestern;
    case 77:
      return 10000;  // Macintosh Roman
    case 255:
      return 437;  // OEM
    case 134:      // GB2312, written by every Chinese Windows program as GBK
      return kCodePageGbk;
    case 128:
      return 932;
    case 129:
      return 949;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    default:
      return 0;
  }
}

std::u16string decodeBytes(std::string_view bytes, int codePage) {
  if (codePage == kCodePageGbk) return gbk::Decode(bytes);
  if (codePage != kCodePageWestern && codePage > 0) {
    QStringDecoder decoder(("windows-" + std::to_string(codePage)).c_str());
    if (decoder.isValid()) {
      const QString text = decoder.decode(QByteArrayView(bytes.data(), bytes.size()));
      return text.toStdU16String();
    }
  }
  std::u16string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(b >= 0x80 && b < 0xA0 ? kWestern80[b - 0x80] : char16_t{b});
  }
  return out;
}

}  // namespace glossa::rtf

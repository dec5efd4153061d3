#include "base/user_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/gbk_codec.h"
#include "base/utf16.h"

namespace glossa {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Also compared with the result of a u16string search: npos is the largest size_t for both types.
constexpr std::size_t kNone = std::string_view::npos;

// The length of the strict UTF-8 sequence (no overlongs, no surrogates, at
// most U+10FFFF) at `i`, with its code point in `*cp`; 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t i, std::uint32_t* cp) {
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  std::size_t len;
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    *cp = b0 & 0x1Fu;
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    *cp = b0 & 0x0Fu;
    len = 3;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    *cp = b0 & 0x07u;
    len = 4;
  } else {
    // Continuation bytes cannot start a sequence, C0 and C1 could only start overlong forms, and
    // F5 and above would pass U+10FFFF.
    return 0;
  }
  // A sequence cut off by the end of the input counts as none, so its lead byte is treated as bad.
  if (i + len > bytes.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    *cp = (*cp << 6) | (b & 0x3Fu);
  }
  // Two-byte overlongs are already ruled out by the lead byte. E0 80 80 gives 0 and fails here; ED
  // A0 80 gives the surrogate D800 and F4 90 80 80 gives 110000, which the next test refuses.
  const bool overlong = (len == 3 && *cp < 0x800) || (len == 4 && *cp < 0x10000);
  if (overlong || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) return 0;
  return len;
}

void AppendUtf16(std::uint32_t cp, std::u16string* out) {
  if (cp < 0x10000) {
    out->push_back(static_cast<char16_t>(cp));
  } else {
    // U+1F600 leaves F600 here; its upper ten bits, 3D, make D83D and its lower ten, 200, make
    // DE00.
    cp -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void AddBad(std::size_t offset, std::size_t count, TextDecoding* decoding) {
  // The first offset is taken while the total is still 0, so callers must report bad bytes in
  // rising order and with a count above 0.
  if (decoding->bad_bytes == 0) decoding->first_bad_byte = offset;
  decoding->bad_bytes += count;
}

// How UTF-8 reads `bytes`: valid sequences of more than one byte, and
// stretches of bytes in a row that start none.
struct Utf8Scan {
  // ASCII is not counted, because it reads the same in GBK and says nothing for UTF-8.
  std::size_t sequences = 0;
  std::size_t damaged = 0;
};

Utf8Scan ScanUtf8(std::string_view bytes) {
  Utf8Scan scan;
  std::uint32_t cp;
  bool in_damage = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len = Utf8SequenceAt(bytes, i, &cp);
    if (len == 0) {
      // Adds 1 only where a stretch begins. In E4 B8 41 both E4 and B8 start no sequence, but they
      // make one stretch, which the 41 ends.
      scan.damaged += !in_damage;
      in_damage = true;
      ++i;
    } else {
      scan.sequences += len > 1;
      in_damage = false;
      i += len;
    }
  }
  return scan;
}

// UTF-8 without a damaged byte, or with no more than one damaged stretch for
// every kMostlyUtf8Ratio valid multi-byte sequences.
bool IsMostlyUtf8(const Utf8Scan& scan) {
  return scan.damaged == 0 || scan.damaged * kMostlyUtf8Ratio <= scan.sequences;
}

// `bytes` from file offset `base` on as UTF-8, each bad byte as U+FFFD.
void DecodeUtf8(std::string_view bytes, std::size_t base, DecodedText* out) {
  // Enough for any input: a sequence never gives more units than it has bytes, and a bad byte
  // gives one unit.
  out->text.reserve(bytes.size());
  std::uint32_t cp;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len = Utf8SequenceAt(bytes, i, &cp);
    if (len == 0) {
      // Advancing a single byte finds the next good sequence as early as possible; each byte of a
      // broken one gets its own U+FFFD.
      AddBad(base + i, 1, &out->decoding);
      out->text.push_back(u'\uFFFD');
      ++i;
    } else {
      AppendUtf16(cp, &out->text);
      i += len;
    }
  }
}

// `bytes` from file offset `base` on as UTF-16, a lone surrogate as U+FFFD.
void DecodeUtf16(std::string_view bytes, std::size_t base, bool little, DecodedText* out) {
  std::u16string& text = out->text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
    text.push_back(static_cast<char16_t>(hi << 8 | lo));
  }
  // Surrogates are checked once all units are in place, since pairing depends on the unit that
  // follows. A valid pair is stepped over whole, so that its second half is not taken for a lone
  // one.
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (IsPairAt(text, k)) {
      ++k;
    } else if (IsSurrogate(text[k])) {
      // Unit k begins at byte base + 2k: with a two-byte mark, unit 3 is at offset 8. Both of its
      // bytes count as bad.
      AddBad(base + 2 * k, 2, &out->decoding);
      text[k] = u'\uFFFD';
    }
  }
  // An odd last byte is counted but adds no character. It comes after the loop to keep the offsets
  // rising.
  if (bytes.size() % 2 != 0) AddBad(base + bytes.size() - 1, 1, &out->decoding);
}

// `bytes` as GBK, every byte kept; the bad ones are those that start no GBK
// character.
void DecodeGbk(std::string_view bytes, DecodedText* out) {
  out->text = gbk::Decode(bytes);
  // Decoding keeps no offsets, so they are rebuilt by adding up each character's GBK length. An
  // ASCII letter and a two-byte character before an escaped byte put that byte at offset 3.
  std::size_t offset = 0;
  for (const char16_t c : out->text) {
    if (gbk::IsEscapedByte(c)) {
      AddBad(offset, 1, &out->decoding);
      ++offset;
    } else {
      offset += static_cast<std::size_t>(gbk::ByteLength(c));
    }
  }
}

struct NulBytes {
  // Split by offset because ASCII in UTF-16 has its zero byte on one side: "A" is 41 00 in
  // little-endian order, an odd offset, and 00 41 in big-endian order, an even one.
  std::size_t even = 0;
  std::size_t odd = 0;
  std::size_t first = kNone;
};

NulBytes FindNuls(std::string_view bytes) {
  NulBytes nuls;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\0') continue;
    if (nuls.first == kNone) nuls.first = i;
    ++(i % 2 == 0 ? nuls.even : nuls.odd);
  }
  return nuls;
}

// Whether a UTF-16 unit is one a text is made of: tabs and line ends, ASCII,
// Latin, Greek and Cyrillic letters, general punctuation (“ ” …), CJK
// punctuation, kana and bopomofo, characters and full-width forms.
bool IsTextUnit(unsigned unit) {
  return unit == '\t' || unit == '\n' || unit == '\r' || (unit >= 0x20 && unit <= 0x7E) ||
         (unit >= 0xA0 && unit <= 0x24F) || (unit >= 0x370 && unit <= 0x4FF) ||
         (unit >= 0x2000 && unit <= 0x206F) || (unit >= 0x3000 && unit <= 0x312F) ||
         (unit >= 0x3400 && unit <= 0x9FFF) || (unit >= 0xFF00 && unit <= 0xFFEF);
}

// The UTF-16 unit at byte `i` of `bytes` in one byte order.
unsigned UnitAt(std::string_view bytes, std::size_t i, bool little) {
  const auto first = static_cast<unsigned char>(bytes[i]);
  const auto second = static_cast<unsigned char>(bytes[i + 1]);
  return little ? (second << 8 | first) : (first << 8 | second);
}

// How many of the UTF-16 units of `bytes`, read in one byte order, are text
// units, the two units of a surrogate pair (an emoji) included; none when a
// unit is U+0000, which no text holds.
std::size_t TextUnits(std::string_view bytes, bool little) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned unit = UnitAt(bytes, i, little);
    if (unit == 0) return 0;
    if (IsHighSurrogate(static_cast<char16_t>(unit)) && i + 3 < bytes.size() &&
        IsLowSurrogate(static_cast<char16_t>(UnitAt(bytes, i + 2, little)))) {
      count += 2;
      i += 2;
    } else {
      count += IsTextUnit(unit);
    }
  }
  return count;
}

bool HasPrefix(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

Result<DecodedText> DecodeAs(std::string_view bytes, TextEncoding encoding, bool forced) {
  DecodedText out;
  out.decoding.encoding = encoding;
  out.decoding.forced = forced;
  switch (encoding) {
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: {
      // Either mark is skipped without comparing it with `encoding`; the callers let a mark decide
      // the byte order before they come here.
      const bool marked = HasPrefix(bytes, "\xFF\xFE") || HasPrefix(bytes, "\xFE\xFF");
      const std::size_t base = marked ? 2 : 0;
      DecodeUtf16(bytes.substr(base), base, encoding == TextEncoding::kUtf16Le, &out);
      // Searched in the decoded units, since single zero bytes are normal in UTF-16. Unit 5 after
      // a mark is reported as offset 12.
      if (const std::size_t nul = out.text.find(u'\0'); nul != kNone) {
        return Status::NotText(base + 2 * nul);
      }
      return out;
    }
    case TextEncoding::kUtf8:
    case TextEncoding::kGbk:
      break;
  }
  // Both decoders would accept a NUL as an ordinary character, so it is refused first, even when
  // the caller chose the encoding.
  if (const NulBytes nuls = FindNuls(bytes); nuls.first != kNone)
    return Status::NotText(nuls.first);
  if (encoding == TextEncoding::kGbk) {
    DecodeGbk(bytes, &out);
  } else {
    // The mark is cut off so that it does not appear in the text as U+FEFF; `base` keeps the
    // reported offsets true to the input.
    const std::size_t base = HasPrefix(bytes, kUtf8Bom) ? kUtf8Bom.size() : 0;
    DecodeUtf8(bytes.substr(base), base, &out);
  }
  return out;
}

// `bytes` without their NUL bytes, and the offsets those have in the file.
struct WithoutNuls {
  std::string bytes;
  std::vector<std::size_t> nuls;
};

WithoutNuls DropNuls(std::string_view bytes) {
  WithoutNuls out;
  out.bytes.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0') {
      out.nuls.push_back(i);
    } else {
      out.bytes.push_back(bytes[i]);
    }
  }
  return out;
}

// The file offset of byte `k` of the bytes without the NUL bytes at `nuls`
// (ascending).
std::size_t FileOffset(const std::vector<std::size_t>& nuls, std::size_t k) {
  for (const std::size_t nul : nuls) {
    if (nul > k) break;
    ++k;
  }
  return k;
}

// A UTF-8 text with stray NUL bytes (no more than one in kStrayNulRatio
// bytes): read without them, each bad byte of what is left as U+FFFD, the
// NUL bytes and the bad ones located in the file. Nothing when the NUL bytes
// are more, or, unless `marked` (the file begins with the UTF-8 mark), what
// is left is not mostly UTF-8.
std::optional<DecodedText> Utf8WithStrayNuls(std::string_view bytes, const NulBytes& nuls,
                                             bool marked) {
  if ((nuls.even + nuls.odd) * kStrayNulRatio > bytes.size()) return std::nullopt;
  const WithoutNuls left = DropNuls(bytes);
  if (!marked && !IsMostlyUtf8(ScanUtf8(left.bytes))) return std::nullopt;
  DecodedText out;
  out.decoding.encoding = TextEncoding::kUtf8;
  const std::size_t base = marked ? kUtf8Bom.size() : 0;
  DecodeUtf8(std::string_view(left.bytes).substr(base), base, &out);
  if (out.decoding.bad_bytes > 0) {
    out.decoding.first_bad_byte = FileOffset(left.nuls, out.decoding.first_bad_byte);
  }
  out.decoding.nul_bytes = left.nuls.size();
  out.decoding.first_nul_byte = left.nuls.front();
  return out;
}

// The byte order of UTF-16 without a mark, when the whole file reads as
// UTF-16 in it: an even number of bytes, no unit U+0000, and more than half
// the units text (IsTextUnit, surrogate pairs) in the order in which more of
// them are; where both orders have as many, the order the NUL bytes show
// when they stand at one parity only (at odd offsets: little-endian, as
// ASCII makes them).
std::optional<TextEncoding> Utf16OrderByPattern(std::string_view bytes, const NulBytes& nuls) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  const std::size_t little = TextUnits(bytes, true);
  const std::size_t big = TextUnits(bytes, false);
  bool little_endian;
  if (little != big) {
    little_endian = little > big;
  } else if (nuls.even == 0 || nuls.odd == 0) {
    little_endian = nuls.odd > 0;
  } else {
    return std::nullopt;
  }
  if ((little_endian ? little : big) * 2 <= bytes.size() / 2) return std::nullopt;
  return little_endian ? TextEncoding::kUtf16Le : TextEncoding::kUtf16Be;
}

// UTF-16 without a mark: the byte order its NUL bytes show, little-endian
// when they show none.
TextEncoding Utf16OrderOf(std::string_view bytes) {
  if (HasPrefix(bytes, "\xFE\xFF")) return TextEncoding::kUtf16Be;
  if (HasPrefix(bytes, "\xFF\xFE")) return TextEncoding::kUtf16Le;
  const NulBytes nuls = FindNuls(bytes);
  // 00 41 00 42 has two NULs at even offsets and none at odd ones, so it is big-endian. A tie,
  // zero on both sides included, gives little-endian.
  return nuls.even > nuls.odd ? TextEncoding::kUtf16Be : TextEncoding::kUtf16Le;
}

Result<DecodedText> Detect(std::string_view bytes) {
  if (HasPrefix(bytes, "\xFF\xFE")) return DecodeAs(bytes, TextEncoding::kUtf16Le, false);
  if (HasPrefix(bytes, "\xFE\xFF")) return DecodeAs(bytes, TextEncoding::kUtf16Be, false);
  const bool marked = HasPrefix(bytes, kUtf8Bom);
  const NulBytes nuls = FindNuls(bytes);
  if (nuls.first != kNone) {
    if (std::optional<DecodedText> utf8 = Utf8WithStrayNuls(bytes, nuls, marked)) {
      return *std::move(utf8);
    }
    if (!marked) {
      if (const std::optional<TextEncoding> order = Utf16OrderByPattern(bytes, nuls)) {
        return DecodeAs(bytes, *order, false);
      }
    }
    return Status::NotText(nuls.first);
  }
  if (marked || IsMostlyUtf8(ScanUtf8(bytes))) return DecodeAs(bytes, TextEncoding::kUtf8, false);
  Result<DecodedText> gbk = DecodeAs(bytes, TextEncoding::kGbk, false);
  std::size_t non_ascii = 0;
  for (const char c : bytes) non_ascii += static_cast<unsigned char>(c) >= 0x80;
  const std::size_t bad = gbk.ok() ? gbk->decoding.bad_bytes : 0;
  if (bad > 1 && bad * kNotTextRatio > non_ascii) {
    return Status::NotText(gbk->decoding.first_bad_byte);
  }
  return gbk;
}

void AppendUtf8(std::uint32_t cp, std::string* out) {
  // Surrogates must be dealt with by the caller, as nothing here stops them. U+4E00 takes the
  // three-byte branch and gives E4 B8 80.
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

Result<DecodedText> DecodeUserText(std::string_view bytes, EncodingChoice choice) {
  switch (choice) {
    case EncodingChoice::kDetect:
      return Detect(bytes);
    case EncodingChoice::kUtf8:
      return DecodeAs(bytes, TextEncoding::kUtf8, true);
    case EncodingChoice::kUtf16:
      // Only the byte order is worked out here; the choice of UTF-16 stands even if the bytes look
      // like something else.
      return DecodeAs(bytes, Utf16OrderOf(bytes), true);
    case EncodingChoice::kGbk:
      return DecodeAs(bytes, TextEncoding::kGbk, true);
  }
  return Detect(bytes);
}

bool IsMostlyUtf8(std::string_view bytes) { return IsMostlyUtf8(ScanUtf8(bytes)); }

std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name) {
  std::string lower(name);
  // Folds ASCII letters only, so the result does not depend on the locale. No name maps to
  // kDetect; an unknown or empty one gives nullopt.
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "gbk") return EncodingChoice::kGbk;
  if (lower == "utf-8" || lower == "utf8") return EncodingChoice::kUtf8;
  if (lower == "utf-16" || lower == "utf16") return EncodingChoice::kUtf16;
  return std::nullopt;
}

const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8:
      return "UTF-8";
    case TextEncoding::kUtf16Le:
      return "UTF-16LE";
    case TextEncoding::kUtf16Be:
      return "UTF-16BE";
    case TextEncoding::kGbk:
      return "GBK";
  }
  return "";
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  // Three bytes a unit is the most needed: a surrogate pair takes four bytes for its two units.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsPairAt(text, i)) {
      AppendUtf8(PairCodePoint(c, text[i + 1]), &out);
      ++i;
    } else if (IsSurrogate(c)) {
      // This also catches the escaped raw bytes that GBK decoding leaves in a text, so they cannot
      // be recovered from the UTF-8 form.
      AppendUtf8(0xFFFD, &out);
    } else {
      AppendUtf8(c, &out);
    }
  }
  return out;
}

}  // namespace glossa

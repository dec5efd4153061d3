/*
 * Reads a list of known characters and removes their pinyin from marked-up text.
 * ParseKnownCharacters turns UTF-8 text into a set of code points and stops at the first malformed
 * sequence or character that does not belong. PolyphonesAmong and BlankKnownPinyin both walk
 * "[F]character[C]pinyin[HK]" triples with NextTriple and decode the character with CharacterOf.
 * The former gathers the known characters that a script gives several toned readings; the latter
 * takes such a set, ready made, and leaves those characters their pinyin.
 */
#include "engine/known_characters.h"

#include <map>

#include "base/file_io.h"

namespace glossa {
namespace {

constexpr std::u16string_view kOpen = u"[F]";
constexpr std::u16string_view kPinyin = u"[C]";
constexpr std::u16string_view kClose = u"[HK]";
// The keys of the pinyin fonts that carry a tone (every toned vowel).
constexpr std::u16string_view kToneKeys = u"`1234567%^&*890-[{}]=+|\\";

bool IsChinese(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3134F) || c == 0x3007;  // 〇
}

bool IsSeparator(char32_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == 0x3000 || c == 0x3001 || c == 0xFF0C ||
         c == ',';
}

// The code point at `at` of `bytes`, moving `at` past it; false where the
// bytes are no UTF-8 (overlong forms and surrogates included).
bool NextCodePoint(std::string_view bytes, std::size_t& at, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char first = byte(at);
  std::size_t length = first < 0x80         ? 1
                       : (first >> 5) == 6  ? 2
                       : (first >> 4) == 14 ? 3
                       : (first >> 3) == 30 ? 4
                                            : 0;
  if (length == 0 || at + length > bytes.size()) return false;
  // The mask drops the length bits of the first byte, and each later byte adds six bits: E5 A5 BD
  // (好) gives 5, then 0x165, then 0x597D.
  c = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return false;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  // The least value for each length, indexed by the length. C0 80 decodes to 0, below the 0x80
  // that two bytes must reach, so it is refused as overlong.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  at += length;
  return true;
}

// Does not check `c` itself; a character that ParseKnownCharacters reports has already passed
// NextCodePoint, which refuses surrogates and values above 0x10FFFF.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// A triple of marked-up text: the character's units and where its pinyin
// lies, as the fill reads them (a "'" after the character is no part of it).
struct Triple {
  std::size_t character = 0, character_length = 0;
  std::size_t pinyin = 0, pinyin_length = 0;
  std::size_t end = 0;  // past its [HK]
};

// The next triple of `text` from `from`, or false.
bool NextTriple(std::u16string_view text, std::size_t from, Triple& t) {
  for (;;) {
    const std::size_t open = text.find(kOpen, from);
    if (open == std::u16string_view::npos) return false;
    const std::size_t pinyin = text.find(kPinyin, open + kOpen.size());
    if (pinyin == std::u16string_view::npos) return false;
    const std::size_t close = text.find(kClose, pinyin + kPinyin.size());
    if (close == std::u16string_view::npos) return false;
    t.character = open + kOpen.size();
    t.character_length = pinyin - t.character;
    // In "[F]好'[C]" the length drops from 2 to 1; with the mark counted, CharacterOf would see two
    // characters and return 0.
    if (t.character_length > 0 && text[pinyin - 1] == u'\'') --t.character_length;
    t.pinyin = pinyin + kPinyin.size();
    t.pinyin_length = close - t.pinyin;
    t.end = close + kClose.size();
    if (t.character_length == 1 || t.character_length == 2) return true;
    // Resumes just after this [F], not after the [HK], because a stray [F] may have swallowed the
    // start of a real triple: in "[F]abc[F]好[C]x[HK]" the second try finds 好.
    from = open + kOpen.size();
  }
}

char32_t CharacterOf(std::u16string_view text, const Triple& t) {
  const char16_t first = text[t.character];
  if (t.character_length == 2) {
    const char16_t second = text[t.character + 1];
    // Two units are one character only as a surrogate pair: D840 DC00 gives 0x10000 + (0x40 << 10)
    // + 0 = 0x20000.
    if (first >= 0xD800 && first <= 0xDBFF && second >= 0xDC00 && second <= 0xDFFF)
      return 0x10000 + ((char32_t{first} - 0xD800) << 10) + (second - 0xDC00);
    return 0;  // two characters: no triple of one
  }
  return first;
}

}  // namespace

const ErrorKind kNotAChineseCharacter = {
    "not a Chinese character",
    [](const Status& status) {
      const char32_t c = status.character();
      return (status.path().empty() ? std::string() : PathForMessage(status.path()) + ": ") +
             "line " + std::to_string(status.line()) + ": \"" +
             (c < 0x20
                  ? std::string("\\x") + "0123456789abcdef"[c >> 4] + "0123456789abcdef"[c & 15]
                  : Utf8(c)) +
             "\" is no Chinese character";
    },
    false};

std::filesystem::path KnownCharactersFile(const DataLocations& locations) {
  // Joined to an empty folder, the name would become a path relative to the working directory, so
  // the result stays empty instead.
  return locations.user_data.empty() ? std::filesystem::path()
                                     : locations.user_data / kKnownCharactersFile;
}

Result<KnownCharacters> ParseKnownCharacters(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  KnownCharacters known;
  std::size_t line = 1;
  bool comment = false;
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t c = 0;
    // Decoding comes before the comment test, so bytes that are not UTF-8 fail the whole list even
    // inside a comment.
    if (!NextCodePoint(bytes, at, c)) {
      return Status::InvalidData("line " + std::to_string(line) + " is not UTF-8");
    }
    if (c == '\n') {
      ++line;
      comment = false;
    } else if (comment || IsSeparator(c)) {
      continue;
    } else if (c == '#') {
      comment = true;
    } else if (IsChinese(c)) {
      known.characters.insert(c);
    } else {
      ErrorFields fields;
      fields.character = c;
      fields.line = line;
      return Status::Of(kNotAChineseCharacter, std::move(fields));
    }
  }
  return known;
}

Result<KnownCharacters> LoadKnownCharacters(const std::filesystem::path& path) {
  Result<std::string> bytes = ReadFileBytes(path, kMaxKnownCharactersBytes);
  if (!bytes.ok()) return bytes.status();
  Result<KnownCharacters> known = ParseKnownCharacters(bytes.value());
  // The parser sees only bytes and cannot name the file, so the path is added here for the message
  // to start with.
  if (!known.ok()) return known.status().About(FileRole::kUnnamed, path);
  return known;
}

std::set<char32_t> PolyphonesAmong(const Script& script, const KnownCharacters& known) {
  std::map<char32_t, std::set<std::u16string>> readings;
  std::u16string find, replacement;
  for (std::size_t i = 0; i < script.size(); ++i) {
    std::u16string_view text;
    std::u16string_view find_view;
    // Where the script gives no whole views, the texts are built in the two strings outside the
    // loop. `text` then points into `replacement`, which the next entry may overwrite, so the
    // readings are stored as strings of their own.
    if (!script.WholeTexts(i, &find_view, &text)) {
      script.Texts(i, &find, &replacement);
      text = replacement;
    }
    if (text.find(kOpen) == std::u16string_view::npos) continue;
    Triple t;
    for (std::size_t from = 0; NextTriple(text, from, t); from = t.end) {
      const char32_t c = CharacterOf(text, t);
      if (known.characters.count(c) == 0) continue;
      const std::u16string_view pinyin = text.substr(t.pinyin, t.pinyin_length);
      // A reading without a tone key is not counted, so a character with one toned reading and a
      // neutral one is no polyphone.
      if (pinyin.find_first_of(kToneKeys) == std::u16string_view::npos) continue;  // neutral
      readings[c].insert(std::u16string(pinyin));
    }
  }
  std::set<char32_t> polyphones;
  for (const auto& [c, read] : readings) {
    // Readings are compared as written, unit by unit, and the set merges repeats, so the same
    // pinyin in many entries counts once.
    if (read.size() > 1) polyphones.insert(c);
  }
  return polyphones;
}

std::size_t BlankKnownPinyin(std::u16string& marked_up, const KnownCharacters& known,
                             const std::set<char32_t>& polyphones) {
  // Counts the places blanked, not the distinct characters; a triple whose pinyin was already
  // empty adds nothing.
  std::size_t blanked = 0;
  Triple t;
  for (std::size_t from = 0; NextTriple(marked_up, from, t);) {
    const char32_t c = CharacterOf(marked_up, t);
    if (t.pinyin_length > 0 && known.characters.count(c) != 0 && polyphones.count(c) == 0) {
      marked_up.erase(t.pinyin, t.pinyin_length);
      // The erased units lay before the end, so it moves back with them: for "[F]好[C]ha2[HK]" from
      // 14 to 11. Unadjusted, the search would start three units too late and could miss the next
      // [F].
      t.end -= t.pinyin_length;
      ++blanked;
    }
    from = t.end;
  }
  return blanked;
}

}  // namespace glossa

// Characters the pupils know: their cells keep the character and leave the
// pinyin blank, so that pinyin stands only over what a class has yet to
// learn (生字).
//
// The list is a UTF-8 text (a byte-order mark allowed): one or more Chinese
// characters a line, spaces, tabs and the marks 、，, between them ignored,
// "#" starting a comment to the end of the line. A line with anything else
// (a letter, a digit, a character that is no Chinese character) is an error
// that names the line and the character.
//
// A polyphone keeps its pinyin even when it is known: a pupil who knows 长
// as cháng still needs to be told where it is zhǎng. A character is a
// polyphone when the replacement script gives it more than one toned
// reading in the triples its replacements write (the neutral tone, which
// words give many characters, does not count as a reading of its own: 子 in
// 桌子 is still the zǐ a pupil knows). So the script in use decides, and an
// edited script's readings count as soon as it is edited.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "base/data_location.h"
#include "base/status.h"
#include "engine/script.h"

namespace glossa {

// The name of the list in the user's data folder ($XDG_DATA_HOME/glossa).
inline constexpr std::string_view kKnownCharactersFile = "known.txt";
// The largest list read.
inline constexpr std::size_t kMaxKnownCharactersBytes = std::size_t{1} << 20;

struct KnownCharacters {
  std::set<char32_t> characters;
};

// Where the user's list is: kKnownCharactersFile in the user's data folder
// (empty when there is none). The option is off unless a front end reads it.
std::filesystem::path KnownCharactersFile(const DataLocations& locations);

// A line of the list holds what is no Chinese character: Status::line() is
// the line (from 1), Status::character() the first such character, and
// Status::path() the list's file where one was read.
extern const ErrorKind kNotAChineseCharacter;

// The list in `bytes`. Fails with kNotAChineseCharacter on a line that holds
// anything but Chinese characters, and with kInvalidData, "line N is not
// UTF-8", on bytes that are no UTF-8.
Result<KnownCharacters> ParseKnownCharacters(std::string_view bytes);

// The list in the file `path`: fails as ReadFileBytes does and as
// ParseKnownCharacters does, naming the file.
Result<KnownCharacters> LoadKnownCharacters(const std::filesystem::path& path);

// The characters of `known` that `script` reads in more than one way.
std::set<char32_t> PolyphonesAmong(const Script& script, const KnownCharacters& known);

// Blanks the pinyin of every triple of `marked_up` whose character is in
// `known` and not in `polyphones`; returns how many it blanked.
std::size_t BlankKnownPinyin(std::u16string& marked_up, const KnownCharacters& known,
                             const std::set<char32_t>& polyphones);

}  // namespace glossa

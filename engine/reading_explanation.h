// Why each character of a marked-up text reads as it does: its script's
// one-character default (doubtful or not), a section of two or more
// characters (a word, a guard or a context section: its find text, its line
// in the script), or an entry of the user's word lists. A diagnostic for a
// script's author or an editor: it reads every section of the script once,
// which the pass never does.
//
// A triple without "'" after its character is its character's default. One
// with "'" was written by the earliest section whose replacement, triple for
// triple (what stands between triples aside), stands in the text over it
// with this triple marked; an added section (marker line 0) is the user's
// entry of the same characters, found in the lists.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script.h"
#include "engine/user_words.h"

namespace glossa {

enum class ReadingSource {
  kDefault,          // the character's one-character section
  kDoubtfulDefault,  // the same, marked doubtful: `others` names the other readings
  kSection,          // a section of two or more characters: `word`, `line`
  kContext,          // the same, whose replacement keeps a neighbour's default
  kUserWord,         // an entry of a word list: `word`, `list`, `line`
  kUnknown,          // written with "'" by no section found
};

struct ExplainedReading {
  char16_t character = 0;
  std::u16string reading;  // keys, as the triple holds it
  ReadingSource source = ReadingSource::kDefault;
  std::u16string word;            // the characters of the section or the entry
  std::size_t line = 0;           // the section's marker line, or the entry's line
  std::filesystem::path list;     // kUserWord: the list's file
  std::u16string other_readings;  // kDoubtfulDefault
};

// One explanation for each triple of `marked_up` (ScanTriples) whose
// character is of two bytes in GBK, in order. `script` is the one the text
// was marked up with, `lists` the word lists it was compiled with (entries
// not found there are kUnknown).
std::vector<ExplainedReading> ExplainReadings(const Script& script, std::u16string_view marked_up,
                                              const std::vector<WordList>& lists);

}  // namespace glossa

// The user's word lists: readings a user gives words and characters, applied
// over the replacement script through the compiled-script cache.
//
// A list is a UTF-8 text file ($XDG_DATA_HOME/glossa/words.txt for the user's
// own), one entry a line: the word, white space, then one syllable for each
// of its characters, separated by white space, in tone marks or tone numbers
// (engine/pinyin_syllables.h); "#" starts a comment, and blank lines are
// ignored:
//
//   银行 yín háng     # a word
//   行 xing2          # a character
//
// An entry of two or more characters wins over the script wherever the word
// appears; one of one character changes only that character's default, so
// that the script's words still decide (行 háng leaves 行走 xíng zǒu).
// Compiled into the script (UserWordSections): each word as a section placed
// before the script's first section of two or more characters (its words)
// that follows the one-character sections of all the word's characters,
// each finding the word as the script's one-character sections write its
// characters (their default triples, tags included) and writing the entry's
// triples with "'" after each character, as the script's own words do, so
// that no later section rewrites them; the characters as sections after the
// script's last, each turning the character's default triple that is left
// into the entry's. A later entry of the same word replaces an earlier one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "engine/content_hash.h"
#include "engine/pinyin_syllables.h"
#include "engine/script.h"
#include "engine/script_compiler.h"

namespace glossa {

// The largest list read: 16 MiB.
inline constexpr std::size_t kMaxWordListBytes = std::size_t{16} << 20;

struct WordEntry {
  std::u16string word;
  std::vector<Syllable> readings;  // one a character
  std::size_t line = 0;            // from 1
};

struct WordList {
  std::filesystem::path file;
  std::vector<WordEntry> entries;
};

// The entries of a list's bytes; `file` names it in errors. Fails with
// kInvalidData, "words.txt:3: ..." (the file's name and the line), at the
// first line that holds a byte that is no UTF-8, a character outside GBK, a
// syllable that is no Mandarin syllable, or not one syllable a character.
Result<WordList> ParseWordList(std::string_view bytes, const std::filesystem::path& file);

// What is wrong with a list's line, for a front end to say in its words.
struct WordListProblem {
  enum Kind {
    kBadByte,        // a byte that is no UTF-8
    kOutsideGbk,     // `what`, a character of the word, is not in GBK
    kSyllableCount,  // the word `what` has `characters` characters but `syllables` syllables
    kNoSyllable,     // `what` is no Mandarin syllable (or has two tones)
  };
  std::filesystem::path file;
  std::size_t line = 0;  // from 1
  Kind kind = kBadByte;
  std::u16string what;
  std::size_t characters = 0;
  std::size_t syllables = 0;
};

// The first line of the list's bytes that ParseWordList refuses; nothing
// when it takes them all.
std::optional<WordListProblem> FirstProblem(std::string_view bytes,
                                            const std::filesystem::path& file);

// A list's file as read, not yet parsed: a run whose script is in the cache
// with the lists' bytes never parses them (they were when the image was made).
struct WordListFile {
  std::filesystem::path file;
  std::string bytes;
};

// The list file `path`, of at most kMaxWordListBytes, read as ReadFileBytes
// reads. A user's own list that does not exist is empty when
// `missing_is_empty`.
Result<WordListFile> ReadWordListFile(const std::filesystem::path& path, bool missing_is_empty);

// Whether `status`, from LoadScriptWithWords, is a bad line of a list (an
// error of the user's input) rather than a failure to read the script.
bool IsWordListError(const Status& status);

// The bytes of a list `bytes` with the entry `word` `readings` added as its
// last line (which wins over any earlier entry of the word).
std::string ListWithEntry(std::string_view bytes, std::u16string_view word,
                          const std::vector<Syllable>& readings);

// The user's own list: words.txt in the user's data folder (empty when
// there is none).
std::filesystem::path UserWordListPath(const std::filesystem::path& user_data);

// The sections that apply the lists `files` (in order, a later entry of a
// word replacing an earlier one) to a script as it is compiled. Named by the
// hashes of the files' bytes; Prepare parses them, and fails at the first
// bad line. `files` must outlive it.
class UserWordSections final : public SectionAdditions {
 public:
  explicit UserWordSections(const std::vector<WordListFile>& files);
  // No list holds a byte.
  bool empty() const { return hash_ == ContentHash{}; }

  ContentHash hash() const override { return hash_; }
  Status Prepare() override;
  // What the last Prepare said; Ok before it.
  const Status& prepared() const { return prepared_; }
  void Before(std::u16string_view find, std::u16string_view replacement,
              std::vector<AddedSection>& added) override;
  void AtEnd(std::vector<AddedSection>& added) override;

 private:
  struct Entry {
    std::u16string word;
    std::vector<Syllable> readings;
  };
  // The triples of `entry`, each behind the tone tag of its reading where
  // the script's defaults have tags (`tagged`), else behind what stands
  // before its character's default triple.
  std::u16string Triples(const Entry& entry, bool tagged) const;
  void AddWords(std::vector<AddedSection>& added);

  const std::vector<WordListFile>& files_;  // outlives this
  Status prepared_;
  std::vector<Entry> words_;       // two or more characters, the longest first
  std::vector<Entry> characters_;  // one character
  ContentHash hash_;
  // Of the script being compiled: each needed character's default triple,
  // whether its tone tags are in use, which words were added.
  std::map<char16_t, std::u16string> defaults_;
  bool tags_ = false;
  bool defaults_grew_ = false;  // a default was met since the words were last tried
  std::vector<bool> added_;
};

// The script at `path` (as LoadScript, engine/data_files.h) with `lists`
// applied, through the cache: a run whose script and lists are unchanged
// maps the image compiled with them.
Result<Script> LoadScriptWithWords(const std::filesystem::path& path,
                                   const std::vector<WordListFile>& lists);

// The script of a file's bytes `bytes` with `lists` applied, compiled in
// memory with no cache (for the web page, which holds its script's bytes
// and keeps the image itself): the image LoadScriptWithWords maps for the
// same file and lists. Fails at a list's first bad line (kInvalidData, as
// ParseWordList), and with kNoSections (naming `path`) for a script of no
// sections.
Result<Script> ScriptWithWords(std::string bytes, const std::vector<WordListFile>& lists,
                               const std::filesystem::path& path);

}  // namespace glossa

/*
 * Parses word lists into readings and feeds them, as extra sections, into the compilation of a
 * replacement script. Bytes go through ParseList, which stops at the first problem; Prepare merges
 * the entries of the lists and splits them into words and single characters. While the script is
 * compiled, Before gathers the default triples of the needed characters and adds the words whose
 * characters all have one; AtEnd adds what is left and clears that state for another compilation.
 * Prepare must run before Before and AtEnd, since it fills the tables they look in.
 */
#include "engine/user_words.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/gbk_codec.h"
#include "base/user_text.h"
#include "base/utf16.h"
#include "engine/cache_folder.h"
#include "engine/data_files.h"
#include "engine/script_cache.h"
#include "engine/template_fill.h"

namespace glossa {
namespace fs = std::filesystem;

namespace {

std::string Counted(std::size_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// The part of a default triple from its "[F]" on, and what stands before it
// (a tone tag).
std::u16string_view TripleOf(std::u16string_view triple) {
  const std::size_t open = triple.find(kTripleOpen);
  return open == std::u16string_view::npos ? triple : triple.substr(open);
}
// The complement of TripleOf: without a "[F]" the whole text counts as triple and the tag is
// empty.
std::u16string_view TagOf(std::u16string_view triple) {
  const std::size_t open = triple.find(kTripleOpen);
  return open == std::u16string_view::npos ? std::u16string_view() : triple.substr(0, open);
}

bool IsToneTag(std::u16string_view tag) { return tag == u"P" || tag == u"Q"; }

// The entries of a list into `list`, or the first line that is wrong, with
// the English words of ParseWordList's error in `message`.
std::optional<WordListProblem> ParseList(std::string_view bytes, const fs::path& file,
                                         WordList* list, std::string* message) {
  // Sets the message while building the problem, so the two agree. The counts stay 0 except where
  // the syllable check fills them in.
  const auto problem = [&](std::size_t line, WordListProblem::Kind kind, std::u16string what,
                           const std::string& english) {
    *message = PathForMessage(file) + ":" + std::to_string(line) + ": " + english;
    return WordListProblem{file, line, kind, std::move(what), 0, 0};
  };
  Result<DecodedText> decoded = DecodeUserText(bytes, EncodingChoice::kUtf8);
  if (!decoded.ok() || decoded->decoding.bad_bytes > 0) {
    const std::size_t at = decoded.ok() ? decoded->decoding.first_bad_byte : 0;
    const std::size_t line =
        1 + static_cast<std::size_t>(
                std::count(bytes.begin(), bytes.begin() + std::min(at, bytes.size()), '\n'));
    return problem(line, WordListProblem::kBadByte, {},
                   "a byte that is no UTF-8, at offset " + std::to_string(at));
  }
  std::u16string_view text = decoded->text;
  std::size_t line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t end = std::min(text.find(u'\n'), text.size());
    std::u16string_view content = text.substr(0, end);
    // The last line may lack its newline; remove_prefix past the end would be undefined, so the
    // step is capped at the size.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Cut before splitting, so a line of comment alone yields no words and is skipped, though it
    // still counts as a line.
    content = content.substr(0, std::min(content.find(u'#'), content.size()));
    const std::vector<std::u16string_view> words = BlankSeparated(content);
    if (words.empty()) continue;
    WordEntry entry;
    entry.word = std::u16string(words[0]);
    entry.line = line;
    for (std::size_t i = 0; i < entry.word.size(); ++i) {
      const char16_t c = entry.word[i];
      // Once this loop passes, no unit is half of a pair, so size() is the number of characters,
      // which the syllable check below relies on.
      if (IsSurrogate(c) || gbk::ByteLength(c) != 2) {
        const std::u16string character = entry.word.substr(i, IsPairAt(entry.word, i) ? 2 : 1);
        return problem(line, WordListProblem::kOutsideGbk, character,
                       ToUtf8(character) + " is no character of GBK");
      }
    }
    // The first word is the entry itself: 银行 yín splits into two words, which leaves one syllable
    // for two characters and is refused.
    const std::size_t syllables = words.size() - 1;
    if (syllables != entry.word.size()) {
      WordListProblem p =
          problem(line, WordListProblem::kSyllableCount, entry.word,
                  ToUtf8(entry.word) + " has " + Counted(entry.word.size(), "character") + " but " +
                      Counted(syllables, "syllable"));
      p.characters = entry.word.size();
      p.syllables = syllables;
      return p;
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
      Result<Syllable> s = ParseSyllable(words[i]);
      if (!s.ok()) {
        return problem(line, WordListProblem::kNoSyllable, std::u16string(words[i]),
                       s.status().message());
      }
      entry.readings.push_back(std::move(s).value());
    }
    list->entries.push_back(std::move(entry));
  }
  return std::nullopt;
}

}  // namespace

Result<WordList> ParseWordList(std::string_view bytes, const fs::path& file) {
  WordList list;
  list.file = file;
  std::string message;
  // A value from ParseList means failure; the partly filled list is then dropped.
  if (ParseList(bytes, file, &list, &message)) return Status::InvalidData(message);
  return list;
}

std::optional<WordListProblem> FirstProblem(std::string_view bytes, const fs::path& file) {
  WordList list;
  std::string message;
  return ParseList(bytes, file, &list, &message);
}

Result<WordListFile> ReadWordListFile(const fs::path& path, bool missing_is_empty) {
  std::error_code ec;
  // The error_code overload does not throw for a failed lookup. When a missing file is not allowed
  // to be empty, ReadFileBytes is left to report it.
  if (missing_is_empty && !fs::exists(path, ec)) return WordListFile{path, {}};
  Result<std::string> bytes = ReadFileBytes(path, kMaxWordListBytes);
  if (!bytes.ok()) return bytes.status();
  return WordListFile{path, std::move(bytes).value()};
}

bool IsWordListError(const Status& status) {
  // LoadScriptWithWords marks script failures with FileRole::kScript but passes a list's status on
  // as it is, so the unnamed role tells the two apart.
  return status.code() == ErrorCode::kInvalidData && status.role() == FileRole::kUnnamed;
}

std::string ListWithEntry(std::string_view bytes, std::u16string_view word,
                          const std::vector<Syllable>& readings) {
  std::string list(bytes);
  // Without this, an entry added to a list with no final newline would run into its last line.
  if (!list.empty() && list.back() != '\n') list.push_back('\n');
  list += ToUtf8(word);
  for (const Syllable& s : readings) list += " " + ToUtf8(ToneMarked(s));
  list.push_back('\n');
  return list;
}

fs::path UserWordListPath(const fs::path& user_data) {
  // Joining an empty folder with the name would give a path relative to the working directory, so
  // an empty folder gives an empty path.
  return user_data.empty() ? fs::path() : user_data / "words.txt";
}

UserWordSections::UserWordSections(const std::vector<WordListFile>& files) : files_(files) {
  std::string named;
  for (const WordListFile& f : files) {
    // Files with no bytes add nothing, so lists that are all empty leave hash_ at its default,
    // which is what empty() tests. The order of the files changes the hash, as it can change which
    // entry wins.
    if (!f.bytes.empty()) named += HashOf(f.bytes).Hex() + "\n";
  }
  if (!named.empty()) hash_ = HashOf(named);
}

Status UserWordSections::Prepare() {
  std::map<std::u16string, std::vector<Syllable>> entries;
  for (const WordListFile& f : files_) {
    Result<WordList> list = ParseWordList(f.bytes, f.file);
    if (!list.ok()) return prepared_ = list.status();
    // Assignment, not emplace, lets a later entry replace an earlier one, within a list and across
    // lists. The members are touched only after every list has parsed.
    for (WordEntry& e : list->entries) entries[std::move(e.word)] = std::move(e.readings);
  }
  words_.clear();
  characters_.clear();
  defaults_.clear();
  for (auto& [word, readings] : entries) {
    (word.size() == 1 ? characters_ : words_).push_back({word, std::move(readings)});
  }
  // The longest first, as the script's own words, so that a word inside a
  // longer one does not take its characters first.
  std::stable_sort(words_.begin(), words_.end(),
                   [](const Entry& a, const Entry& b) { return a.word.size() > b.word.size(); });
  // Runs parallel to words_ by index, so it is sized after the sort and words_ must not be
  // reordered afterwards.
  added_.assign(words_.size(), false);
  for (const Entry& e : words_) {
    // An empty string stands for a default not met yet. Giving every needed character its key here
    // is what lets the later at() calls succeed.
    for (char16_t c : e.word) defaults_.emplace(c, std::u16string());
  }
  for (const Entry& e : characters_) defaults_.emplace(e.word[0], std::u16string());
  return prepared_ = Status::Ok();
}

std::u16string UserWordSections::Triples(const Entry& entry, bool tagged) const {
  std::u16string triples;
  for (std::size_t i = 0; i < entry.word.size(); ++i) {
    const Syllable& s = entry.readings[i];
    const std::u16string_view tag = TagOf(defaults_.at(entry.word[i]));
    // The tone tags say the tone of the reading that follows them: a fourth
    // tone Q, any other P, none for the neutral tone.
    if (!tagged) {
      // Nothing: the section finds the triple alone.
    } else if (tags_ && (tag.empty() || IsToneTag(tag))) {
      if (s.tone != 0) triples += s.tone == 4 ? u"Q" : u"P";
    } else {
      // A tag that is no tone tag is kept as the script wrote it, since it does not depend on the
      // reading.
      triples += tag;
    }
    triples += kTripleOpen;
    triples.push_back(entry.word[i]);
    // The mark after the character keeps a find text that expects the separator straight after it
    // from matching this triple.
    triples += u"'";
    triples += kTripleSeparator;
    triples += SyllableKeys(s);
    triples += kTripleClose;
  }
  return triples;
}

void UserWordSections::AddWords(std::vector<AddedSection>& added) {
  // Only a default met since the last time can let another word be added.
  if (!defaults_grew_) return;
  defaults_grew_ = false;
  for (std::size_t w = 0; w < words_.size(); ++w) {
    if (added_[w]) continue;
    const Entry& e = words_[w];
    AddedSection section;
    bool known = true;
    for (char16_t c : e.word) {
      const std::u16string& triple = defaults_.at(c);
      known = known && !triple.empty();
      // Joins the defaults in word order, tags included: defaults A and B give the find text AB,
      // the form the word has once the one-character sections have run.
      section.find += triple;
    }
    // A word is added once the script has given each of its characters a
    // default; one whose character has none by the end cannot be found.
    if (!known) continue;
    section.replacement = Triples(e, true);
    added.push_back(std::move(section));
    // Each word is added once per compilation; AtEnd resets the flags.
    added_[w] = true;
  }
}

void UserWordSections::Before(std::u16string_view find, std::u16string_view replacement,
                              std::vector<AddedSection>& added) {
  std::size_t non_ascii = 0;
  for (char16_t c : find) non_ascii += c >= 0x80;
  // A find text of one non-ASCII unit may supply a default, one with two or more is a word of the
  // script that ours must precede, and any other is passed over. So 行 is recorded here, while 银行
  // triggers AddWords.
  if (find.size() == 1 && non_ascii == 1) {
    const auto it = defaults_.find(find[0]);
    // Only the first replacement holding a triple becomes the default; a later section for the
    // same character leaves it alone.
    if (it != defaults_.end() && it->second.empty() &&
        replacement.find(kTripleOpen) != std::u16string_view::npos) {
      it->second = std::u16string(replacement);
      // Stays true once a tone tag is seen, so Triples can also tag characters whose own default
      // has none.
      tags_ = tags_ || IsToneTag(TagOf(replacement));
      defaults_grew_ = true;
    }
  } else if (non_ascii >= 2) {
    AddWords(added);
  }
}

void UserWordSections::AtEnd(std::vector<AddedSection>& added) {
  // Catches words whose last default came after the script's final section of two or more
  // characters. They go in before the single characters, which would otherwise rewrite the
  // defaults these words search for.
  AddWords(added);
  for (const Entry& e : characters_) {
    const std::u16string& triple = defaults_.at(e.word[0]);
    if (triple.empty()) continue;
    // After the script's last section the triple stands alone: what stood
    // before it (a tone tag) is gone or is left where it is.
    added.push_back({std::u16string(TripleOf(triple)), Triples(e, false)});
  }
  // Ready for another compilation.
  for (auto& [c, triple] : defaults_) triple.clear();
  tags_ = false;
  defaults_grew_ = false;
  added_.assign(words_.size(), false);
}

Result<Script> LoadScriptWithWords(const fs::path& path, const std::vector<WordListFile>& lists) {
  UserWordSections sections(lists);
  // With no list bytes there is nothing to add, so the script loads the plain way.
  if (sections.empty()) return LoadScript(path);
  Result<Script> script = LoadCompiledScript(path, kMaxScriptBytes, CacheFolder(), &sections);
  if (!script.ok()) {
    // A bad line of a list stays the user's error, not the script's.
    if (!sections.prepared().ok()) return sections.prepared();
    return script.status().As(FileRole::kScript);
  }
  if (script->size() == 0) return Status::Of(kNoSections).About(FileRole::kScript, path);
  return script;
}

Result<Script> ScriptWithWords(std::string bytes, const std::vector<WordListFile>& lists,
                               const fs::path& path) {
  UserWordSections sections(lists);
  // Parses the lists up front, so a bad line is returned before any compiling starts.
  if (Status prepared = sections.Prepare(); !prepared.ok()) return prepared;
  auto image = std::make_shared<const std::string>(
      CompileScriptBytes(std::move(bytes), sections.empty() ? nullptr : &sections));
  Result<Script> script = Script::FromImage(*image, image);
  if (!script.ok()) return script.status().As(FileRole::kScript);
  if (script->size() == 0) return Status::Of(kNoSections).About(FileRole::kScript, path);
  return script;
}

}  // namespace glossa

#include "engine/annotate_notes.h"

#include "base/gbk_codec.h"
#include "base/utf16.h"

namespace glossa {
namespace {

Note Count(NoteKind kind, std::size_t count = 0) {
  Note note;
  note.kind = kind;
  note.count = count;
  return note;
}

// A character that shows nothing, or moves the cursor, in a message.
bool ShowsAsCode(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void AppendCode(char16_t c, std::u16string* out) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  *out += u"<U+";
  // Takes the four hex digits from the top down: U+0009 gives 0, 0, 0, 9.
  for (int shift = 12; shift >= 0; shift -= 4) out->push_back(kHex[(c >> shift) & 0xF]);
  out->push_back(u'>');
}

Note Characters(NoteKind kind, std::size_t count, const std::u16string& characters) {
  Note note = Count(kind, count);
  std::size_t shown = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    // Tested before a character is taken, so a list of exactly kCharactersShown is not marked as
    // cut. A surrogate pair counts as one.
    if (shown == kCharactersShown) {
      note.cut = true;
      break;
    }
    ++shown;
    const char16_t c = characters[i];
    if (IsPairAt(characters, i)) {
      // Steps over the pair's second unit here, as the loop passes only one; otherwise that unit
      // would come up again as a lone surrogate.
      note.shown += characters.substr(i++, 2);
    } else if (ShowsAsCode(c) || IsSurrogate(c)) {
      AppendCode(c, &note.shown);
    } else {
      note.shown.push_back(c);
    }
  }
  return note;
}

// Whether the fill can set `c` in a cell at all: a character of two bytes
// in GBK. Outside GBK (😀, 𠮷, Hangul), control characters, a kept raw byte
// or a cut surrogate pair it cannot, whatever the script said of it.
bool CanBeSet(char16_t c) { return !IsSurrogate(c) && gbk::ByteLength(c) == 2; }

// Characters of the text, counted (a surrogate pair is one) and in text order.
struct CharacterList {
  std::size_t count = 0;
  std::u16string characters;
};

// The characters that got no triple: those the script could have given a
// reading, and those that cannot be set in any case.
struct UnmarkedCharacters {
  CharacterList without_reading;
  CharacterList cannot_be_set;
};

UnmarkedCharacters SplitUnmarked(const std::u16string& unmarked) {
  UnmarkedCharacters split;
  for (std::size_t i = 0; i < unmarked.size(); ++i) {
    const std::size_t length = IsPairAt(unmarked, i) ? 2 : 1;
    CharacterList& list = CanBeSet(unmarked[i]) ? split.without_reading : split.cannot_be_set;
    ++list.count;
    list.characters.append(unmarked, i, length);
    i += length - 1;
  }
  return split;
}

}  // namespace

std::vector<Note> NotesOf(const AnnotateReport& report) {
  std::vector<Note> notes;
  if (report.text_used < report.text_length) {
    Note cut = Count(NoteKind::kTextCut, report.text_used);
    cut.total = report.text_length;
    notes.push_back(cut);
  }
  if (report.document_limit_reached)
    notes.push_back(Count(NoteKind::kDocumentLimit, report.documents));
  if (report.script_incomplete) notes.push_back(Count(NoteKind::kScriptIncomplete));
  if (report.script_damaged_line != 0) {
    notes.push_back(Count(NoteKind::kScriptDamaged, report.script_damaged_line));
  }
  const FillCounts& c = report.counts;
  if (c.characters_dropped > 0) {
    notes.push_back(Characters(NoteKind::kCharactersDropped, c.characters_dropped, c.dropped));
  }
  const UnmarkedCharacters unmarked = SplitUnmarked(c.unmarked);
  if (const std::size_t skipped = c.triples_skipped + unmarked.cannot_be_set.count; skipped > 0) {
    notes.push_back(Characters(NoteKind::kCharactersSkipped, skipped,
                               c.skipped + unmarked.cannot_be_set.characters));
  }
  if (unmarked.without_reading.count > 0) {
    notes.push_back(Characters(NoteKind::kCharactersUnmarked, unmarked.without_reading.count,
                               unmarked.without_reading.characters));
  }
  if (c.pinyin_blanked > 0) notes.push_back(Count(NoteKind::kPinyinBlanked, c.pinyin_blanked));
  if (c.malformed_end) notes.push_back(Count(NoteKind::kMalformedEnd));
  if (report.row_breaks_ignored > 0)
    notes.push_back(Count(NoteKind::kRowBreaksIgnored, report.row_breaks_ignored));
  if (!report.doubts.empty())
    notes.push_back(Count(NoteKind::kReadingsDoubtful, report.doubts.size()));
  return notes;
}

}  // namespace glossa

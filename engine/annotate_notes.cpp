/*
 * Turns the counts and flags of a finished run's report into notes, testing each in a fixed order
 * and adding a note only where there is something to tell. Notes that name characters are built by
 * Characters on top of Count, with control characters and lone surrogates written out as codes.
 */
#include "engine/annotate_notes.h"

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
  const FillCounts& c = report.counts;
  if (c.characters_dropped > 0) {
    notes.push_back(Characters(NoteKind::kCharactersDropped, c.characters_dropped, c.dropped));
  }
  if (c.triples_skipped > 0) {
    notes.push_back(Characters(NoteKind::kCharactersSkipped, c.triples_skipped, c.skipped));
  }
  if (c.characters_unmarked > 0) {
    notes.push_back(Characters(NoteKind::kCharactersUnmarked, c.characters_unmarked, c.unmarked));
  }
  if (c.pinyin_blanked > 0) notes.push_back(Count(NoteKind::kPinyinBlanked, c.pinyin_blanked));
  if (c.malformed_end) notes.push_back(Count(NoteKind::kMalformedEnd));
  if (report.row_breaks_ignored > 0)
    notes.push_back(Count(NoteKind::kRowBreaksIgnored, report.row_breaks_ignored));
  return notes;
}

}  // namespace glossa

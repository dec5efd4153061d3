#include "engine/annotate_notes.h"

namespace glossa {
namespace {

Note Count(NoteKind kind, std::size_t count = 0) {
  Note note;
  note.kind = kind;
  note.count = count;
  return note;
}

Note Characters(NoteKind kind, std::size_t count, const std::u16string& characters) {
  Note note = Count(kind, count);
  std::size_t cut = characters.size();
  if (cut > kCharactersShown) {
    cut = kCharactersShown;
    // A surrogate pair stays whole.
    if (characters[cut - 1] >= 0xD800 && characters[cut - 1] <= 0xDBFF) --cut;
    note.cut = true;
  }
  note.shown = characters.substr(0, cut);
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
  if (report.script_incomplete) notes.push_back(Count(NoteKind::kScriptIncomplete));
  const FillCounts& c = report.counts;
  if (c.characters_dropped > 0) {
    notes.push_back(Characters(NoteKind::kCharactersDropped, c.characters_dropped, c.dropped));
  }
  if (c.triples_skipped > 0) {
    notes.push_back(Characters(NoteKind::kCharactersSkipped, c.triples_skipped, c.skipped));
  }
  if (c.pinyin_blanked > 0) notes.push_back(Count(NoteKind::kPinyinBlanked, c.pinyin_blanked));
  if (c.malformed_end) notes.push_back(Count(NoteKind::kMalformedEnd));
  return notes;
}

}  // namespace glossa

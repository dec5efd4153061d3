// What a finished run tells the user about the text that did not reach the
// document, as data: which notes there are and which characters they name.
// The window and the command line each put a note into their own words.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/annotate.h"

namespace glossa {

// The most characters a note names; a longer list is cut there.
inline constexpr std::size_t kCharactersShown = 40;

enum class NoteKind {
  kTextCut,             // count of total units were taken (the run's limit)
  kDocumentLimit,       // the text filled count documents, the most a run writes
  kScriptIncomplete,    // the script's last section was unfinished and not applied
  kScriptDamaged,       // line count of the script holds a byte that is no text in its encoding
  kCharactersDropped,   // count characters found no free cell
  kCharactersSkipped,   // count characters cannot be set: not two bytes in GBK (outside GBK,
                        // control characters, raw bytes), whether the script gave them a
                        // triple or not
  kCharactersUnmarked,  // count characters of two bytes in GBK got no triple from the script
  kPinyinBlanked,       // count readings too long or not single-byte: blank cells
  kMalformedEnd,        // an unclosed triple ended the placing
  kRowBreaksIgnored,    // count row breaks not kept: the template's rows are not known
  kReadingsDoubtful,    // count polyphonic characters read by their common reading
};

struct Note {
  NoteKind kind = NoteKind::kTextCut;
  std::size_t count = 0;
  std::size_t total = 0;  // kTextCut: the units of the whole text
  // The first kCharactersShown of the characters meant, for display: a control
  // character or a lone surrogate stands as its code, "<U+0009>".
  std::u16string shown;
  bool cut = false;  // `shown` holds fewer than there are
};

// The notes of `report`, in the order above; none for a run where everything
// reached the document.
std::vector<Note> NotesOf(const AnnotateReport& report);

}  // namespace glossa

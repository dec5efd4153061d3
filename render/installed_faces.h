// Which of a face's families this machine has, through fontconfig: the name
// a word-processor file gives the face.
//
// LibreOffice takes a face by the first name a file gives it and, when that
// face is missing, puts in one of its own choice (a Hei face for KaiTi on a
// Debian machine with Noto CJK), never the next name of a list; Word takes
// the one alternative name of its font table. So a DOCX or ODT names the
// face the machine that writes it has (AR PL UKai CN for KaiTi on Debian,
// KaiTi itself where it is installed) and gives the document's own name as
// the alternative, for Word where the first is missing. The web build, for
// which Debian has no fontconfig, links installed_faces_none.cpp instead: no
// face is installed there, so the file names the document's own face first.
#pragma once

#include <string>

#include "render/page_fonts.h"

namespace glossa::render {

// The first of face.families installed here; the first of them when none is
// (or the face's name when it has none).
std::string InstalledFamily(const FaceChoice& face);

}  // namespace glossa::render

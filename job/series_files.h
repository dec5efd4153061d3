// Where the documents of a series go on disk, and the older members of a
// series that a shorter run would leave behind.
//
// A series whose first document is poem.pm6 goes on as poem-2.pm6,
// poem-3.pm6, ... beside it (SeriesDocumentPath, engine/document_assembly.h).
// "Beside it" is beside the file the first document really replaces: through
// a symbolic link, the link's target's folder and name. A device, a pipe or
// any other file that is no regular file takes the first document only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "engine/template_layout.h"

namespace glossa::job {

struct SeriesFiles {
  std::vector<std::filesystem::path> paths;  // where each document goes, the first as given
  std::size_t left_out = 0;  // documents the first's file (a device, a pipe) cannot be followed by
  std::filesystem::path base;  // the file the further names are made from (the link's target)
};

// The files of a series of `count` documents whose first is `first`. Looks
// at the file system (links, file kinds), writes nothing.
SeriesFiles PlanSeriesFiles(const std::filesystem::path& first, std::size_t count);

struct OlderMembers {
  std::vector<std::filesystem::path> documents;  // of the template: to be removed
  std::vector<std::filesystem::path> others;     // named as members, but no such document: kept
};

// The older members of the series of `files` that a run of files.paths.size()
// documents leaves behind: the files named as members k > that count
// (BASE-k.EXT beside files.base), from k = count + 1 up to the first name
// that is free, as a run writes its series without gaps; each a regular file
// (not a link) that is a document of the template `template_bytes`: as long
// as it, and equal to it in every byte outside `layout`'s filled ranges:
// those are `documents`. A file so named that is none of them (a
// document of another template, any other file) is one of `others`; a file
// named otherwise (BASE-notes.pm6) is never listed. Each in the order of k.
OlderMembers OlderSeriesMembers(const SeriesFiles& files, std::string_view template_bytes,
                                const TemplateLayout& layout);

}  // namespace glossa::job

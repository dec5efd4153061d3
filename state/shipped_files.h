// The data files Glossa ships that the settings dialog offers by name, each
// with the words that tell the user what it is for: the replacement scripts
// and the templates. The first of each is the default, which an empty setting
// stands for.
#pragma once

#include <QtGlobal>

namespace glossa {

struct ShippedFile {
  const char16_t* name;  // the file's name in the data folders
  // What it is for, as the dialog lists it: the source text of the list's
  // translation (UTF-8).
  const char* description;
};

inline constexpr ShippedFile kShippedScripts[] = {
    {u"RUBETA.DAT",
     QT_TRANSLATE_NOOP("glossa::DataFileChooser", "现代文章：“一”“不”按实际读音标变调（默认）")},
    {u"RUBETA-CITATION.DAT", QT_TRANSLATE_NOOP("glossa::DataFileChooser", "“一”“不”一律标本调")},
    {u"RUBETA-CLASSICAL.DAT",
     QT_TRANSLATE_NOOP("glossa::DataFileChooser", "古诗文：文读音，实词不标轻声")},
};

inline constexpr ShippedFile kShippedTemplates[] = {
    {u"RUBETA.PRO",
     QT_TRANSLATE_NOOP("glossa::DataFileChooser", "紧凑：16 磅宋体，每行 21 字，A4 四页（默认）")},
    {u"RUBETA-LARGE.PRO",
     QT_TRANSLATE_NOOP("glossa::DataFileChooser", "大字：28 磅楷体，每行 12 字，供低年级学生")},
};

}  // namespace glossa

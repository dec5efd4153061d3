// The data files Glossa ships that the settings dialog offers by name, each
// with the words that tell the user what it is for: the replacement scripts
// and the templates. The first of each is the default, which an empty setting
// stands for.
#pragma once

namespace glossa {

struct ShippedFile {
  const char16_t* name;         // the file's name in the data folders
  const char16_t* description;  // what it is for, as the dialog lists it
};

inline constexpr ShippedFile kShippedScripts[] = {
    {u"RUBETA.DAT", u"现代文章：“一”“不”按实际读音标变调（默认）"},
    {u"RUBETA-CITATION.DAT", u"“一”“不”一律标本调"},
    {u"RUBETA-CLASSICAL.DAT", u"古诗文：文读音，实词不标轻声"},
};

inline constexpr ShippedFile kShippedTemplates[] = {
    {u"RUBETA.PRO", u"标准：16 磅宋体，每行 21 字，A4 四页（默认）"},
    {u"RUBETA-LARGE.PRO", u"大字：28 磅楷体，每行 12 字，供低年级学生"},
};

}  // namespace glossa

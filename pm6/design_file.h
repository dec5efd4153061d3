// Page designs as files: a small UTF-8 text of `key = value` lines, one a
// line, `#` starting a comment, blank lines ignored. Every key is optional
// and may appear once; what a file leaves out is the default shown:
//
//   name = 标准                    the design's name (--design NAME finds it)
//   purpose = 各类文章             what it is for, as a list of designs shows it
//   paper = A4                     A4, A5, B5, 16K or Letter
//   orientation = portrait         portrait or landscape
//   margins = auto                 auto (cells centred, a quarter inch at least
//                                  from each edge), or millimetres: one value
//                                  for all four, or top right bottom left
//   character_size = 16            points (tenths allowed: 15.5)
//   pinyin_size = 9                points
//   pinyin_gap = 0                 points between a pinyin and its character
//   columns = auto                 cells a row, or auto: as many as fit
//   rows = auto                    rows a page, or auto: as many as fit
//   pages = auto                   the most pages, or auto: as many as the
//                                  filled ranges of a template hold
//   cells = plain                  plain, 田字格 (or tian), 米字格 (or mi)
//   pinyin_lines = no              yes: 四线三格 under each row's pinyin
//   face = song                    song (宋体, SimSun), kai (楷体, KaiTi) or
//                                  hei (黑体, SimHei): the face the document
//                                  names, as Windows knows it
//   centred_title = no             yes: the text's first line alone in the
//                                  first row, centred in it, as a title
//
// ParseDesign fails with kInvalidData and a message that names the line
// ("line 3: unknown key \"colums\""), or, for bytes that are no UTF-8 text
// or hold control characters (a picture given as a design), with
// kNotADesignFile, quoting nothing of them; LoadDesignFile puts the file's
// path before the message, or with the kinds, on the status. The named designs ship as
// data/designs/*.design.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_location.h"
#include "base/status.h"
#include "pm6/template_design.h"

namespace glossa::pm6 {

// The extension of design files, and the folder of the data folders that
// holds the shipped ones.
inline constexpr std::string_view kDesignExtension = ".design";
inline constexpr std::string_view kDesignFolder = "designs";
// The largest design file read: a design is a few hundred bytes.
inline constexpr std::size_t kMaxDesignBytes = 64 * 1024;
// The error of bytes that are no design file's text: "pic.png: is no
// design file (...)" on the command line, in the window's words there.
extern const ErrorKind kNotADesignFile;

struct NamedDesign {
  std::string name;     // UTF-8; may be empty
  std::string purpose;  // UTF-8; may be empty
  PageDesign design;
};

// The design that `text` (a design file's bytes, UTF-8 with or without a
// byte-order mark) describes.
Result<NamedDesign> ParseDesign(std::string_view text);

// The design as a file's text, which ParseDesign reads back as the same
// design (the page size is written as the paper it is).
std::string DesignText(const NamedDesign& design);

// The design in the file `path`.
Result<NamedDesign> LoadDesignFile(const std::filesystem::path& path);

// The shipped designs' files, in name order: `designs/` of the user's data
// folder and of the shipped one (a user's file of the same name first).
std::vector<std::filesystem::path> DesignFiles(const DataLocations& locations);

// The design `name_or_path` names: the path of a design file (it has a
// folder part or ends in .design), else the design whose name or file name
// (without .design) is `name_or_path`. Fails with kNotFound naming it when
// there is no such design, and as LoadDesignFile does.
Result<NamedDesign> FindDesign(const DataLocations& locations, std::string_view name_or_path);

}  // namespace glossa::pm6

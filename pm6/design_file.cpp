/*
 * Turns the text of a page design into a PageDesign and back, and finds design files in the data
 * folders. Parser takes the text line by line and Set stores each value as it comes, except that
 * paper and orientation wait for the last line, as either may come first. The finished design must
 * then pass TemplateDesign. DesignText writes the keys in a fixed order, from the same paper and
 * face tables the parser reads. LoadDesignFile adds the path to errors, and FindDesign loads
 * through it.
 */
#include "pm6/design_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>

#include "base/file_io.h"

namespace glossa::pm6 {
namespace fs = std::filesystem;

const ErrorKind kNotADesignFile = {
    "not a design file",
    [](const Status& status) {
      // The path is empty when the text went straight to ParseDesign; LoadDesignFile supplies it
      // through About.
      const std::string file =
          status.path().empty() ? std::string() : PathForMessage(status.path()) + ": ";
      return file + "is no design file (a design file is UTF-8 text of key = value lines)";
    },
    false};

namespace {

struct Paper {
  std::string_view name;
  int width_mm, height_mm;  // portrait
};
// Names are compared without case and written back as spelled here. The first entry is the
// parser's default paper.
constexpr std::array<Paper, 5> kPapers = {{
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"B5", 176, 250},
    {"16K", 184, 260},
    {"Letter", 0, 0},  // 8.5 x 11 inches, in twips below
}};
constexpr int kLetterWidth = 12240, kLetterHeight = 15840;

// A twip is 1/1440 inch and an inch 25.4 mm: A4's 210 mm is 302400 / 25.4 = 11905.5, rounded to
// 11906, and its 297 mm gives 16838.
int MmToTwips(double mm) { return static_cast<int>(std::lround(mm * 1440.0 / 25.4)); }
double TwipsToMm(int twips) { return twips * 25.4 / 1440.0; }

std::pair<int, int> PaperTwips(const Paper& p) {
  // A width of 0 marks the one paper measured in inches; another entry with width 0 would also
  // come out as Letter.
  if (p.width_mm == 0) return {kLetterWidth, kLetterHeight};
  return {MmToTwips(p.width_mm), MmToTwips(p.height_mm)};
}

struct Face {
  // The word DesignText writes. It must be among the spellings too, or the written text would not
  // read back.
  std::string_view key;
  std::string_view font;  // the name the document stores
  // In lower case, because Set lowers the value before it compares.
  std::vector<std::string_view> spellings;
};
const std::vector<Face>& Faces() {
  static const std::vector<Face> faces = {
      {"song", "SimSun", {"song", "宋体", "simsun"}},
      {"kai", "KaiTi", {"kai", "楷体", "kaiti"}},
      {"hei", "SimHei", {"hei", "黑体", "simhei"}},
  };
  return faces;
}

std::string_view Trimmed(std::string_view s) {
  // A carriage return counts as space, so the lines of a CRLF file, split at the LF alone, lose it
  // here.
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // Only ASCII letters change. The bytes of a Chinese word lie outside A to Z, so 宋体 still matches
  // its spelling.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The words of a value, split at spaces.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  // Trimming on each round means that a run of spaces gives no empty word.
  while (!(s = Trimmed(s)).empty()) {
    std::size_t end = s.find_first_of(" \t");
    words.push_back(s.substr(0, end));
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
  }
  return words;
}

// Whether `bytes` are text as a design file holds it: UTF-8 without a
// control character other than tab, CR and LF. Anything else (a picture, an
// archive, a file in another encoding) is no design file, and no line of it
// is quoted back.
bool IsDesignText(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      if (b < 0x20 && b != '\t' && b != '\r' && b != '\n') return false;
      if (b == 0x7F) return false;
      ++i;
      continue;
    }
    // The length of the sequence the lead byte starts, and the least code
    // point of that length (no overlong forms), up to U+10FFFF.
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    // Length 0 is a stray continuation byte or a lead byte that could only start an overlong form.
    // The size check keeps the loop below inside the text.
    if (length == 0 || b > 0xF4 || i + length > bytes.size()) return false;
    // The mask leaves the lead byte's payload bits. For 宋, E5 AE 8B, the steps are 5, 0x16E and
    // 0x5B8B.
    std::uint32_t cp = b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    // E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must reach, and is refused; so
    // are the surrogates.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// A number from `text` between `least` and `most`, or nothing.
std::optional<double> Number(std::string_view text, double least, double most) {
  // strtod needs a terminated string, which a view does not promise.
  const std::string s(text);
  char* end = nullptr;
  const double n = std::strtod(s.c_str(), &end);
  // The number must use up the whole text, so "16pt" fails. Without their own tests an empty text
  // would read as 0, and a NaN would pass both range comparisons.
  if (s.empty() || *end != '\0' || !std::isfinite(n) || n < least || n > most) return std::nullopt;
  return n;
}

// Good for one Parse: the line count, paper and orientation are members that are not reset, so
// ParseDesign makes a new Parser each time.
class Parser {
 public:
  Result<NamedDesign> Parse(std::string_view text) {
    // The byte-order mark is valid UTF-8 and would otherwise become part of the first key, which
    // would then be unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (!IsDesignText(text)) return Status::Of(kNotADesignFile);
    NamedDesign out;
    out.design.character_font = "SimSun";
    // Sizes are in tenths of a point: 160 is 16 points.
    out.design.character_size = 160;
    out.design.pinyin_size = 90;
    std::set<std::string> seen;
    while (!text.empty()) {
      // Counted before blank and comment lines are skipped, so that messages give the line's place
      // in the file.
      ++line_;
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      // The cut is at the first # wherever it stands, so no value can hold one.
      if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
      line = Trimmed(line);
      if (line.empty()) continue;
      const std::size_t equals = line.find('=');
      if (equals == std::string_view::npos) return Fail("is no \"key = value\" line");
      const std::string key = Lower(Trimmed(line.substr(0, equals)));
      const std::string_view value = Trimmed(line.substr(equals + 1));
      // The key is already in lower case, so "Paper" after "paper" is a repeat, even with the same
      // value.
      if (!seen.insert(key).second) return Fail("repeats the key \"" + key + "\"");
      if (value.empty() && key != "name" && key != "purpose")
        return Fail("gives \"" + key + "\" no value");
      Status set = Set(key, value, out);
      if (!set.ok()) return set;
    }
    // The table is portrait, so landscape is one swap: A4 becomes 16838 by 11906. The longest side
    // in it is far below the 32767 an int16_t holds.
    out.design.page_width = static_cast<std::int16_t>(paper_.first);
    out.design.page_height = static_cast<std::int16_t>(paper_.second);
    if (landscape_) std::swap(out.design.page_width, out.design.page_height);
    // The specification itself is dropped; the call is made for its checks, so that a design that
    // cannot work fails while it is read.
    Result<DocumentSpec> fits = TemplateDesign(out.design);
    if (!fits.ok()) {
      const Status& unfit = fits.status();
      constexpr char kDoesNotWork[] = "the design does not work: ";
      // Too many cells a row or rows a page keep their kind, for a front end
      // to name the field.
      if (unfit.Is(kTooManyColumns) || unfit.Is(kTooManyRows)) {
        ErrorFields fields;
        fields.detail = kDoesNotWork + unfit.detail();
        fields.count = unfit.count();
        fields.limit = unfit.limit();
        return Status::Of(*unfit.kind(), std::move(fields));
      }
      return Status::InvalidData(kDoesNotWork + unfit.message());
    }
    return out;
  }

 private:
  Status Fail(const std::string& why) const {
    return Status::InvalidData("line " + std::to_string(line_) + " " + why);
  }
  Status Bad(const std::string& key, const std::string& what) const {
    return Fail("gives \"" + key + "\" a value that is not " + what);
  }

  // Tenths of a point from a size in points.
  std::optional<std::uint16_t> Tenths(std::string_view value, double most) const {
    const std::optional<double> points = Number(value, 1, most);
    if (!points) return std::nullopt;
    // 15.5 points give 155, and 15.54 rounds to the same. The callers allow at most 200 points, so
    // 2000 is the largest result.
    return static_cast<std::uint16_t>(std::lround(*points * 10));
  }

  // A count, or 0 for "auto".
  std::optional<std::size_t> Count(std::string_view value, double most) const {
    // 0 is free to mean auto because Number takes nothing below 1 here; a written "0" is refused.
    if (Lower(value) == "auto") return 0;
    const std::optional<double> n = Number(value, 1, most);
    // A fraction is refused, not rounded: 2.5 differs from its floor 2.
    if (!n || *n != std::floor(*n)) return std::nullopt;
    return static_cast<std::size_t>(*n);
  }

  // A "no" is a set optional holding false, so callers must test the optional before they read its
  // value.
  static std::optional<bool> YesNo(std::string_view value) {
    const std::string v = Lower(value);
    if (v == "yes" || v == "true" || v == "1" || v == "on") return true;
    if (v == "no" || v == "false" || v == "0" || v == "off") return false;
    return std::nullopt;
  }

  // Expects the key in lower case and the value trimmed, as Parse passes them. An unknown key is
  // an error, so a misspelt one does not silently leave a default in place.
  Status Set(const std::string& key, std::string_view value, NamedDesign& out) {
    PageDesign& d = out.design;
    if (key == "name") {
      out.name = std::string(value);
    } else if (key == "purpose") {
      out.purpose = std::string(value);
    } else if (key == "paper") {
      const std::string v = Lower(value);
      auto it = std::find_if(kPapers.begin(), kPapers.end(),
                             [&](const Paper& p) { return Lower(p.name) == v; });
      if (it == kPapers.end()) return Bad(key, "A4, A5, B5, 16K or Letter");
      paper_ = PaperTwips(*it);
    } else if (key == "orientation") {
      const std::string v = Lower(value);
      if (v != "portrait" && v != "landscape") return Bad(key, "portrait or landscape");
      landscape_ = v == "landscape";
    } else if (key == "margins") {
      if (Lower(value) == "auto") {
        d.margins.reset();
        return Status::Ok();
      }
      std::vector<int> mm;
      for (std::string_view word : Words(value)) {
        const std::optional<double> n = Number(word, 0, 200);
        if (!n) return Bad(key, "auto or one to four lengths in millimetres from 0 to 200");
        mm.push_back(MmToTwips(*n));
      }
      // The order is top, right, bottom, left. Two values are top and bottom, then the sides: "20
      // 15" stands for 20 15 20 15. With three, the second serves both sides.
      if (mm.size() == 1) mm = {mm[0], mm[0], mm[0], mm[0]};
      if (mm.size() == 2) mm = {mm[0], mm[1], mm[0], mm[1]};
      if (mm.size() == 3) mm = {mm[0], mm[1], mm[2], mm[1]};
      // Five or more lengths end here; Parse has already refused an empty value.
      if (mm.size() != 4) return Bad(key, "auto or one to four lengths in millimetres");
      // The indices turn that order into top, bottom, left, right, which has to agree with the
      // order of the fields in Margins.
      d.margins = Margins{mm[0], mm[2], mm[3], mm[1]};
    } else if (key == "character_size") {
      std::optional<std::uint16_t> t = Tenths(value, 200);
      if (!t) return Bad(key, "a size from 1 to 200 points");
      d.character_size = *t;
    } else if (key == "pinyin_size") {
      std::optional<std::uint16_t> t = Tenths(value, 100);
      if (!t) return Bad(key, "a size from 1 to 100 points");
      d.pinyin_size = *t;
    } else if (key == "pinyin_gap") {
      const std::optional<double> n = Number(value, 0, 72);
      if (!n) return Bad(key, "a gap from 0 to 72 points");
      // Kept in twips, 20 to a point: a gap of 1.5 is 30.
      d.pinyin_gap = static_cast<int>(std::lround(*n * 20));
    } else if (key == "columns" || key == "rows" || key == "pages") {
      std::optional<std::size_t> n = Count(value, 999);
      if (!n) return Bad(key, "auto or a whole number from 1 to 999");
      (key == "columns" ? d.columns : key == "rows" ? d.rows : d.pages) = *n;
    } else if (key == "cells") {
      const std::string v = Lower(value);
      if (v == "plain") {
        d.cell_style = CellStyle::kPlain;
      } else if (v == "tian" || v == "田字格") {
        d.cell_style = CellStyle::kTian;
      } else if (v == "mi" || v == "米字格") {
        d.cell_style = CellStyle::kMi;
      } else {
        return Bad(key, "plain, 田字格 (tian) or 米字格 (mi)");
      }
    } else if (key == "pinyin_lines") {
      std::optional<bool> yes = YesNo(value);
      if (!yes) return Bad(key, "yes or no");
      d.pinyin_lines = *yes;
    } else if (key == "centred_title") {
      std::optional<bool> yes = YesNo(value);
      if (!yes) return Bad(key, "yes or no");
      d.centred_title = *yes;
    } else if (key == "face") {
      const std::string v = Lower(value);
      const auto& faces = Faces();
      auto it = std::find_if(faces.begin(), faces.end(), [&](const Face& f) {
        return std::find(f.spellings.begin(), f.spellings.end(), v) != f.spellings.end();
      });
      if (it == faces.end()) return Bad(key, "song (宋体), kai (楷体) or hei (黑体)");
      // The font name is kept, not the word given: kai, 楷体 and KaiTi all store KaiTi, from which
      // DesignText finds the key again.
      d.character_font = std::string(it->font);
    } else {
      return Fail("names the unknown key \"" + key + "\"");
    }
    return Status::Ok();
  }

  std::size_t line_ = 0;
  std::pair<int, int> paper_ = PaperTwips(kPapers[0]);
  bool landscape_ = false;
};

// "16", "5.5": tenths of a point as points.
std::string Points(int tenths) {
  // 155 gives "15.5" and 160 gives "16", without a zero decimal.
  std::string out = std::to_string(tenths / 10);
  if (tenths % 10 != 0) out += "." + std::to_string(tenths % 10);
  return out;
}

std::string Millimetres(int twips) {
  const double mm = TwipsToMm(twips);
  // Rounding to tenths undoes the rounding to twips: 20 mm is kept as 1134 twips, which is 20.0025
  // mm, and is written as 20. A twip is about 0.018 mm, so margins given in tenths come back
  // unchanged.
  const long tenths = std::lround(mm * 10);
  std::string out = std::to_string(tenths / 10);
  if (tenths % 10 != 0) out += "." + std::to_string(tenths % 10);
  return out;
}

std::string CountText(std::size_t n) { return n == 0 ? "auto" : std::to_string(n); }

}  // namespace

Result<NamedDesign> ParseDesign(std::string_view text) { return Parser().Parse(text); }

std::string DesignText(const NamedDesign& named) {
  const PageDesign& d = named.design;
  std::string out;
  if (!named.name.empty()) out += "name = " + named.name + "\n";
  if (!named.purpose.empty()) out += "purpose = " + named.purpose + "\n";
  // The design holds no orientation, so it is read off the sides; equal sides count as portrait.
  // The sides are then put in portrait order to look up the paper.
  const bool landscape = d.page_width > d.page_height;
  const int w = landscape ? d.page_height : d.page_width;
  const int h = landscape ? d.page_width : d.page_height;
  for (const Paper& p : kPapers) {
    // Exact equality works for a parsed design, whose sides went through the same rounding in
    // PaperTwips.
    if (PaperTwips(p) == std::make_pair(w, h)) out += "paper = " + std::string(p.name) + "\n";
  }
  out += std::string("orientation = ") + (landscape ? "landscape" : "portrait") + "\n";
  if (d.margins) {
    out += "margins = " + Millimetres(d.margins->top) + " " + Millimetres(d.margins->right) + " " +
           Millimetres(d.margins->bottom) + " " + Millimetres(d.margins->left) + "\n";
  } else {
    out += "margins = auto\n";
  }
  out += "character_size = " + Points(d.character_size) + "\n";
  out += "pinyin_size = " + Points(d.pinyin_size) + "\n";
  // Half the twips are tenths of a point: 30 gives 15, written "1.5".
  out += "pinyin_gap = " + Points(d.pinyin_gap / 2) + "\n";
  out += "columns = " + CountText(d.columns) + "\n";
  out += "rows = " + CountText(d.rows) + "\n";
  out += "pages = " + CountText(d.pages) + "\n";
  out += std::string("cells = ") +
         (d.cell_style == CellStyle::kTian ? "田字格"
          : d.cell_style == CellStyle::kMi ? "米字格"
                                           : "plain") +
         "\n";
  out += std::string("pinyin_lines = ") + (d.pinyin_lines ? "yes" : "no") + "\n";
  for (const Face& f : Faces()) {
    if (f.font == d.character_font) out += "face = " + std::string(f.key) + "\n";
  }
  // Written only when on, so that the designs from before the key keep
  // their text, and with it the hash their templates are kept under.
  if (d.centred_title) out += "centred_title = yes\n";
  return out;
}

Result<NamedDesign> LoadDesignFile(const fs::path& path) {
  Result<std::string> bytes = ReadFileBytes(path, kMaxDesignBytes);
  if (!bytes.ok()) return bytes.status();
  Result<NamedDesign> design = ParseDesign(bytes.value());
  if (!design.ok()) {
    // A status with a kind words its own message and gets the path as a field; for the others the
    // path is put before the text.
    if (design.status().kind() != nullptr) return design.status().About(FileRole::kUnnamed, path);
    return Status::InvalidData(PathForMessage(path) + ": " + design.status().message());
  }
  return design;
}

std::vector<fs::path> DesignFiles(const DataLocations& locations) {
  std::map<std::string, fs::path> by_name;
  // The folder order matters: the user's folder comes second, so its entry replaces the shipped
  // one of the same file name. The map also sorts the result by file name.
  for (const fs::path& root : {locations.shipped, locations.user_data}) {
    if (root.empty()) continue;
    std::error_code error;
    // A folder that is missing or cannot be opened sets `error` and adds nothing; the other folder
    // is still listed.
    for (fs::directory_iterator it(root / kDesignFolder, error), end; !error && it != end;
         it.increment(error)) {
      if (it->path().extension() != kDesignExtension || !it->is_regular_file(error)) continue;
      by_name[it->path().filename().string()] = it->path();  // the user's last: theirs wins
    }
  }
  std::vector<fs::path> files;
  for (auto& [name, path] : by_name) files.push_back(path);
  return files;
}

Result<NamedDesign> FindDesign(const DataLocations& locations, std::string_view name_or_path) {
  const fs::path given{std::string(name_or_path)};
  // A bare "x.design" is taken as a path too, relative to the working folder.
  if (given.has_parent_path() || given.extension() == kDesignExtension)
    return LoadDesignFile(given);
  for (const fs::path& file : DesignFiles(locations)) {
    Result<NamedDesign> design = LoadDesignFile(file);
    // A match by file name returns whatever the load gave, so a damaged design asked for this way
    // reports its error, while other damaged files are passed over. The first match in file name
    // order wins, be it by file name or by the name inside.
    if (file.stem() == given) return design;
    if (design.ok() && design->name == name_or_path) return design;
  }
  return Status::InvalidData("no design is named \"" + std::string(name_or_path) +
                             "\" (a design file's path ends in .design)");
}

}  // namespace glossa::pm6

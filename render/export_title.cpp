#include "render/export_title.h"

#include <filesystem>

#include "base/user_text.h"

namespace glossa::render {
namespace {

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\u00A0' || c == u'\uFEFF';
}

bool IsLineBreak(char16_t c) {
  return c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029';
}

// A mark after which a title may end: the end of a sentence or a clause.
bool EndsAClause(char16_t c) {
  static constexpr std::u16string_view kMarks = u"。！？；：，、!?;:,.…";
  return kMarks.find(c) != std::u16string_view::npos;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

std::string ExportTitle(std::u16string_view text, std::string_view file_name) {
  while (!text.empty()) {
    std::size_t end = 0;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    // Control characters (a form feed, \x01) are no part of a title: they
    // stand as spaces, so that they are trimmed or kept apart.
    std::u16string shown(text.substr(0, end));
    for (char16_t& c : shown) {
      if (c < 0x20 || c == 0x7F) c = u' ';
    }
    std::u16string_view line = shown;
    text.remove_prefix(end < text.size() ? end + 1 : end);
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
    if (line.empty()) continue;
    // The units of the first kTitleCharacters characters.
    std::size_t units = 0;
    for (std::size_t n = 0; n < kTitleCharacters && units < line.size(); ++n) {
      units += IsHighSurrogate(line[units]) && units + 1 < line.size() ? 2 : 1;
    }
    if (units >= line.size()) return ToUtf8(line);
    for (std::size_t i = units; i > units / 2; --i) {
      if (EndsAClause(line[i - 1])) {
        // The clause without the comma or colon that ends it; a sentence's
        // own mark stays.
        static constexpr std::u16string_view kClauseMarks = u"，、；：,;:";
        std::u16string_view cut = line.substr(0, i);
        if (kClauseMarks.find(cut.back()) != std::u16string_view::npos) cut.remove_suffix(1);
        return ToUtf8(cut);
      }
    }
    return ToUtf8(line.substr(0, units)) + "\u2026";
  }
  const std::filesystem::path name{std::u8string(file_name.begin(), file_name.end())};
  const std::u8string stem = name.stem().u8string();
  if (!stem.empty() && stem != u8"-") return std::string(stem.begin(), stem.end());
  return "PMOUTPUT";
}

}  // namespace glossa::render

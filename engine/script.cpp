#include "engine/script.h"

#include <algorithm>

#include "base/gbk_codec.h"
#include "base/text_file.h"

namespace glossa {
namespace {

constexpr std::u16string_view kSectionMarker = u"[Found]";

// True when `line`, with spaces (U+0020 only) trimmed from both ends, is the
// marker. Tabs and other blanks are part of the line.
bool IsSectionMarker(std::u16string_view line) {
  std::size_t first = 0;
  std::size_t end = line.size();
  while (first < end && line[first] == u' ') ++first;
  while (end > first && line[end - 1] == u' ') --end;
  return line.substr(first, end - first) == kSectionMarker;
}

}  // namespace

Script Script::FromText(std::u16string text) {
  Script script;
  script.text_ = std::move(text);
  const std::u16string_view all = script.text_;
  const auto at = [&all](std::u16string_view line) {
    return static_cast<std::uint32_t>(line.data() - all.data());
  };
  script.line_ends_ = LineEndsOf(all);
  LineCursor lines(all, script.line_ends_);
  while (!lines.AtEnd()) {
    if (!IsSectionMarker(lines.Next())) continue;
    // The three lines of a section are data whatever they hold.
    std::u16string_view section[3];
    bool complete = true;
    for (std::u16string_view& line : section) {
      if (lines.AtEnd()) {
        complete = false;
        break;
      }
      line = lines.Next();
    }
    if (!complete) {
      script.incomplete_ = true;
      break;
    }
    script.spans_.push_back({at(section[0]), static_cast<std::uint32_t>(section[0].size()),
                             at(section[2]), static_cast<std::uint32_t>(section[2].size())});
  }
  return script;
}

std::size_t Script::MarkerLine(std::size_t i) const {
  // Every line end before the find text ends a line; the last of them ends
  // the marker's line. A CR LF is one CR.
  const char16_t end = line_ends_ == LineEnds::kLf ? u'\n' : u'\r';
  const std::u16string_view before = std::u16string_view(text_).substr(0, spans_[i].find_at);
  return static_cast<std::size_t>(std::count(before.begin(), before.end(), end));
}

Script Script::FromBytes(std::string_view bytes) { return FromText(gbk::Decode(bytes)); }

ScriptSection Script::section(std::size_t i) const {
  const Span& s = spans_[i];
  const std::u16string_view all = text_;
  return {all.substr(s.find_at, s.find_size), all.substr(s.replacement_at, s.replacement_size)};
}

}  // namespace glossa

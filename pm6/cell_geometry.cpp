#include "pm6/cell_geometry.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "base/gbk_codec.h"
#include "pm6/little_endian.h"

namespace glossa::pm6 {
namespace {

// Twips of a run's em, its line height and the depth of its baseline.
int Em(const CharacterRun& r) { return std::max(1, r.size * 2); }
int LineHeight(const CharacterRun& r) {
  return r.leading == CharacterRunRecord::kAutoLeading ? Em(r) * 6 / 5 : std::max(1, r.leading * 2);
}
int BaselineDepth(int line_height) { return line_height * 2 / 3; }

// The run or paragraph that covers byte `at` of its story, by the lengths of
// those before it; the last one when they all end before `at`.
template <typename T>
class CoveringCursor {
 public:
  explicit CoveringCursor(const std::vector<T>& items) : items_(items) {}
  const T& At(std::size_t at) {
    std::size_t end = 0;
    for (const T& item : items_) {
      end += item.length;
      if (at < end) return item;
    }
    return items_.back();
  }

 private:
  const std::vector<T>& items_;
};

struct Unit {
  std::size_t byte;  // first byte of the unit in the story
  int advance;       // twips
  bool cell;         // a two-byte cell, not a single-byte character
  std::uint16_t font, size;
};

// Sets a character story into lines and appends its cells.
void SetCharacterStory(std::size_t frame_index, const Frame& frame, const Story& story,
                       const TemplateLayout& layout, std::vector<Cell>& cells) {
  const std::string& t = story.text;
  const int width = std::max(1, frame.box.width());
  std::vector<std::vector<Unit>> lines(1);
  std::vector<int> line_widths(1, 0);
  std::vector<std::size_t> line_start(1, 0);
  auto new_line = [&](std::size_t at) {
    lines.emplace_back();
    line_widths.push_back(0);
    line_start.push_back(at);
  };
  CoveringCursor<CharacterRun> unit_runs(story.runs);
  for (std::size_t i = 0; i < t.size();) {
    const std::uint8_t b = GetU8(t, i);
    if (b == TextRecord::kParagraphEnd) {
      new_line(i + 1);
      ++i;
      continue;
    }
    const CharacterRun& run = unit_runs.At(i);
    const bool pair = i + 1 < t.size() && ((b == 0 && t[i + 1] == 0) || b >= 0x81);
    Unit u{i, pair ? Em(run) : Em(run) / 2, pair, run.font, run.size};
    if (b < 0x20 && !pair) u.advance = 0;  // tabs and control bytes take no room
    if (line_widths.back() + u.advance > width && !lines.back().empty()) new_line(i);
    lines.back().push_back(u);
    line_widths.back() += u.advance;
    i += pair ? 2 : 1;
  }

  // The depth of lines is held within int so that a huge story cannot
  // overflow it.
  CoveringCursor<CharacterRun> line_runs(story.runs);
  std::optional<CoveringCursor<Paragraph>> line_paragraphs;
  if (!story.paragraphs.empty()) line_paragraphs.emplace(story.paragraphs);
  long long y = frame.box.top;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const int height = LineHeight(line_runs.At(line_start[l]));
    int x = frame.box.left;
    if (line_paragraphs) {
      const std::uint8_t align = line_paragraphs->At(line_start[l]).align;
      if (align == kAlignRight) x += width - line_widths[l];
      if (align == kAlignCentre) x += (width - line_widths[l]) / 2;
    }
    const int top = static_cast<int>(y);
    for (const Unit& u : lines[l]) {
      if (u.cell) {
        Cell c;
        c.page = frame.page;
        c.x = x + u.advance / 2;
        c.y = top;
        const std::string_view bytes = std::string_view(t).substr(u.byte, 2);
        if (bytes[0] == 0 && bytes[1] == 0) {
          c.state = CellState::kEmpty;
        } else {
          c.character = gbk::Decode(bytes);
          c.state =
              bytes == layout.character_placeholder ? CellState::kPlaceholder : CellState::kFilled;
        }
        c.line = l;
        c.story_byte = u.byte;
        c.character_place = {frame_index,
                             {x, top, x + u.advance, top + height},
                             top + BaselineDepth(height),
                             u.font,
                             u.size};
        cells.push_back(std::move(c));
      }
      x += u.advance;
    }
    y = std::min<long long>(y + height, 1 << 28);
  }
}

bool IsCharacterStory(const Story& story, const std::vector<Font>& fonts) {
  const std::uint16_t font = story.runs.front().font;
  return font < fonts.size() && fonts[font].charset == kCharsetGb2312;
}

// The letters of a pinyin record, or nothing when `text` is no pinyin record.
std::optional<std::string> PinyinLetters(std::string_view text, std::size_t most) {
  if (text.size() != 2 + most || GetU8(text, 1) != 0 || GetU8(text, 0) > most) return std::nullopt;
  const std::size_t n = GetU8(text, 0);
  for (std::size_t i = 0; i < most; ++i) {
    const std::uint8_t c = GetU8(text, 2 + i);
    if (i < n ? (c < 0x21 || c > 0x7E) : c != 0) return std::nullopt;
  }
  return std::string(text.substr(2, n));
}

struct PinyinCell {
  std::size_t page;
  int x;  // centre of the text
  TextPlace place;
  bool placeholder;
  std::string letters;
  // The height the pairing measures from: the middle of the pinyin's line.
  long long middle() const { return place.box.top + place.box.height() / 2; }
};

PinyinCell SetPinyinStory(std::size_t frame_index, const Frame& frame, const Story& story,
                          bool placeholder, std::string letters) {
  const CharacterRun& run = story.runs.front();
  const int text_width = static_cast<int>(letters.size()) * Em(run) / 2;
  int x = (frame.box.left + frame.box.right) / 2;
  const std::uint8_t align = story.paragraphs.empty() ? 0 : story.paragraphs.front().align;
  if (align == kAlignLeft || align >= kAlignJustify) x = frame.box.left + text_width / 2;
  if (align == kAlignRight) x = frame.box.right - text_width / 2;
  const int height = LineHeight(run);
  const int left = x - text_width / 2, top = frame.box.top;
  return {frame.page,
          x,
          {frame_index,
           {left, top, left + text_width, top + height},
           top + BaselineDepth(height),
           run.font,
           run.size},
          placeholder,
          std::move(letters)};
}

// Pairs each pinyin cell with the character cell it stands over (see the
// header) and appends the pinyin left over as cells of their own: the
// nearest cell below it on its page whose width takes in the pinyin's
// centre, within two lines.
void PairPinyin(std::vector<Cell>& cells, const std::vector<PinyinCell>& pinyin) {
  // Character cells by page, sorted by x, for a range search.
  std::map<std::size_t, std::vector<std::size_t>> by_page;
  int widest = 1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    by_page[cells[i].page].push_back(i);
    widest = std::max(widest, cells[i].character_place.box.width());
  }
  for (auto& [page, ids] : by_page)
    std::sort(ids.begin(), ids.end(),
              [&](std::size_t a, std::size_t b) { return cells[a].x < cells[b].x; });

  std::vector<std::optional<std::pair<long long, std::size_t>>> best(cells.size());
  std::vector<bool> placed(pinyin.size(), false);
  for (std::size_t p = 0; p < pinyin.size(); ++p) {
    const PinyinCell& py = pinyin[p];
    auto page = by_page.find(py.page);
    if (page == by_page.end()) continue;
    const std::vector<std::size_t>& ids = page->second;
    auto from = std::lower_bound(ids.begin(), ids.end(), py.x - widest / 2,
                                 [&](std::size_t i, int x) { return cells[i].x < x; });
    std::optional<std::pair<long long, std::size_t>> pick;
    for (auto it = from; it != ids.end() && cells[*it].x <= py.x + widest / 2; ++it) {
      const Cell& c = cells[*it];
      const int height = c.character_place.box.height();
      if (2 * std::abs(c.x - py.x) > c.character_place.box.width()) continue;
      const long long gap = c.y - py.middle();
      if (gap < -height / 2 || gap > 2LL * height) continue;
      if (!pick || gap < pick->first) pick = std::make_pair(gap, *it);
    }
    if (!pick) continue;
    auto& held = best[pick->second];
    if (!held || pick->first < held->first) {
      if (held) placed[held->second] = false;
      held = std::make_pair(pick->first, p);
      placed[p] = true;
    }
  }
  for (std::size_t i = 0; i < best.size(); ++i) {
    if (!best[i]) continue;
    const PinyinCell& py = pinyin[best[i]->second];
    cells[i].has_pinyin_cell = true;
    cells[i].pinyin_placeholder = py.placeholder;
    cells[i].pinyin = py.letters;
    cells[i].pinyin_place = py.place;
  }
  for (std::size_t p = 0; p < pinyin.size(); ++p) {
    if (placed[p]) continue;
    Cell c;
    c.page = pinyin[p].page;
    c.x = pinyin[p].x;
    c.y = pinyin[p].place.box.top;
    c.state = CellState::kNoCharacter;
    c.has_pinyin_cell = true;
    c.pinyin_placeholder = pinyin[p].placeholder;
    c.pinyin = pinyin[p].letters;
    c.pinyin_place = pinyin[p].place;
    cells.push_back(std::move(c));
  }
}

}  // namespace

Result<DocumentCells> LayOutCells(const Document& document, const TemplateLayout& layout) {
  DocumentCells out;
  out.page_width = document.page_width;
  out.page_height = document.page_height;
  out.page_count = document.page_count;
  out.fonts = document.fonts;
  std::vector<Cell>& cells = out.cells;
  std::vector<PinyinCell> pinyin;
  // A story threaded through several frames is set into its first frame only.
  std::vector<bool> story_set(document.stories.size(), false);
  for (std::size_t f = 0; f < document.frames.size(); ++f) {
    const Frame& frame = document.frames[f];
    if (frame.story >= document.stories.size() || story_set[frame.story]) continue;
    story_set[frame.story] = true;
    const Story& story = document.stories[frame.story];
    if (story.text.empty()) continue;
    if (story.runs.empty())
      return Status::InvalidData("a text frame on page " + std::to_string(frame.page + 1) +
                                 " has no character run, so its cells cannot be placed");
    if (IsCharacterStory(story, document.fonts)) {
      SetCharacterStory(f, frame, story, layout, cells);
      continue;
    }
    std::optional<std::string> letters = PinyinLetters(story.text, layout.max_pinyin_length);
    const bool placeholder = story.text == layout.pinyin_placeholder;
    if (!letters && !placeholder) continue;  // some other text: no cell
    pinyin.push_back(SetPinyinStory(f, frame, story, placeholder, letters.value_or("")));
  }

  PairPinyin(cells, pinyin);
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    if (a.page != b.page) return a.page < b.page;
    if (a.y != b.y) return a.y < b.y;
    return a.x < b.x;
  });
  return out;
}

}  // namespace glossa::pm6

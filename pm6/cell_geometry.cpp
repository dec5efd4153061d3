#include "pm6/cell_geometry.h"

#include <algorithm>
#include <map>
#include <numeric>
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
// those before it; the last one when they all end before `at`. The bytes
// asked for must not decrease, so that a story is walked once.
template <typename T>
class CoveringCursor {
 public:
  explicit CoveringCursor(const std::vector<T>& items)
      : items_(items), end_(items.empty() ? 0 : items.front().length) {}
  const T& At(std::size_t at) {
    while (at >= end_ && next_ + 1 < items_.size()) end_ += items_[++next_].length;
    return items_[next_];
  }

 private:
  const std::vector<T>& items_;
  std::size_t next_ = 0;  // the item returned last
  std::size_t end_;       // one past its last byte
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

// Points of the plane, each found once: Take visits the points inside a
// rectangle that no earlier Take found. A segment tree over the points in x
// order keeps at each node its points in y order, with a link past the
// points already found, so that every visit finds a point or ends:
// O(log² n) a rectangle, plus O(log² n) for each point found.
class PointSet {
 public:
  struct Point {
    long long x, y;
    std::size_t id;
  };

  explicit PointSet(std::vector<Point> points) : points_(std::move(points)) {
    std::sort(points_.begin(), points_.end(),
              [](const Point& a, const Point& b) { return a.x != b.x ? a.x < b.x : a.id < b.id; });
    if (!points_.empty()) {
      nodes_.resize(4 * points_.size());
      Build(1, 0, points_.size());
    }
  }

  // Calls visit(id) for each point not found before with x0 <= x <= x1 and
  // y0 <= y <= y1.
  template <typename Visit>
  void Take(long long x0, long long x1, long long y0, long long y1, Visit&& visit) {
    if (points_.empty() || x0 > x1 || y0 > y1) return;
    auto by_x = [](const Point& p, long long x) { return p.x < x; };
    const std::size_t lo =
        std::lower_bound(points_.begin(), points_.end(), x0, by_x) - points_.begin();
    const std::size_t hi = std::upper_bound(points_.begin(), points_.end(), x1,
                                            [](long long x, const Point& p) { return x < p.x; }) -
                           points_.begin();
    if (lo < hi) Take(1, 0, points_.size(), lo, hi, y0, y1, visit);
  }

 private:
  struct Node {
    std::vector<std::size_t> order;  // positions in points_, by y, then position
    std::vector<std::size_t> next;   // order.size() + 1 links: the first live entry from here
  };

  bool Before(std::size_t a, std::size_t b) const {
    return points_[a].y != points_[b].y ? points_[a].y < points_[b].y : a < b;
  }

  void Build(std::size_t node, std::size_t lo, std::size_t hi) {
    Node& n = nodes_[node];
    if (hi - lo == 1) {
      n.order = {lo};
    } else {
      const std::size_t mid = lo + (hi - lo) / 2;
      Build(2 * node, lo, mid);
      Build(2 * node + 1, mid, hi);
      const std::vector<std::size_t>& a = nodes_[2 * node].order;
      const std::vector<std::size_t>& b = nodes_[2 * node + 1].order;
      n.order.resize(a.size() + b.size());
      std::merge(a.begin(), a.end(), b.begin(), b.end(), n.order.begin(),
                 [&](std::size_t p, std::size_t q) { return Before(p, q); });
    }
    n.next.resize(n.order.size() + 1);
    std::iota(n.next.begin(), n.next.end(), std::size_t{0});
  }

  static std::size_t Live(Node& n, std::size_t k) {
    std::size_t root = k;
    while (n.next[root] != root) root = n.next[root];
    while (n.next[k] != root) k = std::exchange(n.next[k], root);
    return root;
  }

  // Marks the point at `pos` found in every node that holds it.
  void Remove(std::size_t pos) {
    std::size_t node = 1, lo = 0, hi = points_.size();
    while (true) {
      Node& n = nodes_[node];
      const auto it = std::lower_bound(n.order.begin(), n.order.end(), pos,
                                       [&](std::size_t p, std::size_t q) { return Before(p, q); });
      const std::size_t k = static_cast<std::size_t>(it - n.order.begin());
      n.next[k] = k + 1;
      if (hi - lo == 1) return;
      const std::size_t mid = lo + (hi - lo) / 2;
      if (pos < mid) {
        node = 2 * node;
        hi = mid;
      } else {
        node = 2 * node + 1;
        lo = mid;
      }
    }
  }

  template <typename Visit>
  void Take(std::size_t node, std::size_t lo, std::size_t hi, std::size_t from, std::size_t to,
            long long y0, long long y1, Visit& visit) {
    if (to <= lo || hi <= from) return;
    if (from <= lo && hi <= to) {
      Node& n = nodes_[node];
      const auto first =
          std::lower_bound(n.order.begin(), n.order.end(), y0,
                           [&](std::size_t p, long long y) { return points_[p].y < y; });
      for (std::size_t k = Live(n, static_cast<std::size_t>(first - n.order.begin()));
           k < n.order.size() && points_[n.order[k]].y <= y1; k = Live(n, k + 1)) {
        const std::size_t pos = n.order[k];
        Remove(pos);
        visit(points_[pos].id);
      }
      return;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    Take(2 * node, lo, mid, from, to, y0, y1, visit);
    Take(2 * node + 1, mid, hi, from, to, y0, y1, visit);
  }

  std::vector<Point> points_;
  std::vector<Node> nodes_;
};

// Puts the cells in reading order: by page, then top, then centre; cells at
// one point keep their order. The cells are sorted through their indices and
// then moved once each, since a cell is large.
void SortIntoReadingOrder(std::vector<Cell>& cells) {
  auto before = [](const Cell& a, const Cell& b) {
    if (a.page != b.page) return a.page < b.page;
    if (a.y != b.y) return a.y < b.y;
    return a.x < b.x;
  };
  if (std::is_sorted(cells.begin(), cells.end(), before)) return;
  std::vector<std::size_t> order(cells.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return before(cells[a], cells[b]); });
  // Cell k becomes the cell at order[k], cycle by cycle.
  for (std::size_t start = 0; start < cells.size(); ++start) {
    if (order[start] == start) continue;
    Cell first = std::move(cells[start]);
    std::size_t k = start;
    while (order[k] != start) {
      const std::size_t from = order[k];
      cells[k] = std::move(cells[from]);
      order[k] = k;
      k = from;
    }
    cells[k] = std::move(first);
    order[k] = k;
  }
}

// Pairs each pinyin cell with the character cell it stands over (see the
// header) and appends the pinyin left over as cells of their own. The
// character cells come in reading order. The pinyin
// whose line's middle lies from two lines above a character cell's top to
// half a line below it, and whose centre lies within the cell's width, may
// stand over it; each takes the highest such cell (then the leftmost), so
// the cells, taken from the top of each page, each find the pinyin not yet
// taken within their reach.
void PairPinyin(std::vector<Cell>& cells, const std::vector<PinyinCell>& pinyin) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> over(pinyin.size(), kNone);  // the cell each pinyin stands over
  std::map<std::size_t, std::vector<PointSet::Point>> pinyin_by_page;
  for (std::size_t p = 0; p < pinyin.size(); ++p)
    pinyin_by_page[pinyin[p].page].push_back({pinyin[p].x, pinyin[p].middle(), p});

  // The cells are in reading order: page by page, from the top, from the left.
  for (std::size_t from = 0; from < cells.size();) {
    const std::size_t page = cells[from].page;
    std::size_t to = from;
    while (to < cells.size() && cells[to].page == page) ++to;
    auto on_page = pinyin_by_page.find(page);
    if (on_page != pinyin_by_page.end()) {
      PointSet points(std::move(on_page->second));
      for (std::size_t i = from; i < to; ++i) {
        const Cell& c = cells[i];
        const long long half_em = c.character_place.box.width() / 2;
        const long long height = c.character_place.box.height();
        points.Take(c.x - half_em, c.x + half_em, c.y - 2 * height, c.y + height / 2,
                    [&](std::size_t p) { over[p] = i; });
      }
    }
    from = to;
  }

  // A character cell keeps the nearest of its pinyin, the first of equals.
  std::vector<std::optional<std::pair<long long, std::size_t>>> best(cells.size());
  std::vector<bool> placed(pinyin.size(), false);
  for (std::size_t p = 0; p < pinyin.size(); ++p) {
    if (over[p] == kNone) continue;
    const long long gap = cells[over[p]].y - pinyin[p].middle();
    auto& held = best[over[p]];
    if (!held || gap < held->first) {
      if (held) placed[held->second] = false;
      held = std::make_pair(gap, p);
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

  SortIntoReadingOrder(cells);
  PairPinyin(cells, pinyin);
  SortIntoReadingOrder(cells);
  return out;
}

}  // namespace glossa::pm6

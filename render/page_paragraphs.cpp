#include "render/page_paragraphs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "render/installed_faces.h"
#include "render/pinyin_widths.h"

namespace glossa::render {
namespace {

constexpr char kIdeographicSpace[] = "\u3000";

bool SameFace(const FaceChoice& a, const FaceChoice& b) {
  return a.name == b.name && a.families == b.families && a.generic == b.generic &&
         a.chinese == b.chinese;
}

// The faces and styles of all the documents, each once.
class StyleTable {
 public:
  explicit StyleTable(ParagraphPages& out) : out_(out) {}

  // The global index of each face of `pages`.
  std::vector<std::size_t> FacesOf(const CellPages& pages) {
    std::vector<std::size_t> indexes;
    for (const FaceChoice& face : pages.faces) {
      auto it = std::find_if(out_.faces.begin(), out_.faces.end(),
                             [&](const FaceChoice& f) { return SameFace(f, face); });
      if (it == out_.faces.end()) it = out_.faces.insert(out_.faces.end(), face);
      indexes.push_back(static_cast<std::size_t>(it - out_.faces.begin()));
    }
    return indexes;
  }

  std::size_t StyleOf(std::size_t face, double size, bool ruby_text, RubyTextFit fit = {}) {
    const auto key = std::make_tuple(face, std::llround(size * 100), fit);
    auto it = styles_.find(key);
    if (it == styles_.end()) {
      it = styles_.emplace(key, out_.styles.size()).first;
      out_.styles.push_back({face, size, false, fit});
    }
    out_.styles[it->second].ruby_text |= ruby_text;
    return it->second;
  }

 private:
  ParagraphPages& out_;
  std::map<std::tuple<std::size_t, long long, RubyTextFit>, std::size_t> styles_;
};

int RubyTextRoom(const CellPages& pages, const std::vector<RubyTextFit>& fits);

// How each cell's ruby text is set (FitRubyText); the default for a cell
// with no ruby.
std::vector<RubyTextFit> FitsOf(const CellPages& pages) {
  std::vector<RubyTextFit> fits(pages.cells.size());
  for (std::size_t i = 0; i < pages.cells.size(); ++i) {
    const PageCell& c = pages.cells[i];
    if (c.character_text && c.pinyin_text) fits[i] = FitRubyText(*c.pinyin_text);
  }
  return fits;
}

PageGeometry GeometryOf(const CellPages& pages, const std::vector<RubyTextFit>& fits) {
  PageGeometry g;
  g.width = pages.page_width;
  g.height = pages.page_height;
  pm6::Box grid{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const PageCell& c : pages.cells) {
    grid = {std::min(grid.left, c.area.left), std::min(grid.top, c.area.top),
            std::max(grid.right, c.area.right), std::max(grid.bottom, c.area.bottom)};
  }
  if (pages.cells.empty()) grid = {0, 0, g.width, g.height};

  // The rows' pitch: from the top of one row to the next on its page.
  auto top_of = [&](const CellRow& r) {
    int top = INT_MAX;
    for (std::size_t i = r.first; i < r.end; ++i) top = std::min(top, pages.cells[i].area.top);
    return top;
  };
  std::map<std::size_t, int> rows_on_page;
  for (std::size_t i = 0; i < pages.rows.size(); ++i) {
    ++rows_on_page[pages.rows[i].page];
    if (g.row_pitch == 0 && i > 0 && pages.rows[i].page == pages.rows[i - 1].page) {
      g.row_pitch = std::max(0, top_of(pages.rows[i]) - top_of(pages.rows[i - 1]));
    }
  }
  if (g.row_pitch == 0) g.row_pitch = std::max(grid.bottom - grid.top, 240);
  int most_rows = 1;
  for (const auto& [page, rows] : rows_on_page) most_rows = std::max(most_rows, rows);

  g.margin_left = std::clamp(grid.left, 0, g.width / 2);
  g.margin_right = std::clamp(g.width - grid.right, 0, g.width / 2);
  // A word processor sets a ruby text wider than the document measured it
  // (RubyTextPadding on both sides, its face's letters): the text reaches
  // further right than the cells by that room, so that a row's last ruby
  // stays on the row instead of wrapping (RubyTextScale does the rest).
  g.margin_right = std::max(0, g.margin_right - RubyTextRoom(pages, fits));
  // Each row is a line at least a pitch high, so the body holds the most
  // rows a page has at that pitch, or a page's rows would spill onto a page
  // of their own: the bottom margin gives way first, then the top one, and
  // where even the page is too short, the pitch.
  if (static_cast<long long>(most_rows) * g.row_pitch > g.height) {
    g.row_pitch = std::max(1, g.height / most_rows);
  }
  const long long body = static_cast<long long>(most_rows) * g.row_pitch;
  g.margin_top = std::clamp(grid.top, 0, g.height / 2);
  const long long below_rows = static_cast<long long>(g.height) - g.margin_top - body;
  g.margin_bottom = static_cast<int>(std::clamp<long long>(
      std::min<long long>(below_rows, g.height - grid.bottom), 0, g.height / 2));
  if (below_rows < 0) g.margin_top = static_cast<int>(std::max<long long>(0, g.height - body));
  return g;
}

// The letters of `text`, UTF-8.
int Letters(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

// The width a word processor may set the ruby text of `c` at, in twips: its
// room on both sides and its letters at 0.65 em each, 1 em for m and w,
// which no letter of the pinyin faces exceeds (DejaVu Sans: chuáng 3.70 em
// against 3.9), drawn closer as FitRubyText says. The document's own
// advance (half an em a key) is no measure of the toned letters.
double RubyTextWidth(const PageCell& c, const RubyTextFit& fit) {
  double ems = 0;
  for (const char byte : c.pinyin) {
    if ((static_cast<unsigned char>(byte) & 0xC0) == 0x80) continue;  // within a letter
    ems += byte == 'm' || byte == 'w' || byte == 'M' || byte == 'W' ? 1.0 : 0.65;
  }
  ems += (fit.letter_spacing * (Letters(c.pinyin) - 1) + 2 * fit.padding) / 100.0;
  return ems * c.pinyin_text->size * 20;
}

// How much further right than the cells the widest ruby text of a row's
// last cell may reach, in twips.
int RubyTextRoom(const CellPages& pages, const std::vector<RubyTextFit>& fits) {
  double room = 0;
  for (std::size_t i = 0; i < pages.cells.size(); ++i) {
    const PageCell& c = pages.cells[i];
    if (!c.character_text || !c.pinyin_text) continue;
    const int drawn = std::max(c.character_text->box.width(), c.pinyin_text->box.width());
    room = std::max(room, (RubyTextWidth(c, fits[i]) - drawn) / 2);
  }
  return static_cast<int>(std::ceil(room));
}

// The size the ruby texts are set at, as a share of the document's: 1, or
// less where the widest ruby text would not fit between the margins (a
// pinyin as wide as a page of huge characters), so that none is broken
// across lines or pages.
double RubyTextScale(const CellPages& pages, const PageGeometry& g,
                     const std::vector<RubyTextFit>& fits) {
  const int across = g.width - g.margin_left - g.margin_right;
  double widest = 0;
  for (std::size_t i = 0; i < pages.cells.size(); ++i) {
    const PageCell& c = pages.cells[i];
    if (c.character_text && c.pinyin_text) widest = std::max(widest, RubyTextWidth(c, fits[i]));
  }
  return widest > across && across > 0 ? across / widest : 1;
}

class RowWalk {
 public:
  RowWalk(const CellPages& pages, ParagraphPages& out, StyleTable& styles)
      : pages_(pages), out_(out), styles_(styles), faces_(styles.FacesOf(pages)) {}

  // The style of `text`; a ruby text set as `fit` says (FitsOf, at the
  // document's size: at a smaller share it fits all the more).
  std::size_t StyleOf(const PageText& text, bool ruby_text, RubyTextFit fit = {}) {
    // Ruby texts at their share, to the half point below.
    const double size = ruby_text && ruby_scale_ < 1
                            ? std::max(1.0, std::floor(text.size * ruby_scale_ * 2) / 2)
                            : text.size;
    return styles_.StyleOf(faces_.at(text.face), size, ruby_text, fit);
  }

  DocumentParagraphs Walk() {
    DocumentParagraphs doc;
    fits_ = FitsOf(pages_);
    doc.page = GeometryOf(pages_, fits_);
    ruby_scale_ = RubyTextScale(pages_, doc.page, fits_);
    doc.body_style = BodyStyle();
    doc.latin_style = doc.body_style;
    for (const PageCell& c : pages_.cells) {
      if (c.pinyin_text) {
        doc.latin_style = StyleOf(*c.pinyin_text, false);
        break;
      }
    }
    std::size_t row = 0;
    for (std::size_t page = 0, n = PagesWithText(pages_); page < n; ++page) {
      std::vector<Paragraph> on_page;
      std::size_t filled = 0;
      for (; row < pages_.rows.size() && pages_.rows[row].page <= page; ++row) {
        if (pages_.rows[row].page != page) continue;
        on_page.push_back(RowParagraph(pages_.rows[row], doc.body_style));
        if (!on_page.back().runs.empty()) filled = on_page.size();
      }
      on_page.resize(std::max<std::size_t>(filled, 1));
      on_page.front().starts_page = page > 0;
      for (Paragraph& p : on_page) doc.paragraphs.push_back(std::move(p));
    }
    if (doc.paragraphs.empty()) doc.paragraphs.emplace_back();
    return doc;
  }

 private:
  // The style of the document's characters (of its pinyin where it has no
  // character).
  std::size_t BodyStyle() {
    for (const PageCell& c : pages_.cells) {
      if (c.character_text) return StyleOf(*c.character_text, false);
    }
    for (const PageCell& c : pages_.cells) {
      if (c.pinyin_text) return StyleOf(*c.pinyin_text, false);
    }
    CellPages fallback;
    fallback.faces = {ChooseFace({})};
    const std::size_t face = faces_.empty() ? styles_.FacesOf(fallback).front() : faces_.front();
    return styles_.StyleOf(face, 12, false);
  }

  static void AddPlain(Paragraph& p, std::string_view text, std::size_t style) {
    if (p.runs.empty() || !p.runs.back().ruby.empty() || p.runs.back().style != style) {
      p.runs.push_back({std::string(), style, std::string(), 0});
    }
    p.runs.back().text += text;
  }

  Paragraph RowParagraph(const CellRow& r, std::size_t body_style) {
    Paragraph p;
    p.centred = r.centred;
    std::size_t first = r.end, end = r.first;
    for (std::size_t i = r.first; i < r.end; ++i) {
      const PageCell& c = pages_.cells[i];
      if (c.character_text || c.pinyin_text) {
        first = std::min(first, i);
        end = i + 1;
      }
    }
    if (!r.centred) first = r.first;
    for (std::size_t i = first; i < end; ++i) {
      const PageCell& c = pages_.cells[i];
      if (c.character_text && c.pinyin_text) {
        p.runs.push_back({c.character, StyleOf(*c.character_text, false), c.pinyin,
                          StyleOf(*c.pinyin_text, true, fits_[i])});
        ++out_.rubies;
      } else if (c.character_text) {
        AddPlain(p, c.character, StyleOf(*c.character_text, false));
      } else if (c.pinyin_text) {
        AddPlain(p, c.pinyin, StyleOf(*c.pinyin_text, false));
      } else {
        AddPlain(p, kIdeographicSpace, body_style);
      }
    }
    return p;
  }

  const CellPages& pages_;
  ParagraphPages& out_;
  StyleTable& styles_;
  std::vector<std::size_t> faces_;
  double ruby_scale_ = 1;          // RubyTextScale of the document
  std::vector<RubyTextFit> fits_;  // FitsOf the document
};

}  // namespace

RubyTextFit FitRubyText(const PageText& pinyin) {
  constexpr int kTightest = 12, kSpacingStep = 2;  // hundredths of an em
  constexpr int kLeastPadding = 15, kMostPadding = 35, kPaddingStep = 5;
  RubyTextFit fit;
  if (pinyin.room_right <= pinyin.room_left) return fit;
  const double em = pinyin.size * 20;  // twips
  const double room = pinyin.room_right - pinyin.room_left;
  const int letters = Letters(pinyin.text);
  double width = PinyinWidthEms(pinyin.text) * em;
  if (width > room && letters > 1) {
    const double closer = (width - room) / em / (letters - 1) * 100;
    fit.letter_spacing =
        -std::min(kTightest, static_cast<int>(std::ceil(closer / kSpacingStep)) * kSpacingStep);
    width += fit.letter_spacing / 100.0 * em * (letters - 1);
  }
  // The cell: the room and the gap it was measured less (cell_pages.cpp).
  const double cell = room + static_cast<double>(std::llround(em * kPinyinGapEms));
  const double left_over = (cell - width) / 2 / em * 100;
  fit.padding = std::clamp(static_cast<int>(std::floor(left_over / kPaddingStep)) * kPaddingStep,
                           kLeastPadding, kMostPadding);
  return fit;
}

double RubyTextPadding(const RunStyle& s) { return s.fit.padding / 100.0 * s.size; }

ParagraphPages PagesAsParagraphs(const std::vector<CellPages>& documents) {
  ParagraphPages out;
  StyleTable styles(out);
  for (const CellPages& pages : documents) {
    out.documents.push_back(RowWalk(pages, out, styles).Walk());
  }
  for (const FaceChoice& face : out.faces) {
    FaceNames names{InstalledFamily(face), {}};
    for (const std::string& family : face.families) {
      if (family != names.name) {
        names.alternative = family;
        break;
      }
    }
    out.face_names.push_back(std::move(names));
  }
  return out;
}

std::string PointText(double points) {
  const long long hundredths = std::llround(points * 100);
  std::string out = hundredths < 0 ? "-" : "";
  const long long h = std::llabs(hundredths);
  out += std::to_string(h / 100);
  if (h % 100 != 0) {
    out += '.';
    out += static_cast<char>('0' + h % 100 / 10);
    if (h % 10 != 0) out += static_cast<char>('0' + h % 10);
  }
  return out;
}

}  // namespace glossa::render

#include "render/html_pages.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

#include "base/version.h"
#include "render/pinyin_widths.h"
#include "render/xml_text.h"

namespace glossa::render {
namespace {

// Twips as points, to the hundredth: 11906 -> "595.3".
std::string Pt(long long twips) {
  // The sign is written apart, because a value such as -5 has a whole part of 0 that would lose
  // it.
  std::string out = twips < 0 ? "-" : "";
  const long long t = std::llabs(twips);
  out += std::to_string(t / 20);
  // A twip is five hundredths of a point, so integers suffice and nothing is rounded: 11905 leaves
  // 5 twips, 25 hundredths, and gives 595.25pt, while 21 gives 1.05pt.
  const long long hundredths = t % 20 * 5;
  if (hundredths != 0) {
    out += '.';
    out += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) out += static_cast<char>('0' + hundredths % 10);
  }
  return out + "pt";
}

// A scale below 1 to the thousandth below, so that a text condensed by it
// stays within its room: 0.8571 -> "0.857".
std::string Scale(double scale) {
  const int thousandths = std::max(1, static_cast<int>(scale * 1000));
  std::string digits = std::to_string(thousandths + 1000).substr(1);
  while (digits.back() == '0') digits.pop_back();
  return "0." + digits;
}

// The style classes of the texts: one for each face and size in use.
class TextStyles {
 public:
  // The class of texts in face `face` of document `document` at `size`.
  std::string ClassOf(std::size_t document, const CellPages& pages, const PageText& text) {
    // The document is part of the key because a face index has a meaning only within its own
    // CellPages.
    const Key key{document, text.face, text.size};
    auto it = classes_.find(key);
    if (it == classes_.end()) {
      // Entries are never removed, so the map's size before the insertion is an unused number: t0,
      // t1 and so on.
      const std::string name = "t" + std::to_string(classes_.size());
      // Pt takes twips: 5.5 points become 110, the added half making the cast round to nearest,
      // and are written as 5.5pt.
      rules_ += "." + name + " { font-family: " + CssFontFamily(pages.faces.at(text.face)) +
                "; font-size: " + Pt(static_cast<long long>(text.size * 20 + 0.5)) + "; }\n";
      it = classes_.emplace(key, name).first;
    }
    return it->second;
  }
  const std::string& rules() const { return rules_; }

 private:
  using Key = std::tuple<std::size_t, std::size_t, double>;
  std::map<Key, std::string> classes_;
  std::string rules_;
};

// The classes that place the texts in their cells: one for each placing in
// use (the cells of a template share a few), so that a cell's markup
// carries only its own box.
class PlaceClasses {
 public:
  // A text whose baseline stands `baseline` twips below the top of its cell
  // (see kStyle: its line box ends at its baseline, one em below its top),
  // aligned as the document sets it on its box, which starts `left` twips
  // from the cell's (a ruby text's; the others' box is the cell's). The box
  // is widened to three times its width on the sides the text may grow to,
  // so that a text the browser's face sets wider than the document measured
  // it stays centred (or ends at the right) as the PDF sets it: overflowing
  // text would run on to the right.
  const std::string& TextAt(int baseline, const PageText& text, bool ruby_text, int left = 0) {
    const int width = text.box.width();
    const Key key{baseline, ruby_text ? left : 0, ruby_text ? width : 0, text.align, ruby_text};
    auto it = classes_.find(key);
    if (it != classes_.end()) return it->second;
    std::string d =
        std::string(ruby_text ? "top" : "margin-top") + ": calc(" + Pt(baseline) + " - 1em);";
    const int grow = text.align == TextAlign::kCentre  ? width
                     : text.align == TextAlign::kRight ? 2 * width
                                                       : 0;
    if (ruby_text) {
      d += " left: " + Pt(left - grow) + "; width: " + Pt(3 * width) + ";";
    } else if (text.align == TextAlign::kCentre) {
      d += " margin-left: -100%; margin-right: -100%;";
    } else if (text.align == TextAlign::kRight) {
      d += " margin-left: -200%;";
    }
    if (text.align != TextAlign::kCentre) {
      d += std::string(" text-align: ") + (text.align == TextAlign::kLeft ? "left" : "right") + ";";
    }
    const std::string name = "p" + std::to_string(classes_.size());
    rules_ += "." + name + " { " + d + " }\n";
    return classes_.emplace(key, name).first->second;
  }
  const std::string& rules() const { return rules_; }

 private:
  using Key = std::tuple<int, int, int, TextAlign, bool>;
  std::map<Key, std::string> classes_;
  std::string rules_;
};

// The named page rules: one for each page size in use.
class PageSizes {
 public:
  // Only the size is the key, so documents of equal page size share a class. The name serves
  // twice, for the @page rule and for the class whose page property selects it; its "s" keeps it
  // apart from the "t" of the text classes.
  std::string ClassOf(const CellPages& pages) {
    const auto key = std::make_pair(pages.page_width, pages.page_height);
    auto it = classes_.find(key);
    if (it == classes_.end()) {
      const std::string name = "s" + std::to_string(classes_.size());
      const std::string w = Pt(pages.page_width), h = Pt(pages.page_height);
      rules_ += "@page " + name + " { size: " + w + " " + h + "; margin: 0; }\n";
      rules_ += ".page." + name + " { width: " + w + "; height: " + h + "; page: " + name + "; }\n";
      it = classes_.emplace(key, name).first;
    }
    return it->second;
  }
  const std::string& rules() const { return rules_; }

 private:
  std::map<std::pair<int, int>, std::string> classes_;
  std::string rules_;
};

constexpr char kStyle[] = R"(@page { margin: 0; }
html, body { margin: 0; padding: 0; }
body { background: #8a8a8a; padding: 12pt 0; }
.page { position: relative; overflow: hidden; margin: 0 auto 12pt; background: #fff;
        color: #000; box-shadow: 0 1pt 4pt rgba(0, 0, 0, 0.5); }
.cell { position: absolute; white-space: nowrap; }
.rules { position: absolute; left: 0; top: 0; width: 100%; height: 100%; }
/* Each text stands on its baseline where the document sets it, whatever
   its face's ascent: its line box is a strut one em high that ends at the
   baseline, the text itself taking no height (line-height 0), so that the
   baseline lies one em below the box's top. The character is the ruby's
   base, its pinyin the ruby text, each placed in the cell by a p class. */
.cell > ruby, .cell > span, .cell rt { display: block; line-height: 0; text-align: center; }
.cell rt { position: absolute; }
.cell > ruby::before, .cell > span::before, .cell rt::before {
  content: ""; display: inline-block; width: 0; height: 1em; vertical-align: baseline; }
/* A pinyin wider than its room, condensed across about its centre (a
   transform applies to a box, not to the ruby text itself). */
.cell .fit { display: inline-block; }
@media print {
  body { background: none; padding: 0; }
  .page { margin: 0; box-shadow: none; break-after: page; }
  .page:last-child { break-after: auto; }
}
)";

// The rules of page `page` as an SVG over the whole page, drawn under the
// cells; empty when the page has none.
std::string RulesOf(const CellPages& pages, std::size_t page) {
  std::string shapes;
  const pm6::Rgb rgb = pm6::kRuleColour;
  const std::string colour = "rgb(" + std::to_string(rgb.red) + "," + std::to_string(rgb.green) +
                             "," + std::to_string(rgb.blue) + ")";
  for (const PageRule& r : pages.rules) {
    if (r.page != page) continue;
    const std::string stroke = "stroke=\"" + colour + "\" stroke-width=\"" +
                               std::to_string(static_cast<int>(r.width * 20 + 0.5)) + "\"" +
                               (r.dashed ? " stroke-dasharray=\"60 40\"" : "");
    const pm6::Box& e = r.ends;
    if (r.box) {
      shapes += "<rect x=\"" + std::to_string(std::min(e.left, e.right)) + "\" y=\"" +
                std::to_string(std::min(e.top, e.bottom)) + "\" width=\"" +
                std::to_string(std::abs(e.width())) + "\" height=\"" +
                std::to_string(std::abs(e.height())) + "\" fill=\"none\" " + stroke + "/>";
    } else {
      shapes += "<line x1=\"" + std::to_string(e.left) + "\" y1=\"" + std::to_string(e.top) +
                "\" x2=\"" + std::to_string(e.right) + "\" y2=\"" + std::to_string(e.bottom) +
                "\" " + stroke + "/>";
    }
  }
  if (shapes.empty()) return shapes;
  return "<svg class=\"rules\" viewBox=\"0 0 " + std::to_string(pages.page_width) + " " +
         std::to_string(pages.page_height) + "\" aria-hidden=\"true\">" + shapes + "</svg>\n";
}

}  // namespace

std::string PagesAsHtml(const std::vector<CellPages>& documents, std::string_view title) {
  TextStyles styles;
  PlaceClasses places;
  PageSizes sizes;
  std::string body;
  for (std::size_t d = 0; d < documents.size(); ++d) {
    const CellPages& pages = documents[d];
    const std::string size_class = sizes.ClassOf(pages);
    std::size_t row = 0;
    for (std::size_t page = 0, n = PagesWithText(pages); page < n; ++page) {
      body += "<section class=\"page " + size_class + "\">\n" + RulesOf(pages, page);
      for (; row < pages.rows.size() && pages.rows[row].page <= page; ++row) {
        const CellRow& r = pages.rows[row];
        if (r.page != page) continue;
        std::string cells;
        for (std::size_t i = r.first; i < r.end; ++i) {
          const PageCell& c = pages.cells[i];
          if (!c.character_text && !c.pinyin_text) continue;  // a blank cell shows nothing
          const pm6::Box& box = c.character_text ? c.character_text->box : c.area;
          cells += "<span class=\"cell" + std::string(c.character_text ? "" : " lone") +
                   "\" data-cell=\"" + std::to_string(c.number) +
                   "\" style=\"left:" + Pt(box.left) + ";top:" + Pt(c.area.top) +
                   ";width:" + Pt(box.width()) + ";height:" + Pt(c.area.height()) + "\">";
          const auto text_class = [&](const PageText& text, bool ruby_text) {
            return styles.ClassOf(d, pages, text) + " " +
                   places.TextAt(text.baseline - c.area.top, text, ruby_text,
                                 text.box.left - box.left);
          };
          // A pinyin wider than its room stands centred on the room, condensed
          // to it as the pages are painted; one that fits, as the document sets it.
          const double fit = c.pinyin_text ? FitScale(*c.pinyin_text) : 1;
          PageText pinyin;
          std::string pinyin_html = XmlEscaped(c.pinyin);
          if (fit < 1) {
            pinyin = *c.pinyin_text;
            pinyin.box.left = pinyin.room_left;
            pinyin.box.right = pinyin.room_right;
            pinyin.align = TextAlign::kCentre;
            pinyin_html = "<span class=\"fit\" style=\"transform:scaleX(" + Scale(fit) + ")\">" +
                          pinyin_html + "</span>";
          }
          const PageText& pinyin_text = fit < 1 ? pinyin : *c.pinyin_text;
          if (c.character_text) {
            cells += "<ruby class=\"" + text_class(*c.character_text, false) + "\">" +
                     XmlEscaped(c.character) + "<rt";
            if (c.pinyin_text) cells += " class=\"" + text_class(pinyin_text, true) + "\"";
            cells += ">" + pinyin_html + "</rt></ruby>";
          } else {
            cells +=
                "<span class=\"" + text_class(pinyin_text, false) + "\">" + pinyin_html + "</span>";
          }
          cells += "</span>";
        }
        if (!cells.empty()) body += "<div class=\"row\">" + cells + "</div>\n";
      }
      body += "</section>\n";
    }
  }
  std::string html = "<!DOCTYPE html>\n<html lang=\"zh-Hans\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"generator\" content=\"Glossa " + std::string(kVersion) + "\">\n";
  html += "<title>" + XmlEscaped(title) + "</title>\n<style>\n";
  html += kStyle;
  html += sizes.rules();
  html += styles.rules();
  html += places.rules();
  html += "</style>\n</head>\n<body>\n" + body + "</body>\n</html>\n";
  return html;
}

}  // namespace glossa::render

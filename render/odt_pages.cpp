// ODT: OpenDocument text in the parts a package needs, `mimetype` first and
// stored. The faces and sizes are named text styles of styles.xml (a ruby
// text takes only a named style), each document's page a master page.
#include <cmath>
#include <map>
#include <tuple>

#include "base/version.h"
#include "render/document_exports.h"
#include "render/page_paragraphs.h"
#include "render/zip_archive.h"

namespace glossa::render {
namespace {

// Turns laid-out documents into an OpenDocument text package built in memory. PagesAsOdt reduces
// the documents to paragraphs with shared tables of faces and run styles, writes each XML part as
// a string and zips the parts. The parts refer to one another by names generated from positions in
// those tables, so content and styles must come from the same ParagraphPages and the same
// MasterPages. ContentXml has to run before StylesXml, because it registers the page geometries
// that StylesXml then writes out.
constexpr char kMimeType[] = "application/vnd.oasis.opendocument.text";
constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Stands inside the root tag of the content, styles and meta parts. It ends after the version
// attribute without closing the tag, so each caller adds the bracket.
constexpr char kNamespaces[] =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.3\"";

// A part added to the archive in PagesAsOdt needs an entry here as well, under the same path.
constexpr char kManifest[] =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">)"
    R"(<manifest:file-entry manifest:full-path="/" manifest:version="1.3" manifest:media-type="application/vnd.oasis.opendocument.text"/>)"
    R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
    R"(<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>)"
    R"(<manifest:file-entry manifest:full-path="meta.xml" manifest:media-type="text/xml"/>)"
    "</manifest:manifest>\n";

// The number is the style's index in ParagraphPages::styles: StylesXml defines the name and
// ContentXml refers to it. The letter in front is needed because an XML style name may not begin
// with a digit.
std::string TextStyleName(std::size_t style) { return "G" + std::to_string(style); }
std::string FaceName(std::size_t face) { return "F" + std::to_string(face); }
std::string Pt(double points) { return PointText(points) + "pt"; }
// A twip is a twentieth of a point, so 240 twips become 12 points.
std::string Twips(int twips) { return Pt(twips / 20.0); }

// A family as a quoted name of a CSS list; a quote of a document's face
// name would end it and is left out.
std::string Quoted(std::string_view family) {
  std::string out = "'";
  for (const char c : family) {
    if (c != '\'') out += c;
  }
  return out + "'";
}

// A face: the family this machine has first, then the rest of its list, as
// a CSS font-family list (LibreOffice takes the first).
std::string FontFaceDeclarations(const ParagraphPages& pages) {
  std::string out = "<office:font-face-decls>";
  for (std::size_t i = 0; i < pages.faces.size(); ++i) {
    const FaceChoice& face = pages.faces[i];
    const std::string& first = pages.face_names[i].name;
    std::string families = Quoted(first);
    for (const std::string& family : face.families) {
      // The chosen family already heads the list and is not repeated. With families SimSun, 宋体 and
      // AR PL SungtiL GB, and the last of them chosen, the list reads AR PL SungtiL GB, SimSun,
      // 宋体.
      if (family != first) families += ", " + Quoted(family);
    }
    // The finished list is escaped as a whole, so an ampersand or angle bracket in a document's
    // face name cannot break the attribute.
    out += "<style:font-face style:name=\"" + FaceName(i) + "\" svg:font-family=\"" +
           XmlEscaped(families) + "\" style:font-family-generic=\"" +
           (face.generic == GenericFamily::kSerif ? "roman" : "swiss") +
           "\" style:font-pitch=\"variable\"/>";
  }
  out += "</office:font-face-decls>";
  return out;
}

// The text properties of style `s`; for a ruby text, its letter spacing
// (RubyTextFit) and the room on both sides (RubyTextPadding), which
// LibreOffice gives only where a border is drawn: hence a hairline in the
// paper's white.
std::string TextProperties(const RunStyle& s) {
  const std::string face = FaceName(s.face), size = Pt(s.size);
  // OpenDocument keeps separate font properties for Western, Asian and complex scripts, so face
  // and size are given for all three; with the Western ones alone, Chinese characters would fall
  // back to another face. Letter spacing is a percentage of the font size, rounded down to a
  // hundredth of a point: -5 at 7.5 points is -0.375, written as -0.38, so rounding never makes a
  // text wider than its fit.
  std::string out = "<style:text-properties style:font-name=\"" + face +
                    "\" style:font-name-asian=\"" + face + "\" style:font-name-complex=\"" + face +
                    "\" fo:font-size=\"" + size + "\" style:font-size-asian=\"" + size +
                    "\" style:font-size-complex=\"" + size +
                    "\" fo:language=\"zh\" fo:country=\"CN\" style:language-asian=\"zh\" "
                    "style:country-asian=\"CN\" fo:letter-spacing=\"" +
                    (s.fit.letter_spacing == 0
                         ? std::string("normal")
                         : Pt(std::floor(s.fit.letter_spacing / 100.0 * s.size * 100) / 100)) +
                    "\"";
  if (s.ruby_text) {
    const std::string padding = Pt(RubyTextPadding(s));
    out +=
        " fo:border-left=\"0.06pt solid #ffffff\" fo:border-right=\"0.06pt solid #ffffff\" "
        "fo:border-top=\"none\" fo:border-bottom=\"none\" fo:padding-left=\"" +
        padding + "\" fo:padding-right=\"" + padding +
        "\" fo:padding-top=\"0pt\" fo:padding-bottom=\"0pt\"";
  }
  out += "/>";
  return out;
}

// The page layouts and master pages: one for each page geometry in use.
class MasterPages {
 public:
  // Returns the master page name for a geometry, adding the geometry at its first use. Entries are
  // only appended, so a name once given stays valid, and documents of equal geometry share one
  // master page. In the name, _20_ is the encoded form of a space.
  std::string Of(const PageGeometry& g) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      if (pages_[i] == g) return "Glossa_20_Page_20_" + std::to_string(i);
    }
    pages_.push_back(g);
    return "Glossa_20_Page_20_" + std::to_string(pages_.size() - 1);
  }
  // Layout and master page are paired by the index in this list. Both writers must therefore run
  // after the last call of Of, or a name used in the content would have no definition.
  std::string Layouts() const {
    std::string out;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      const PageGeometry& g = pages_[i];
      // A square page counts as portrait.
      out += "<style:page-layout style:name=\"pm" + std::to_string(i) +
             "\"><style:page-layout-properties fo:page-width=\"" + Twips(g.width) +
             "\" fo:page-height=\"" + Twips(g.height) + "\" style:print-orientation=\"" +
             (g.width > g.height ? "landscape" : "portrait") + "\" fo:margin-top=\"" +
             Twips(g.margin_top) + "\" fo:margin-bottom=\"" + Twips(g.margin_bottom) +
             "\" fo:margin-left=\"" + Twips(g.margin_left) + "\" fo:margin-right=\"" +
             Twips(g.margin_right) + "\" style:writing-mode=\"lr-tb\"/></style:page-layout>";
    }
    return out;
  }
  std::string Masters() const {
    std::string out;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      out += "<style:master-page style:name=\"Glossa_20_Page_20_" + std::to_string(i) +
             "\" style:display-name=\"Glossa Page " + std::to_string(i) +
             "\" style:page-layout-name=\"pm" + std::to_string(i) + "\"/>";
    }
    return out;
  }

 private:
  std::vector<PageGeometry> pages_;
};

// The paragraph styles of the rows: for each body style and row pitch in
// use, one for a row, one that starts a page, and one for each master page
// that starts a document on it, each left-aligned or centred (a title row).
class RowStyles {
 public:
  // A paragraph style that names a master page starts a new page by itself, so kDocument gets no
  // break of its own; kPage breaks but stays on the current master page.
  enum class Start { kRow, kPage, kDocument };
  std::string Of(const DocumentParagraphs& doc, Start start, const std::string& master,
                 bool centred) {
    // The master page enters the key only where the style will name it. Two documents with the
    // same body style and pitch but different page sizes thus share their ordinary row styles and
    // differ only in the style of their first paragraph.
    const Key key{doc.body_style, doc.page.row_pitch, start,
                  start == Start::kDocument ? master : std::string(), centred};
    auto it = names_.find(key);
    // The name takes the map's size before the insertion, so the first style is P0; nothing is
    // ever erased, so no number comes twice.
    if (it == names_.end()) it = names_.emplace(key, "P" + std::to_string(names_.size())).first;
    return it->second;
  }
  std::string Xml(const ParagraphPages& pages) const {
    std::string out;
    // The map runs in key order, not in the order of the numbers, so P3 may be written before P1;
    // references go by name and do not mind.
    for (const auto& [key, name] : names_) {
      const auto& [style, pitch, start, master, centred] = key;
      out += "<style:style style:name=\"" + name + "\" style:family=\"paragraph\"";
      if (start == Start::kDocument) out += " style:master-page-name=\"" + master + "\"";
      // The row pitch is a minimum height, so a row whose text and pinyin need more room grows
      // instead of being cut off.
      out +=
          "><style:paragraph-properties fo:margin-top=\"0pt\" fo:margin-bottom=\"0pt\" "
          "style:line-height-at-least=\"" +
          Twips(pitch) + "\" style:snap-to-layout-grid=\"false\"";
      if (start == Start::kPage) out += " fo:break-before=\"page\"";
      if (centred) out += " fo:text-align=\"center\"";
      // The paragraph style carries the body style's text properties, which is what lets
      // AppendSpan leave out the span for text in that style.
      out += "/>" + TextProperties(pages.styles[style]) + "</style:style>";
    }
    return out;
  }

 private:
  using Key = std::tuple<std::size_t, int, Start, std::string, bool>;
  // Xml unpacks the key by position, so a change to the order of its fields must be made there and
  // in Of alike.
  std::map<Key, std::string> names_;
};

// A text in style `style`, in a paragraph whose style sets `body`: a span
// only where the two differ.
void AppendSpan(std::string& out, std::size_t style, std::size_t body, std::string_view text) {
  if (style == body) {
    AppendXmlEscaped(out, text);
    return;
  }
  out += "<text:span text:style-name=\"" + TextStyleName(style) + "\">";
  AppendXmlEscaped(out, text);
  out += "</text:span>";
}

// The paragraphs are built first, into a separate string, because the row styles become known only
// while walking them, yet must stand before the body in the file.
std::string ContentXml(const ParagraphPages& pages, MasterPages& masters) {
  RowStyles rows;
  std::string body;
  for (const DocumentParagraphs& doc : pages.documents) {
    // The geometry is registered even when the document has no paragraphs; its master page is then
    // defined but not used.
    const std::string master = masters.Of(doc.page);
    for (std::size_t k = 0; k < doc.paragraphs.size(); ++k) {
      const Paragraph& p = doc.paragraphs[k];
      // The first paragraph is tested first: even if it is also flagged as starting a page, it
      // must name the document's master page, or the document would keep the page size of the one
      // before.
      const RowStyles::Start start = k == 0          ? RowStyles::Start::kDocument
                                     : p.starts_page ? RowStyles::Start::kPage
                                                     : RowStyles::Start::kRow;
      body += "<text:p text:style-name=\"" + rows.Of(doc, start, master, p.centred) + "\">";
      for (const TextRun& run : p.runs) {
        if (run.ruby.empty()) {
          AppendSpan(body, run.style, doc.body_style, run.text);
          continue;
        }
        // The base may hold a span, but the pinyin takes its style by name on the ruby text
        // element itself, which is why run styles are named styles in the styles part. Ru is
        // defined below, among the automatic styles.
        body += "<text:ruby text:style-name=\"Ru\"><text:ruby-base>";
        AppendSpan(body, run.style, doc.body_style, run.text);
        body += "</text:ruby-base><text:ruby-text text:style-name=\"" +
                TextStyleName(run.ruby_style) + "\">";
        AppendXmlEscaped(body, run.ruby);
        body += "</text:ruby-text></text:ruby>";
      }
      body += "</text:p>\n";
    }
  }
  std::string xml = kXmlDeclaration;
  xml += "<office:document-content ";
  xml += kNamespaces;
  // The faces are declared in this part and again in the styles part, since the styles of each
  // refer to them by name.
  xml += ">" + FontFaceDeclarations(pages) + "<office:automatic-styles>" +
         "<style:style style:name=\"Ru\" style:family=\"ruby\"><style:ruby-properties "
         "style:ruby-align=\"center\" style:ruby-position=\"above\"/></style:style>" +
         rows.Xml(pages) + "</office:automatic-styles><office:body><office:text>\n" + body +
         "</office:text></office:body></office:document-content>\n";
  return xml;
}

std::string StylesXml(const ParagraphPages& pages, const MasterPages& masters) {
  std::string xml = kXmlDeclaration;
  xml += "<office:document-styles ";
  xml += kNamespaces;
  xml += ">" + FontFaceDeclarations(pages) + "<office:styles>";
  // Each run style of the table is written, used or not, so that its position always matches the
  // number in its name.
  for (std::size_t i = 0; i < pages.styles.size(); ++i) {
    const RunStyle& s = pages.styles[i];
    xml += "<style:style style:name=\"" + TextStyleName(i) +
           "\" style:display-name=\"Glossa Text " + std::to_string(i) +
           "\" style:family=\"text\">" + TextProperties(s) + "</style:style>";
  }
  xml += "</office:styles><office:automatic-styles>" + masters.Layouts() +
         "</office:automatic-styles><office:master-styles>" + masters.Masters() +
         "</office:master-styles></office:document-styles>\n";
  return xml;
}

std::string MetaXml(std::string_view title) {
  std::string xml = kXmlDeclaration;
  xml += "<office:document-meta ";
  xml += kNamespaces;
  xml += "><office:meta><meta:generator>Glossa ";
  xml += kVersion;
  xml += "</meta:generator><dc:title>";
  AppendXmlEscaped(xml, title);
  xml += "</dc:title><dc:language>zh-CN</dc:language></office:meta></office:document-meta>\n";
  return xml;
}

}  // namespace

Result<std::string> PagesAsOdt(const std::vector<CellPages>& documents, std::string_view title) {
  const ParagraphPages pages = PagesAsParagraphs(documents);
  MasterPages masters;
  const std::string content = ContentXml(pages, masters);
  const std::string styles = StylesXml(pages, masters);
  const std::string meta = MetaXml(title);
  // The mimetype entry comes first and uncompressed so that a reader can recognise the file type
  // from its opening bytes without unpacking anything.
  return ZipArchive({{"mimetype", kMimeType, /*compressed=*/false},
                     {"META-INF/manifest.xml", kManifest},
                     {"content.xml", content},
                     {"styles.xml", styles},
                     {"meta.xml", meta}});
}

}  // namespace glossa::render

// DOCX: WordprocessingML in the package parts Word needs. The faces and
// sizes are character styles and each document's rows a paragraph style of
// word/styles.xml, so that a change of a style changes every cell set in it.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "base/version.h"
#include "render/document_exports.h"
#include "render/page_paragraphs.h"
#include "render/zip_archive.h"

namespace glossa::render {
namespace {

constexpr char kXmlDeclaration[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kWordNamespace[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

constexpr char kContentTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(<Override PartName="/word/fontTable.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml"/>)"
    R"(<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>)"
    R"(<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>)"
    "</Types>\n";

constexpr char kPackageRelationships[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>)"
    "</Relationships>\n";

constexpr char kDocumentRelationships[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable" Target="fontTable.xml"/>)"
    "</Relationships>\n";

// Sizes in half points, as WordprocessingML counts them.
int HalfPoints(double points) { return std::max(1, static_cast<int>(std::lround(points * 2))); }

std::string TextStyleId(std::size_t style) { return "G" + std::to_string(style); }
std::string RowStyleId(std::size_t style) { return "GlossaRows" + std::to_string(style); }

// A ruby text's room on both sides (RubyTextPadding), in whole points, which
// a border in the paper's white carries: its spacing counts only where a
// border is drawn. None for other styles.
std::string RubyTextBorder(const RunStyle& s) {
  if (!s.ruby_text) return {};
  const int padding = std::max(1, static_cast<int>(std::lround(RubyTextPadding(s))));
  return "<w:bdr w:val=\"single\" w:sz=\"2\" w:space=\"" + std::to_string(padding) +
         "\" w:color=\"FFFFFF\"/>";
}

// A ruby text's letters drawn closer (RubyTextFit::letter_spacing), in
// twips, to the twip beyond; none where they keep their places.
std::string SpacingElement(const RunStyle& s) {
  if (s.fit.letter_spacing == 0) return {};
  const int twips = static_cast<int>(std::floor(s.fit.letter_spacing / 100.0 * s.size * 20));
  return "<w:spacing w:val=\"" + std::to_string(twips) + "\"/>";
}

// The run properties of style `s`: its face for every script, a ruby text's
// letter spacing, its size, a ruby text's room, the language.
std::string RunProperties(const ParagraphPages& pages, const RunStyle& s) {
  const std::string name = XmlEscaped(pages.face_names[s.face].name);
  const std::string size = std::to_string(HalfPoints(s.size));
  return "<w:rPr><w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\" w:eastAsia=\"" + name +
         "\" w:cs=\"" + name + "\"/>" + SpacingElement(s) + "<w:sz w:val=\"" + size +
         "\"/><w:szCs w:val=\"" + size + "\"/>" + RubyTextBorder(s) +
         "<w:lang w:val=\"zh-CN\" w:eastAsia=\"zh-CN\"/></w:rPr>";
}

// The paragraph styles: one for each body style, Latin style and row pitch
// in use. Their runs are in the body style's size and Chinese face and the
// Latin style's Latin face, so that a character (Chinese) and a ruby text
// (Latin) need no face of their own.
class RowStyles {
 public:
  std::size_t Of(const DocumentParagraphs& doc) {
    const Key key{doc.body_style, doc.latin_style, doc.page.row_pitch};
    auto it = ids_.find(key);
    if (it == ids_.end()) it = ids_.emplace(key, ids_.size()).first;
    return it->second;
  }
  std::string Xml(const ParagraphPages& pages) const {
    std::string out;
    for (const auto& [key, id] : ids_) {
      const auto& [body, latin, pitch] = key;
      const std::string chinese = XmlEscaped(pages.face_names[pages.styles[body].face].name);
      const std::string western = XmlEscaped(pages.face_names[pages.styles[latin].face].name);
      const std::string size = std::to_string(HalfPoints(pages.styles[body].size));
      out += "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"" + RowStyleId(id) +
             "\"><w:name w:val=\"Glossa Rows " + std::to_string(id) +
             "\"/><w:qFormat/><w:pPr><w:widowControl w:val=\"0\"/><w:snapToGrid w:val=\"0\"/>"
             "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" +
             std::to_string(pitch) +
             "\" w:lineRule=\"atLeast\"/></w:pPr><w:rPr><w:rFonts w:ascii=\"" + western +
             "\" w:hAnsi=\"" + western + "\" w:eastAsia=\"" + chinese + "\" w:cs=\"" + chinese +
             "\"/><w:sz w:val=\"" + size + "\"/><w:szCs w:val=\"" + size +
             "\"/><w:lang w:val=\"zh-CN\" w:eastAsia=\"zh-CN\"/></w:rPr>"
             "</w:style>";
    }
    return out;
  }

 private:
  using Key = std::tuple<std::size_t, std::size_t, int>;
  std::map<Key, std::size_t> ids_;
};

std::string SectionProperties(const PageGeometry& g) {
  std::string out = "<w:sectPr><w:pgSz w:w=\"" + std::to_string(g.width) + "\" w:h=\"" +
                    std::to_string(g.height) + "\"";
  if (g.width > g.height) out += " w:orient=\"landscape\"";
  out += "/><w:pgMar w:top=\"" + std::to_string(g.margin_top) + "\" w:right=\"" +
         std::to_string(g.margin_right) + "\" w:bottom=\"" + std::to_string(g.margin_bottom) +
         "\" w:left=\"" + std::to_string(g.margin_left) +
         "\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/><w:cols w:space=\"0\"/></w:sectPr>";
  return out;
}

// The style whose face the document defaults give every run: the first
// document's pinyin's. LibreOffice sets a ruby text in its run's own
// properties and the defaults' face only (not in its style's nor its
// paragraph's), so that a ruby text in that face needs no face of its own.
// Its size and room it carries itself: LibreOffice took neither from the
// defaults, and a size there changed the rows' heights.
std::size_t DefaultStyle(const ParagraphPages& pages) {
  return pages.documents.empty() ? 0 : pages.documents.front().latin_style;
}

std::string FontsElement(const std::string& face) {
  const std::string name = XmlEscaped(face);
  return "<w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\"/>";
}
std::string SizeElement(const RunStyle& s) {
  return "<w:sz w:val=\"" + std::to_string(HalfPoints(s.size)) + "\"/>";
}

// The opening of a run in style `style` up to its text, in a paragraph whose
// style sets `body`: none of its own properties there; a ruby text its
// style (for Word) and its letter spacing, its size, its room and a face
// the defaults do not give (for LibreOffice).
std::string RunOpening(const ParagraphPages& pages, std::size_t style, std::size_t body) {
  if (style == body) return "<w:r><w:t>";
  std::string out = "<w:r><w:rPr><w:rStyle w:val=\"" + TextStyleId(style) + "\"/>";
  const RunStyle& s = pages.styles[style];
  if (s.ruby_text) {
    const RunStyle& d = pages.styles[DefaultStyle(pages)];
    const std::string& face = pages.face_names[s.face].name;
    if (face != pages.face_names[d.face].name) out += FontsElement(face);
    out += SpacingElement(s);
    out += SizeElement(s);
    out += RubyTextBorder(s);
  }
  return out + "</w:rPr><w:t>";
}

// The pieces of markup a document's runs are made of, each made once: the
// body is the most of the file, and what it costs is what the export costs.
class RunMarkup {
 public:
  RunMarkup(const ParagraphPages& pages, std::size_t body)
      : pages_(pages),
        body_(body),
        openings_(pages.styles.size()),
        ruby_openings_(pages.styles.size() * pages.styles.size()) {}

  void AppendRun(std::string& out, std::size_t style, std::string_view text) {
    std::string& opening = openings_[style];
    if (opening.empty()) opening = RunOpening(pages_, style, body_);
    // Text that starts or ends with a space keeps it only so.
    const bool spaced = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    if (spaced) {
      out.append(opening, 0, opening.size() - 1);
      out += " xml:space=\"preserve\">";
    } else {
      out += opening;
    }
    AppendXmlEscaped(out, text);
    out += "</w:t></w:r>";
  }

  void AppendRuby(std::string& out, const TextRun& run) {
    std::string& opening = ruby_openings_[run.style * pages_.styles.size() + run.ruby_style];
    if (opening.empty()) {
      const int base = HalfPoints(pages_.styles[run.style].size);
      opening = "<w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"center\"/><w:hps w:val=\"" +
                std::to_string(HalfPoints(pages_.styles[run.ruby_style].size)) +
                "\"/><w:hpsRaise w:val=\"" + std::to_string(std::max(0, base - 2)) +
                "\"/><w:hpsBaseText w:val=\"" + std::to_string(base) +
                "\"/><w:lid w:val=\"zh-CN\"/></w:rubyPr><w:rt>";
    }
    out += opening;
    AppendRun(out, run.ruby_style, run.ruby);
    out += "</w:rt><w:rubyBase>";
    AppendRun(out, run.style, run.text);
    out += "</w:rubyBase></w:ruby></w:r>";
  }

 private:
  const ParagraphPages& pages_;
  std::size_t body_;
  std::vector<std::string> openings_;       // for each style; empty until used
  std::vector<std::string> ruby_openings_;  // for each base and ruby style
};

std::string DocumentXml(const ParagraphPages& pages, RowStyles& row_styles) {
  std::size_t runs = 0;
  for (const DocumentParagraphs& doc : pages.documents) {
    for (const Paragraph& p : doc.paragraphs) runs += p.runs.size() + 1;
  }
  std::string xml = kXmlDeclaration;
  xml.reserve(runs * 400);  // about a ruby's markup each
  xml += "<w:document ";
  xml += kWordNamespace;
  xml += "><w:body>\n";
  for (std::size_t d = 0; d < pages.documents.size(); ++d) {
    const DocumentParagraphs& doc = pages.documents[d];
    const std::string paragraph =
        "<w:p><w:pPr><w:pStyle w:val=\"" + RowStyleId(row_styles.Of(doc)) + "\"/>";
    RunMarkup markup(pages, doc.body_style);
    for (std::size_t k = 0; k < doc.paragraphs.size(); ++k) {
      const Paragraph& p = doc.paragraphs[k];
      xml += paragraph;
      if (p.starts_page) xml += "<w:pageBreakBefore/>";
      if (p.centred) xml += "<w:jc w:val=\"center\"/>";
      // A document's section ends with its last paragraph; the last
      // document's is the body's own.
      if (k + 1 == doc.paragraphs.size() && d + 1 < pages.documents.size()) {
        xml += SectionProperties(doc.page);
      }
      xml += "</w:pPr>";
      for (const TextRun& run : p.runs) {
        if (run.ruby.empty()) {
          markup.AppendRun(xml, run.style, run.text);
        } else {
          markup.AppendRuby(xml, run);
        }
      }
      xml += "</w:p>\n";
    }
  }
  xml += SectionProperties(pages.documents.empty() ? PageGeometry{} : pages.documents.back().page);
  xml += "</w:body></w:document>\n";
  return xml;
}

std::string StylesXml(const ParagraphPages& pages, const RowStyles& row_styles) {
  std::string xml = kXmlDeclaration;
  xml += "<w:styles ";
  xml += kWordNamespace;
  xml += "><w:docDefaults><w:rPrDefault><w:rPr>";
  if (!pages.styles.empty()) {
    const RunStyle& d = pages.styles[DefaultStyle(pages)];
    xml += FontsElement(pages.face_names[d.face].name);
  }
  xml +=
      "<w:lang w:val=\"zh-CN\" w:eastAsia=\"zh-CN\"/></w:rPr>"
      "</w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" "
      "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
      "w:val=\"Normal\"/>"
      "<w:qFormat/></w:style>"
      "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
      "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/>"
      "</w:style>\n";
  for (std::size_t i = 0; i < pages.styles.size(); ++i) {
    const RunStyle& s = pages.styles[i];
    xml += "<w:style w:type=\"character\" w:customStyle=\"1\" w:styleId=\"" + TextStyleId(i) +
           "\"><w:name w:val=\"Glossa " + std::to_string(i) + ": " +
           XmlEscaped(pages.face_names[s.face].name) + " " + PointText(s.size) + "pt\"/>" +
           RunProperties(pages, s) + "</w:style>\n";
  }
  xml += row_styles.Xml(pages);
  xml += "\n</w:styles>\n";
  return xml;
}

// Each face by the name the runs give it, with its alternative, which Word
// takes where the first is missing; each name once.
std::string FontTableXml(const ParagraphPages& pages) {
  std::string xml = kXmlDeclaration;
  xml += "<w:fonts ";
  xml += kWordNamespace;
  xml += ">";
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < pages.faces.size(); ++i) {
    const FaceChoice& face = pages.faces[i];
    const FaceNames& names = pages.face_names[i];
    if (std::find(listed.begin(), listed.end(), names.name) != listed.end()) continue;
    listed.push_back(names.name);
    xml += "<w:font w:name=\"" + XmlEscaped(names.name) + "\">";
    if (!names.alternative.empty()) {
      xml += "<w:altName w:val=\"" + XmlEscaped(names.alternative) + "\"/>";
    }
    xml += face.chinese ? "<w:charset w:val=\"86\"/>" : "<w:charset w:val=\"00\"/>";
    xml += face.generic == GenericFamily::kSerif ? "<w:family w:val=\"roman\"/>"
                                                 : "<w:family w:val=\"swiss\"/>";
    xml += "<w:pitch w:val=\"variable\"/></w:font>";
  }
  xml += "</w:fonts>\n";
  return xml;
}

std::string CoreXml(std::string_view title) {
  std::string xml = kXmlDeclaration;
  xml +=
      "<cp:coreProperties "
      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>";
  AppendXmlEscaped(xml, title);
  xml += "</dc:title><dc:language>zh-CN</dc:language></cp:coreProperties>\n";
  return xml;
}

std::string AppXml() {
  std::string xml = kXmlDeclaration;
  xml +=
      "<Properties "
      "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
      "<Application>Glossa ";
  xml += kVersion;
  xml += "</Application></Properties>\n";
  return xml;
}

}  // namespace

Result<std::string> PagesAsDocx(const std::vector<CellPages>& documents, std::string_view title) {
  const ParagraphPages pages = PagesAsParagraphs(documents);
  RowStyles row_styles;
  const std::string document = DocumentXml(pages, row_styles);
  const std::string styles = StylesXml(pages, row_styles);
  const std::string fonts = FontTableXml(pages);
  const std::string core = CoreXml(title);
  const std::string app = AppXml();
  return ZipArchive({{"[Content_Types].xml", kContentTypes},
                     {"_rels/.rels", kPackageRelationships},
                     {"word/document.xml", document},
                     {"word/_rels/document.xml.rels", kDocumentRelationships},
                     {"word/styles.xml", styles},
                     {"word/fontTable.xml", fonts},
                     {"docProps/core.xml", core},
                     {"docProps/app.xml", app}});
}

}  // namespace glossa::render

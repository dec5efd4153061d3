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

std::string TextStyleId(std::size_t style) { return "GlossaText" + std::to_string(style); }
std::string RowStyleId(std::size_t style) { return "GlossaRows" + std::to_string(style); }

// The run properties of style `s`, without their w:rPr: its face for every
// script, its size, and for a ruby text the room on both sides
// (RubyTextPadding), which a border in the paper's white carries: its
// spacing counts only where a border is drawn.
std::string RunPropertyElements(const ParagraphPages& pages, const RunStyle& s) {
  const std::string name = XmlEscaped(pages.face_names[s.face].name);
  const std::string size = std::to_string(HalfPoints(s.size));
  std::string out = "<w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\" w:eastAsia=\"" +
                    name + "\" w:cs=\"" + name + "\"/>";
  out += "<w:sz w:val=\"" + size + "\"/><w:szCs w:val=\"" + size + "\"/>";
  if (s.ruby_text) {
    const int padding = std::max(1, static_cast<int>(std::lround(RubyTextPadding(s.size))));
    out += "<w:bdr w:val=\"single\" w:sz=\"2\" w:space=\"" + std::to_string(padding) +
           "\" w:color=\"FFFFFF\"/>";
  }
  out += "<w:lang w:val=\"zh-CN\" w:eastAsia=\"zh-CN\"/>";
  return out;
}

std::string RunProperties(const ParagraphPages& pages, const RunStyle& s) {
  return "<w:rPr>" + RunPropertyElements(pages, s) + "</w:rPr>";
}

// The paragraph styles: one for each body style and row pitch in use.
class RowStyles {
 public:
  std::size_t Of(const DocumentParagraphs& doc) {
    const auto key = std::make_pair(doc.body_style, doc.page.row_pitch);
    auto it = ids_.find(key);
    if (it == ids_.end()) it = ids_.emplace(key, ids_.size()).first;
    return it->second;
  }
  std::string Xml(const ParagraphPages& pages) const {
    std::string out;
    for (const auto& [key, id] : ids_) {
      out += "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"" + RowStyleId(id) +
             "\"><w:name w:val=\"Glossa Rows " + std::to_string(id) +
             "\"/><w:qFormat/><w:pPr><w:widowControl w:val=\"0\"/><w:snapToGrid w:val=\"0\"/>"
             "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" +
             std::to_string(key.second) + "\" w:lineRule=\"atLeast\"/></w:pPr>" +
             RunProperties(pages, pages.styles[key.first]) + "</w:style>";
    }
    return out;
  }

 private:
  std::map<std::pair<std::size_t, int>, std::size_t> ids_;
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

// A run in character style `style`, with `direct` run properties besides.
void AppendRun(std::string& out, std::size_t style, std::string_view direct,
               std::string_view text) {
  out += "<w:r><w:rPr><w:rStyle w:val=\"" + TextStyleId(style) + "\"/>";
  out += direct;
  out += "</w:rPr><w:t xml:space=\"preserve\">";
  AppendXmlEscaped(out, text);
  out += "</w:t></w:r>";
}

std::string DocumentXml(const ParagraphPages& pages, RowStyles& row_styles) {
  // LibreOffice sets a ruby text in its run's own properties only, not in
  // its character style's: they are repeated there.
  std::vector<std::string> ruby_properties;
  for (const RunStyle& s : pages.styles) {
    ruby_properties.push_back(s.ruby_text ? RunPropertyElements(pages, s) : std::string());
  }
  std::string body;
  for (std::size_t d = 0; d < pages.documents.size(); ++d) {
    const DocumentParagraphs& doc = pages.documents[d];
    const std::string row_style = RowStyleId(row_styles.Of(doc));
    for (std::size_t k = 0; k < doc.paragraphs.size(); ++k) {
      const Paragraph& p = doc.paragraphs[k];
      body += "<w:p><w:pPr><w:pStyle w:val=\"" + row_style + "\"/>";
      if (p.starts_page) body += "<w:pageBreakBefore/>";
      // A document's section ends with its last paragraph; the last
      // document's is the body's own.
      if (k + 1 == doc.paragraphs.size() && d + 1 < pages.documents.size()) {
        body += SectionProperties(doc.page);
      }
      body += "</w:pPr>";
      for (const TextRun& run : p.runs) {
        if (run.ruby.empty()) {
          AppendRun(body, run.style, {}, run.text);
          continue;
        }
        const RunStyle& base = pages.styles[run.style];
        const RunStyle& ruby = pages.styles[run.ruby_style];
        body += "<w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"center\"/><w:hps w:val=\"" +
                std::to_string(HalfPoints(ruby.size)) + "\"/><w:hpsRaise w:val=\"" +
                std::to_string(std::max(0, HalfPoints(base.size) - 2)) +
                "\"/><w:hpsBaseText w:val=\"" + std::to_string(HalfPoints(base.size)) +
                "\"/><w:lid w:val=\"zh-CN\"/></w:rubyPr><w:rt>";
        AppendRun(body, run.ruby_style, ruby_properties[run.ruby_style], run.ruby);
        body += "</w:rt><w:rubyBase>";
        AppendRun(body, run.style, {}, run.text);
        body += "</w:rubyBase></w:ruby></w:r>";
      }
      body += "</w:p>\n";
    }
  }
  std::string xml = kXmlDeclaration;
  xml += "<w:document ";
  xml += kWordNamespace;
  xml += "><w:body>\n" + body +
         SectionProperties(pages.documents.empty() ? PageGeometry{} : pages.documents.back().page) +
         "</w:body></w:document>\n";
  return xml;
}

std::string StylesXml(const ParagraphPages& pages, const RowStyles& row_styles) {
  std::string xml = kXmlDeclaration;
  xml += "<w:styles ";
  xml += kWordNamespace;
  xml +=
      "><w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"zh-CN\" w:eastAsia=\"zh-CN\"/></w:rPr>"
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

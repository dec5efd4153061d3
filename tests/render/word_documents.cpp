/*
 * Reads DOCX and ODT packages back into plain structures that tests can compare. The archive is
 * unpacked into memory, one entry is picked by name, and its XML is turned into paragraphs and
 * rubies in a single forward pass. A table of element names covers most differences between the
 * formats; ODT also needs an earlier pass over its styles, while DOCX states page breaks and
 * centring inside the paragraph. Bad input shows as empty or partial results and an error text.
 */
#include "tests/render/word_documents.h"

#include <zip.h>

#include <QString>
#include <QXmlStreamReader>
#include <set>

namespace glossa::render_test {
namespace {

struct Names {
  QString paragraph, ruby, ruby_text, text;  // text: the element holding text (empty: any)
};

// Names are compared with their prefix as written, not by namespace, so a file that binds other
// prefixes yields no paragraphs. ODT text stands directly in paragraphs and spans, hence no text
// element for it.
Names NamesOf(WordFormat format) {
  if (format == WordFormat::kDocx) return {"w:p", "w:ruby", "w:rt", "w:t"};
  return {"text:p", "text:ruby", "text:ruby-text", {}};
}

// The ODT paragraph styles that start a page (a break before, or a master
// page), and those that centre their text.
struct OdtStyles {
  std::set<QString> page_starting, centred;
};
// The properties element is a child of its style, so the name last seen in `current` says which
// style they belong to. Only what a style states itself is collected; parent styles are not
// followed.
OdtStyles ParagraphStyles(std::string_view xml) {
  OdtStyles styles;
  // fromRawData makes no copy, so the bytes behind `xml` must outlive the reader.
  QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())));
  QString current;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = reader.attributes();
    if (reader.qualifiedName() == QLatin1String("style:style")) {
      current = a.value("style:name").toString();
      if (!a.value("style:master-page-name").isEmpty()) styles.page_starting.insert(current);
    } else if (reader.qualifiedName() == QLatin1String("style:paragraph-properties")) {
      if (a.value("fo:break-before") == QLatin1String("page")) styles.page_starting.insert(current);
      if (a.value("fo:text-align") == QLatin1String("center")) styles.centred.insert(current);
    }
  }
  return styles;
}

}  // namespace

std::vector<ZipItem> ReadZip(std::string_view archive) {
  std::vector<ZipItem> items;
  zip_error_t error;
  zip_error_init(&error);
  // The 0 keeps ownership of the bytes with the caller: libzip reads them in place, so they must
  // stay alive until zip_close.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  zip_error_fini(&error);
  if (zip == nullptr) {
    // A successful open hands the source to the archive; after a failed one it is still ours to
    // free.
    if (source != nullptr) zip_source_free(source);
    return items;
  }
  for (zip_int64_t i = 0, n = zip_get_num_entries(zip, 0); i < n; ++i) {
    zip_stat_t stat;
    const auto index = static_cast<zip_uint64_t>(i);
    if (zip_stat_index(zip, index, 0, &stat) != 0) continue;
    ZipItem item{stat.name, std::string(stat.size, '\0'), stat.comp_method == ZIP_CM_STORE};
    if (zip_file_t* file = zip_fopen_index(zip, index, 0)) {
      // stat.size is the uncompressed size, so one read can take the whole entry; a short read
      // trims the string and a failed one empties it.
      const zip_int64_t read = zip_fread(file, item.bytes.data(), item.bytes.size());
      item.bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
      zip_fclose(file);
    }
    items.push_back(std::move(item));
  }
  zip_close(zip);  // frees the source
  return items;
}

std::string EntryOf(const std::vector<ZipItem>& items, std::string_view name) {
  for (const ZipItem& item : items) {
    if (item.name == name) return item.bytes;
  }
  // A missing entry and an empty one look the same to the caller.
  return {};
}

std::string XmlError(std::string_view xml) {
  QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())));
  while (!reader.atEnd()) reader.readNext();
  // atEnd() also turns true at an error, so the loop above stops there; an empty result means
  // well-formed.
  return reader.hasError() ? reader.errorString().toStdString() : std::string();
}

ReadDocument ReadWordXml(std::string_view xml, WordFormat format) {
  const Names names = NamesOf(format);
  const OdtStyles styles = format == WordFormat::kOdt ? ParagraphStyles(xml) : OdtStyles();
  ReadDocument doc;
  QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())));
  int paragraph_depth = 0, ruby_depth = 0, ruby_text_depth = 0, text_depth = 0;
  bool section_ended = false;  // DOCX: the paragraph before ended a section
  ReadRuby ruby;
  QString base, ruby_text, paragraph_text;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    const QStringView name = reader.qualifiedName();
    if (token == QXmlStreamReader::StartElement) {
      if (name == names.paragraph) {
        // Only the outermost paragraph opens a record; one nested inside it, as in a text box,
        // adds its text to that record.
        if (paragraph_depth++ == 0) {
          const QString style = reader.attributes().value("text:style-name").toString();
          // Worked out before the new record is added, so that the emptiness test speaks of
          // earlier paragraphs. For DOCX the style sets are empty and only section_ended counts.
          const bool new_page =
              !doc.paragraphs.empty() && (section_ended || styles.page_starting.count(style) > 0);
          doc.paragraphs.emplace_back();
          doc.paragraphs.back().new_page = new_page;
          doc.paragraphs.back().centred = styles.centred.count(style) > 0;
          paragraph_text.clear();
          section_ended = false;
        }
      } else if (name == names.ruby) {
        ++doc.ruby_elements;
        ++ruby_depth;
        base.clear();
        ruby_text.clear();
      } else if (name == names.ruby_text) {
        ++ruby_text_depth;
      } else if (!names.text.isEmpty() && name == names.text) {
        ++text_depth;
      } else if (format == WordFormat::kDocx && paragraph_depth > 0 &&
                 (name == QLatin1String("w:pageBreakBefore"))) {
        doc.paragraphs.back().new_page = true;
      } else if (format == WordFormat::kDocx && paragraph_depth > 0 &&
                 name == QLatin1String("w:jc")) {
        doc.paragraphs.back().centred =
            reader.attributes().value("w:val") == QLatin1String("center");
      } else if (format == WordFormat::kDocx && paragraph_depth > 0 &&
                 name == QLatin1String("w:sectPr")) {
        // Section properties inside a paragraph mark it as the section's last, so the next one
        // gets the break. Those directly in the body close the final section and are passed over
        // by the depth test.
        section_ended = true;
      }
    } else if (token == QXmlStreamReader::EndElement) {
      if (name == names.paragraph) {
        if (--paragraph_depth == 0) doc.paragraphs.back().text = paragraph_text.toStdString();
      } else if (name == names.ruby) {
        --ruby_depth;
        // back() needs a paragraph to exist; a ruby before the first one is counted in
        // ruby_elements but stored nowhere.
        if (!doc.paragraphs.empty()) {
          doc.paragraphs.back().rubies.push_back({base.toStdString(), ruby_text.toStdString()});
        }
      } else if (name == names.ruby_text) {
        --ruby_text_depth;
      } else if (!names.text.isEmpty() && name == names.text) {
        --text_depth;
      }
    } else if (token == QXmlStreamReader::Characters && paragraph_depth > 0 &&
               (names.text.isEmpty() || text_depth > 0)) {
      // Text may come in several pieces, so it is appended. For 中 with the ruby text zhōng, the
      // ruby becomes {中, zhōng} and the paragraph text gains only 中, whichever of the two comes
      // first in the XML.
      if (ruby_text_depth > 0) {
        ruby_text += reader.text();
      } else {
        if (ruby_depth > 0) base += reader.text();
        paragraph_text += reader.text();
      }
    }
  }
  // Paragraphs read before an error are kept, so callers must check well_formed before relying on
  // the list.
  doc.well_formed = !reader.hasError();
  if (reader.hasError()) doc.error = reader.errorString().toStdString();
  return doc;
}

}  // namespace glossa::render_test

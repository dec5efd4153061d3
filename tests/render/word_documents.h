// What the tests read of a DOCX or an ODT: the entries of its ZIP container
// (libzip) and, of its main XML, the paragraphs with their rubies
// (QXmlStreamReader), as LibreOffice's files hold them too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glossa::render_test {

struct ZipItem {
  std::string name;
  std::string bytes;
  bool stored = false;  // not compressed
};

// The entries of the archive `archive` in the order of its directory; none
// when it is no archive libzip reads.
std::vector<ZipItem> ReadZip(std::string_view archive);
// The bytes of the entry `name`; empty when there is none.
std::string EntryOf(const std::vector<ZipItem>& items, std::string_view name);

enum class WordFormat { kDocx, kOdt };

struct ReadRuby {
  std::string base;  // UTF-8
  std::string text;
};

struct ReadParagraph {
  bool new_page = false;  // a page (or a section on a new page) starts here, after the first
  bool centred = false;   // its text is centred (w:jc, the ODT style's fo:text-align)
  std::string text;       // its text with every ruby's base and no ruby text
  std::vector<ReadRuby> rubies;
};

struct ReadDocument {
  bool well_formed = false;
  std::string error;  // what the XML reader said when it is not
  std::vector<ReadParagraph> paragraphs;
  std::size_t ruby_elements = 0;  // w:ruby or text:ruby elements, wherever they stand
};

// The paragraphs of word/document.xml (kDocx) or content.xml (kOdt), `xml`.
ReadDocument ReadWordXml(std::string_view xml, WordFormat format);

// Whether `xml` is well-formed XML with namespaces; the reader's error when
// it is not.
std::string XmlError(std::string_view xml);

}  // namespace glossa::render_test

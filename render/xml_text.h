// Text as XML (and HTML) holds it, for the exports that write markup: the
// HTML pages and the word-processor files.
#pragma once

#include <string>
#include <string_view>

namespace glossa::render {

// `text` as XML character data and attribute values: & < > " ' as entities,
// the control characters XML cannot hold left out (tab, line feed and
// carriage return stay), and bytes that are no UTF-8, or U+FFFE and U+FFFF,
// as U+FFFD, so that whatever a document holds gives well-formed UTF-8 XML.
std::string XmlEscaped(std::string_view text);
void AppendXmlEscaped(std::string& out, std::string_view text);

}  // namespace glossa::render

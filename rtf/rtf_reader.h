// A reader of the common subset of RTF into a QTextDocument: paragraphs and
// their alignment, indents and spacing; bold, italic, underline, sizes,
// colours and fonts with their character sets (134 is GBK); \'hh bytes,
// decoded as pairs through the GBK codec; \uN with \ucN; the double-byte
// rules; tabs, line breaks, quote and dash symbols; \bin data; destinations it
// does not know are skipped.
#pragma once

#include <string_view>

#include "base/status.h"

class QTextDocument;

namespace glossa {

// True when `bytes` begin (after blanks) with "{\rtf".
bool isRtf(std::string_view bytes);

// Replaces the content of `document` with the RTF in `bytes`. Fails, leaving
// the document empty, when the bytes are not RTF; malformed parts inside an
// RTF document are read as far as they make sense, never crash.
Status readRtf(std::string_view bytes, QTextDocument* document);

}  // namespace glossa

// The clipboard's text: set and read. Plain text only.
#pragma once

#include <QString>

namespace glossa {

void setClipboardText(const QString& text);
// Empty when the clipboard holds no text.
QString clipboardText();

}  // namespace glossa

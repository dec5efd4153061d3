// The clipboard's text: cleared, set and read. Plain text only.
#pragma once

#include <QString>

namespace glossa {

void ClearClipboard();
void SetClipboardText(const QString& text);
// Empty when the clipboard holds no text.
QString ClipboardText();

}  // namespace glossa

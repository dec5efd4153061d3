/*
 * Passes plain text to and from the clipboard owned by QGuiApplication, which must already exist.
 */
#include "platform/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace glossa {

void setClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

}  // namespace glossa

#include "platform/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace glossa {

void ClearClipboard() { QGuiApplication::clipboard()->clear(); }

void SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

}  // namespace glossa

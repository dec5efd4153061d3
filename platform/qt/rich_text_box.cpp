/*
 * Extends QTextEdit with file loading, a selection given as start and length, one font for the
 * whole box, and signals for mouse releases and dropped files. Loading parses or decodes the file
 * completely before touching the content, so a failure changes nothing. The selection methods work
 * on a copy of the text cursor and put it back, while the font setters all pass through
 * applyToWholeBox. A dropped file is only announced by fileDropped; loading it is up to the
 * receiver.
 */
#include "platform/qt/rich_text_box.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/user_text.h"
#include "platform/qt/fs_path.h"
#include "rtf/rtf_reader.h"

namespace glossa {
namespace {

int buttonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return kLeftButton;
    case Qt::RightButton:
      return kRightButton;
    case Qt::MiddleButton:
      return kMiddleButton;
    default:
      // Other buttons, such as Back, are still reported, as 0.
      return 0;
  }
}

// The first local file a drag carries, or empty.
QString droppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    // Web links and other remote URLs are passed over, so a drag with only those is left to
    // QTextEdit.
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(true); }

Status RichTextBox::loadFile(const QString& path, TextDecoding* decoding) {
  const Result<std::string> read = ReadFileBytes(toFsPath(path), kMaxUserTextBytes);
  if (!read.ok()) return read.status().As(FileRole::kText);
  const std::string& bytes = read.value();
  const std::string_view view(bytes);
  if (isRtf(view)) {
    // Read into a document of our own so that a failure leaves the box as it was.
    QTextDocument loaded;
    loaded.setDefaultFont(document()->defaultFont());
    Status status = readRtf(view, &loaded);
    if (!status.ok()) {
      return status.About(FileRole::kText, toFsPath(path));
    }
    document()->clear();
    // `loaded` dies at the return, so its content is copied as a fragment into the box's own
    // document, which stays the same object.
    QTextCursor(document()).insertFragment(QTextDocumentFragment(&loaded));
    return Status::Ok();
  }
  const Result<DecodedText> decoded = DecodeUserText(view);
  if (!decoded.ok()) return decoded.status().About(FileRole::kText, toFsPath(path));
  setPlainText(QString::fromStdU16String(decoded->text));
  if (decoding != nullptr) *decoding = decoded->decoding;
  return Status::Ok();
}

QString RichTextBox::text() const { return toPlainText(); }

int RichTextBox::selectionStart() const { return textCursor().selectionStart(); }

void RichTextBox::setSelectionStart(int start) {
  QTextCursor cursor = textCursor();
  // Moving without KeepAnchor collapses the selection, so the start must be set before the length:
  // start 3, then length 4, selects 3 to 7.
  cursor.setPosition(start);
  setTextCursor(cursor);
}

int RichTextBox::selectionLength() const {
  const QTextCursor cursor = textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextBox::setSelectionLength(int length) {
  QTextCursor cursor = textCursor();
  const int start = cursor.selectionStart();
  // characterCount() includes that separator: "abc" counts 4, so the last position is 3. From
  // start 1, a length of 10 then ends at 3 and selects "bc"; a negative length selects nothing.
  const int last = document()->characterCount() - 1;  // the document's closing separator
  cursor.setPosition(start);
  cursor.setPosition(std::min(start + std::max(length, 0), last), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

QString RichTextBox::selectedText() const {
  // QTextCursor marks paragraph ends with U+2029; the box's text uses line feeds.
  QString text = textCursor().selectedText();
  // One character for one, so the result is as long as selectionLength() says.
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

void RichTextBox::replaceSelection(const QString& text) {
  QTextCursor cursor = textCursor();
  // Inserting removes the selected text first and leaves the cursor behind the new text, where the
  // caret then goes.
  cursor.insertText(text);
  setTextCursor(cursor);
}

QString RichTextBox::boxFontName() const { return font().family(); }
// Qt gives -1 here for a font whose size was set in pixels.
float RichTextBox::boxFontSize() const { return static_cast<float>(font().pointSizeF()); }
bool RichTextBox::boxFontBold() const { return font().bold(); }
bool RichTextBox::boxFontItalic() const { return font().italic(); }

void RichTextBox::setBoxFontName(const QString& name) {
  QFont f = font();
  f.setFamily(name);
  // Holds the one property being changed, so merging it leaves each character's size, weight and
  // slant as they were; `f` carries the box's full font.
  QTextCharFormat format;
  format.setFontFamilies({name});
  applyToWholeBox(format, f);
}

void RichTextBox::setBoxFontSize(float points) {
  if (points <= 0) return;  // a font has a positive size; nothing else can be shown
  QFont f = font();
  f.setPointSizeF(points);
  QTextCharFormat format;
  format.setFontPointSize(points);
  applyToWholeBox(format, f);
}

void RichTextBox::setBoxFontBold(bool bold) {
  QFont f = font();
  f.setBold(bold);
  QTextCharFormat format;
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  applyToWholeBox(format, f);
}

void RichTextBox::setBoxFontItalic(bool italic) {
  QFont f = font();
  f.setItalic(italic);
  QTextCharFormat format;
  format.setFontItalic(italic);
  applyToWholeBox(format, f);
}

// The widget's font is what the boxFont getters read back, so it must change along with the
// document's default font and the text already there.
void RichTextBox::applyToWholeBox(const QTextCharFormat& format, const QFont& font) {
  setFont(font);
  document()->setDefaultFont(font);
  // A cursor of its own, so the user's selection and caret stay put.
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  all.mergeCharFormat(format);
  // Text typed from now on takes the same font.
  mergeCurrentCharFormat(format);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent* event) {
  // The base class goes first, so a slot on mouseReleased sees the selection as the release left
  // it.
  QTextEdit::mouseReleaseEvent(event);
  emit mouseReleased(buttonCode(event->button()));
}

void RichTextBox::dragEnterEvent(QDragEnterEvent* event) {
  if (droppedFile(event->mimeData()).isEmpty()) return QTextEdit::dragEnterEvent(event);
  event->acceptProposedAction();
}

// Accepted here as well as on entering, since otherwise QTextEdit would decide about the file
// while it is dragged across the box.
void RichTextBox::dragMoveEvent(QDragMoveEvent* event) {
  if (droppedFile(event->mimeData()).isEmpty()) return QTextEdit::dragMoveEvent(event);
  event->acceptProposedAction();
}

void RichTextBox::dropEvent(QDropEvent* event) {
  const QString file = droppedFile(event->mimeData());
  if (file.isEmpty()) return QTextEdit::dropEvent(event);
  event->acceptProposedAction();
  emit fileDropped(QDir::toNativeSeparators(file));
}

void RichTextBox::contextMenuEvent(QContextMenuEvent* event) {
  if (ownContextMenu_) {
    QTextEdit::contextMenuEvent(event);
  } else {
    // Accepting without showing a menu keeps the event from going on to the parent widget.
    event->accept();
  }
}

}  // namespace glossa

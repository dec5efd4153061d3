// The rich text box: a QTextEdit with the operations the windows use.
//
//   loadFile     replaces the whole content with a file: RTF is shown with its
//                formatting, anything else as plain text in the encoding it
//                is in (see base/user_text.h). A file that cannot be read, or
//                is no text, leaves the box as it was.
//   text         the whole content as plain text.
//   selectionStart / selectionLength / selectedText / replaceSelection
//                the selection in UTF-16 units; replaceSelection replaces the
//                selection, or inserts at the caret when nothing is selected.
//   boxFont...   name, size in points, bold, italic: one font for the whole
//                box (QTextEdit's own font setters change only the format of
//                the text typed next).
//   mouseReleased
//                emitted on every mouse-button release with the button code
//                (1 left, 2 right, 4 middle).
#pragma once

#include <QString>
#include <QTextEdit>

#include "base/status.h"
#include "base/user_text.h"

namespace glossa {

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

class RichTextBox : public QTextEdit {
  Q_OBJECT

 public:
  explicit RichTextBox(QWidget* parent = nullptr);

  // Fails, naming the file, when it cannot be read, is larger than
  // kMaxUserTextBytes, is no text, or its RTF cannot be read; the content is
  // then unchanged. For a plain text file, `decoding` (when given) receives
  // how it was decoded, bad bytes included.
  Status loadFile(const QString& path, TextDecoding* decoding = nullptr);

  QString text() const;

  int selectionStart() const;
  void setSelectionStart(int start);
  int selectionLength() const;
  void setSelectionLength(int length);
  QString selectedText() const;
  void replaceSelection(const QString& text);

  QString boxFontName() const;
  float boxFontSize() const;
  bool boxFontBold() const;
  bool boxFontItalic() const;
  void setBoxFontName(const QString& name);
  void setBoxFontSize(float points);
  void setBoxFontBold(bool bold);
  void setBoxFontItalic(bool italic);

  // Whether the box shows the platform's own context menu on a right click
  // (on by default). A window with a pop-up menu of its own turns it off.
  void setOwnContextMenu(bool enabled) { ownContextMenu_ = enabled; }

 signals:
  void mouseReleased(int button);
  void fileDropped(const QString& path);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Applies `format` to every character and to the box's default font.
  void applyToWholeBox(const QTextCharFormat& format, const QFont& font);

  bool ownContextMenu_ = true;
};

}  // namespace glossa

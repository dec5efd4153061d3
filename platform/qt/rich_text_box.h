// The rich text box: a QTextEdit with the operations the windows use.
//
//   LoadFile     replaces the whole content with a file: RTF is shown with its
//                formatting, anything else as plain text (UTF-8 when the file
//                is UTF-8, GBK otherwise). A file that cannot be read leaves
//                the box as it was.
//   Text         the whole content as plain text.
//   SelStart / SelLength / SelText
//                the selection in UTF-16 units; writing SelText replaces the
//                selection, or inserts at the caret when nothing is selected.
//   Font         name, size in points, bold, italic: one font for the whole box.
//   MouseUp      raised on every mouse-button release with the button code
//                (1 left, 2 right, 4 middle).
#pragma once

#include <QString>
#include <QTextEdit>

#include "base/status.h"

namespace glossa {

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

class RichTextBox : public QTextEdit {
  Q_OBJECT

 public:
  explicit RichTextBox(QWidget* parent = nullptr);

  // Fails, naming the file, when it cannot be read or its RTF cannot be read;
  // the content is then unchanged.
  Status LoadFile(const QString& path);

  QString Text() const;

  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  QString SelText() const;
  void SetSelText(const QString& text);

  QString FontName() const;
  float FontSize() const;
  bool FontBold() const;
  bool FontItalic() const;
  void SetFontName(const QString& name);
  void SetFontSize(float points);
  void SetFontBold(bool bold);
  void SetFontItalic(bool italic);

  // Whether the box shows the platform's own context menu on a right click
  // (on by default). A window with a pop-up menu of its own turns it off.
  void SetOwnContextMenu(bool enabled) { own_context_menu_ = enabled; }

 signals:
  void MouseUp(int button);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Applies `format` to every character and to the box's default font.
  void ApplyToWholeBox(const QTextCharFormat& format, const QFont& font);

  bool own_context_menu_ = true;
};

}  // namespace glossa

// Message boxes: every prompt of the system is a modal box titled "系统提示"
// (in the language of the program's translation).
// A message has an information or a warning icon and a single OK button; a
// question has the question icon and two buttons, the one that goes ahead and
// the one that keeps things as they are (the default, and what Esc and the
// close box answer).
//
// Each box is shown by the process's MessageAnswerer: a real QMessageBox
// unless a test has installed one of its own, which sees the text and closes
// the box by returning.
#pragma once

#include <QString>
#include <QWidget>

namespace glossa {

// The title, the source text of its translation (UTF-8).
inline constexpr char kMessageTitle[] = QT_TRANSLATE_NOOP("glossa::MessageBox", "系统提示");

enum class MessageIcon { kInformation, kWarning };

struct MessageRequest {
  QString text;
  MessageIcon icon = MessageIcon::kInformation;
  QWidget* parent = nullptr;
};

struct QuestionRequest {
  QString text;
  QString goAhead;  // caption of the button that goes ahead, e.g. "替换"
  QString keep;     // caption of the button that changes nothing, e.g. "取消"
  QWidget* parent = nullptr;
};

class MessageAnswerer {
 public:
  virtual ~MessageAnswerer() = default;
  // Shows the box and returns when it has been closed.
  virtual void answer(const MessageRequest& request) = 0;
  // Asks and returns true when the user chose to go ahead.
  virtual bool ask(const QuestionRequest& request) = 0;
};

// Installs `answerer` for every message of the process (nullptr: real boxes
// again) and returns the one it replaces. The caller keeps ownership.
MessageAnswerer* setMessageAnswerer(MessageAnswerer* answerer);

// Shows the box and waits until the user closes it.
void showMessage(QWidget* parent, const QString& text, MessageIcon icon);

// Asks `text` and waits; true when the user pressed the `goAhead` button.
bool askQuestion(QWidget* parent, const QString& text, const QString& goAhead, const QString& keep);

}  // namespace glossa

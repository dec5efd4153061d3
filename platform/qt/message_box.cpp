#include "platform/qt/message_box.h"

#include <QMessageBox>

namespace glossa {
namespace {

class QtMessageBoxes final : public MessageAnswerer {
 public:
  void Show(const MessageRequest& request) override {
    QMessageBox box(
        request.icon == MessageIcon::kWarning ? QMessageBox::Warning : QMessageBox::Information,
        QString::fromUtf16(kMessageTitle), request.text, QMessageBox::Ok, request.parent);
    box.exec();
  }
};

MessageAnswerer* g_answerer = nullptr;

}  // namespace

MessageAnswerer* SetMessageAnswerer(MessageAnswerer* answerer) {
  MessageAnswerer* previous = g_answerer;
  g_answerer = answerer;
  return previous;
}

void ShowMessage(QWidget* parent, const QString& text, MessageIcon icon) {
  static QtMessageBoxes real;
  MessageAnswerer& answerer = g_answerer ? *g_answerer : real;
  answerer.Show(MessageRequest{text, icon, parent});
}

}  // namespace glossa

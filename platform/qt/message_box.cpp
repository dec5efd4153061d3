#include "platform/qt/message_box.h"

#include <QMessageBox>

namespace glossa {
namespace {

class QtMessageBoxes final : public MessageAnswerer {
 public:
  void answer(const MessageRequest& request) override {
    QMessageBox box(
        request.icon == MessageIcon::kWarning ? QMessageBox::Warning : QMessageBox::Information,
        QString::fromUtf16(kMessageTitle), request.text, QMessageBox::Ok, request.parent);
    box.exec();
  }
};

MessageAnswerer* installedAnswerer = nullptr;

}  // namespace

MessageAnswerer* setMessageAnswerer(MessageAnswerer* answerer) {
  MessageAnswerer* previous = installedAnswerer;
  installedAnswerer = answerer;
  return previous;
}

void showMessage(QWidget* parent, const QString& text, MessageIcon icon) {
  static QtMessageBoxes real;
  MessageAnswerer& answerer = installedAnswerer ? *installedAnswerer : real;
  answerer.answer(MessageRequest{text, icon, parent});
}

}  // namespace glossa

/*
 * Shows messages and two-way questions through one replaceable answerer. showMessage and
 * askQuestion pack their arguments into a request and pass it to answerer(), which picks the
 * installed object or, without one, the Qt boxes. The installed pointer is shared by the whole
 * process and takes no lock, so set it before the calls it is to answer.
 */
#include "platform/qt/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace glossa {
namespace {

QString messageTitle() { return QCoreApplication::translate("glossa::MessageBox", kMessageTitle); }

class QtMessageBoxes final : public MessageAnswerer {
 public:
  void answer(const MessageRequest& request) override {
    QMessageBox box(
        request.icon == MessageIcon::kWarning ? QMessageBox::Warning : QMessageBox::Information,
        messageTitle(), request.text, QMessageBox::Ok, request.parent);
    box.exec();
  }

  bool ask(const QuestionRequest& request) override {
    QMessageBox box(QMessageBox::Question, messageTitle(), request.text, QMessageBox::NoButton,
                    request.parent);
    QPushButton* goAhead = box.addButton(request.goAhead, QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(request.keep, QMessageBox::RejectRole);
    // Enter and Escape both land on `keep`, so going ahead takes a deliberate choice.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == goAhead;
  }
};

// Not owned: the installed object must stay alive until another, or null, replaces it.
MessageAnswerer* installedAnswerer = nullptr;

MessageAnswerer& answerer() {
  static QtMessageBoxes real;
  return installedAnswerer ? *installedAnswerer : real;
}

}  // namespace

MessageAnswerer* setMessageAnswerer(MessageAnswerer* answerer) {
  MessageAnswerer* previous = installedAnswerer;
  installedAnswerer = answerer;
  return previous;
}

void showMessage(QWidget* parent, const QString& text, MessageIcon icon) {
  answerer().answer(MessageRequest{text, icon, parent});
}

bool askQuestion(QWidget* parent, const QString& text, const QString& goAhead,
                 const QString& keep) {
  return answerer().ask(QuestionRequest{text, goAhead, keep, parent});
}

}  // namespace glossa

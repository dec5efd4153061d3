/*
 * Offers pages 1 to the given count on a printer, then lets the installed answerer, or else the
 * standard dialog, set the printer up and say whether to print.
 */
#include "platform/qt/print_dialog.h"

#include <QCoreApplication>
#include <QPrintDialog>

namespace glossa {
namespace {

class RealPrintDialog final : public PrintAnswerer {
 public:
  bool answerPrint(QPrinter& printer, QWidget* parent) override {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QCoreApplication::translate("glossa::PrintDialog", "打印"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
  }
};

// Not owned: an answerer must be replaced here before it is destroyed.
PrintAnswerer* installedAnswerer = nullptr;

}  // namespace

PrintAnswerer* setPrintAnswerer(PrintAnswerer* answerer) {
  PrintAnswerer* previous = installedAnswerer;
  installedAnswerer = answerer;
  return previous;
}

bool askToPrint(QPrinter& printer, int pageCount, QWidget* parent) {
  printer.setFromTo(1, pageCount);
  // The dialog starts with every page chosen; setFromTo only offers the range.
  printer.setPrintRange(QPrinter::AllPages);
  // Made on first use and kept; it has no state, since each question builds its own dialog.
  static RealPrintDialog real;
  PrintAnswerer& answerer = installedAnswerer ? *installedAnswerer : real;
  return answerer.answerPrint(printer, parent);
}

}  // namespace glossa

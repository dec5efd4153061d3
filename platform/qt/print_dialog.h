// The print dialog: the standard QPrintDialog for a printer, or a test's
// stand-in for the user, which sets the printer up as a user would (e.g. to
// print into a PDF file) and says whether to print.
#pragma once

#include <QPrinter>
#include <QWidget>

namespace glossa {

class PrintAnswerer {
 public:
  virtual ~PrintAnswerer() = default;
  // True to print on `printer` as the answer set it up; false for Cancel.
  virtual bool answerPrint(QPrinter& printer, QWidget* parent) = 0;
};

// Installs `answerer` for every print dialog of the process (nullptr: the
// real dialog again) and returns the one it replaces. The caller keeps
// ownership.
PrintAnswerer* setPrintAnswerer(PrintAnswerer* answerer);

// Shows the print dialog for `printer`, whose page range is pages 1 to
// `pageCount`; true when the user chose to print.
bool askToPrint(QPrinter& printer, int pageCount, QWidget* parent);

}  // namespace glossa

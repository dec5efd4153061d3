// The help window: the help document readme.rtf of the data folders in a
// read-only rich text box ("helpText"), with its formatting, and the close
// button ("closeButton"); the object names are what tests find them by. It is
// not modal and has no parent, so the main window stays usable while it is
// open; there is at most one, and opening help again brings it to the front
// without loading the document again.
#pragma once

#include <QString>
#include <QWidget>

namespace glossa {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // Shows the help document `documentPath`; a document that cannot be read
  // leaves a short note in the box that names it. The window deletes itself
  // when it is closed.
  explicit HelpWindow(const QString& documentPath);

  // Shows the help window of `documentPath`: created on the first call (and
  // after it was closed), brought to the front otherwise. Returns it.
  static HelpWindow* open(const QString& documentPath);
};

}  // namespace glossa

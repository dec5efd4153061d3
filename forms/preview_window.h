// The preview window: the pages of the document a run just wrote, read back
// from its bytes and painted as the PDF export and printing paint them. It
// opens on page 1 after each run; its toolbar turns the pages, zooms and
// fits the page's width; a click on a cell shows its character, its pinyin
// and its cell number in the window's status line, and marks the cell. It
// also owns the commands 导出 PDF... and 打印..., which the main window's
// File menu shows as well: the export writes the pages as one PDF file
// (atomically), printing goes through the print dialog (printing to a PDF
// file needs no printer).
//
// Object names: the window "previewWindow", the page view "pageView", the
// actions "previousPageAction", "nextPageAction", "zoomInAction",
// "zoomOutAction", "fitWidthAction", "exportPdfAction", "printAction", the
// labels "pageLabel", "zoomLabel" and "cellInfoLabel", the scroll
// area "scrollArea".
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QScrollArea>
#include <QString>
#include <string>
#include <vector>

#include "platform/qt/common_dialog.h"
#include "platform/qt/page_view.h"

namespace glossa {

class PreviewWindow : public QMainWindow {
  Q_OBJECT

 public:
  // A window of its own beside `parent`, hidden until the first run.
  explicit PreviewWindow(QWidget* parent = nullptr);

  // Shows the pages of `documents` (whole .pm6 files, as written) from page
  // 1 and brings the window up; `path` names where the first one was
  // written. A document's cells are read when one of its pages is first
  // shown. A file that is no document, or a document whose cells cannot be
  // read, is reported in the status line.
  void showDocuments(std::vector<std::string> documents, const QString& path);

  QAction* exportPdfAction() const { return exportPdfAct_; }
  QAction* printAction() const { return printAct_; }

 private slots:
  void exportPdf();
  void print();
  void previousPage();
  void nextPage();
  void zoomIn();
  void zoomOut();
  void fitWidth();
  void showPage(int page, int count);
  void showZoom(double zoom);
  void showCell(std::size_t document, std::size_t index);

 private:
  QAction* createAction(const char* name, const QString& caption,
                        const QList<QKeySequence>& shortcuts);
  // The window that dialogs and messages stand over: this one when shown.
  QWidget* dialogParent();
  // Says that there are no pages yet and returns false, or returns true.
  bool havePages(const QString& command);
  // Sizes the window to its tool bar and to the width of a page as shown.
  void sizeToPages();

  QString path_;  // where the shown document was written
  CommonDialog commonDialog_;
  PageView* pageView_ = nullptr;
  QScrollArea* scrollArea_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QLabel* cellInfo_ = nullptr;
  QAction* previousPageAct_ = nullptr;
  QAction* nextPageAct_ = nullptr;
  QAction* zoomInAct_ = nullptr;
  QAction* zoomOutAct_ = nullptr;
  QAction* fitWidthAct_ = nullptr;
  QAction* exportPdfAct_ = nullptr;
  QAction* printAct_ = nullptr;
};

}  // namespace glossa

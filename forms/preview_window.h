// The preview window: the pages of the document a run just wrote, read back
// from its bytes and painted as the PDF export and printing paint them: of
// each document, the pages up to the last one with text, as the exports and
// printing take them (the print dialog numbers the same pages). It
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
// "zoomOutAction", "fitWidthAction", "exportPdfAction" and "exportHtmlAction" (one
// "export...Action" for each row of the exporter table), "printAction",
// "markReadingsAction" (标出多音字, checkable, on at first),
// "undoCorrectionAction", the
// labels "pageLabel", "zoomLabel" and "cellInfoLabel", the scroll
// area "scrollArea".
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QScrollArea>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "forms/readings_menu.h"
#include "job/exporters.h"
#include "platform/qt/common_dialog.h"
#include "platform/qt/page_view.h"

namespace glossa {

class PreviewWindow : public QMainWindow {
  Q_OBJECT

 public:
  // A window of its own beside `parent`'s window, hidden until the first run.
  // Each time it is shown from hidden it stands beside that window (to its
  // right where the screen has room, else to its left, else on the side
  // with more room, narrowed to it), until the user moves it: from then on
  // it keeps its place.
  explicit PreviewWindow(QWidget* parent = nullptr);

  // Shows the pages of `documents` (whole .pm6 files, as written) from page
  // 1 and brings the window up; `path` names where the first one was
  // written, `title` is the exports' and the print job's title (the text's,
  // render/export_title.h). A document's cells are read when one of its pages
  // is first shown. A file that is no document, or a document whose cells
  // cannot be read, is reported in the status line.
  void showDocuments(std::vector<std::string> documents, const QString& path, const QString& title);
  // Underlines the characters to be checked (PageView::setMarkedCharacters)
  // while 标出多音字 is on.
  // `placedPerDocument` counts each document's placed characters, so that a
  // cell is known by its place among the run's.
  void markReadings(std::vector<std::vector<std::size_t>> marked,
                    std::vector<std::size_t> placedPerDocument);
  // Where the readings menu of a cell finds every reading the script knows
  // for a character (KnownReadings, engine/reading_doubts.h).
  void setOtherReadings(std::function<std::u16string(char16_t)> otherReadings);

 signals:
  // A click on a cell opened its readings menu (readingsMenu) and the user
  // chose a reading and its scope.
  void correctionChosen(const ReadingCorrection& correction);
  // Ctrl+Z (undoCorrectionAction): undo the last correction.
  void undoCorrectionAsked();

 public:
  QAction* markReadingsAction() const { return markReadingsAct_; }

  // The tone style the pages are shown and exported in; the cells shown are
  // read again in it.
  void setToneStyle(render::ToneStyle tones);

  // The export commands, one for each row of the exporter table
  // (job/exporters.h), in its order; the first is the PDF's.
  const QList<QAction*>& exportActions() const { return exportActs_; }
  QAction* exportPdfAction() const;
  QAction* printAction() const { return printAct_; }

  // `beforeOutput` runs before each export and print, and a false from it
  // stops that command: the main window annotates the box there when it no
  // longer holds the text of the pages shown.
  void setBeforeOutput(std::function<bool()> beforeOutput);

 protected:
  void moveEvent(QMoveEvent* event) override;

 private slots:
  void print();
  void previousPage();
  void nextPage();
  void zoomIn();
  void zoomOut();
  void fitWidth();
  void showPage(int page, int count);
  void showZoom(double zoom);
  void showCell(std::size_t document, std::size_t index);
  void openReadings(std::size_t document, std::size_t index);

 private:
  QAction* createAction(const char* name, const QString& caption,
                        const QList<QKeySequence>& shortcuts);
  // Writes the pages shown as the export `exporter`, to a file the user
  // chooses.
  void exportPages(const job::Exporter& exporter);
  // The window that dialogs and messages stand over: this one when shown.
  QWidget* dialogParent();
  // Says that there are no pages yet and returns false, or returns true.
  bool havePages(const QString& command);
  // Sizes the window to its tool bar and to the width of a page as shown.
  void sizeToPages();
  // Beside the main window, unless the user has placed the window.
  void placeBesideMainWindow();

  QString path_;   // where the shown document was written
  QString title_;  // the title of the exports and the print job
  QPoint placed_;  // where placeBesideMainWindow put the window
  bool movedByUser_ = false;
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
  QAction* markReadingsAct_ = nullptr;
  QAction* undoCorrectionAct_ = nullptr;
  std::vector<std::size_t> placedPerDocument_;
  std::function<std::u16string(char16_t)> otherReadings_;
  ReadingsMenu* readingsMenu_ = nullptr;  // the last one opened
  QList<QAction*> exportActs_;
  std::function<bool()> beforeOutput_;
  QAction* printAct_ = nullptr;
};

}  // namespace glossa

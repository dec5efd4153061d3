// A widget that shows one page of documents' cells at a zoom, as paper on a
// grey desk, and reports the cell a click lands on. It holds the documents'
// bytes and reads a document's cells only when it needs them (setDocuments
// says when), so that the preview of a run of many documents costs what its
// first and last documents cost. It paints through
// render::PaintPage, as the PDF export and printing do. Its size is the
// page's at the zoom plus the desk's margin, so that a scroll area around it
// scrolls the page.
#pragma once

#include <QWidget>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/status.h"
#include "render/cell_pages.h"

namespace glossa {

class PageView : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kMinimumZoom = 0.25;
  static constexpr double kMaximumZoom = 4.0;

  explicit PageView(QWidget* parent = nullptr);

  // Shows the pages of the documents in `files` (whole .pm6 files), one after
  // another, from the first page; the zoom stays. Of each document it shows
  // the pages up to the last one with text (render::PagesWithText), as the
  // exports and printing take them: a short text in a template of four
  // pages shows one. A document shows all its pages until its cells are
  // read: the first and the last when the view is next idle (the first
  // sooner when its page is painted), any other when one of its pages is
  // shown. Fails, showing no page, when a file is no document with pages. A
  // document whose cells cannot be read shows empty pages, and
  // documentUnreadable tells why.
  Status setDocuments(std::vector<std::string> files);
  std::size_t documentCount() const { return files_.size(); }
  // Document `index`'s cells, read now if they have not been; null when they
  // cannot be read (see documentStatus).
  const render::CellPages* document(std::size_t index);
  Status documentStatus(std::size_t index);
  // Every document's cells, reading those not yet read; fails at the first
  // that cannot be read.
  Result<std::vector<render::CellPages>> allDocuments();

  // How the documents' cells are read (the pinyin's tone style); a change
  // reads them again when they are next shown.
  void setPagesOptions(const render::CellPagesOptions& options);
  const render::CellPagesOptions& pagesOptions() const { return options_; }

  // The pages shown, of all the documents; the current one, 0-based.
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int currentPage() const { return currentPage_; }
  // Clamped to the pages there are.
  void setCurrentPage(int page);

  // 1.0 shows the page at its printed size on the screen.
  double zoom() const { return zoom_; }
  // Clamped to kMinimumZoom .. kMaximumZoom.
  void setZoom(double zoom);
  // The zoom at which the current page's width fills `width` pixels.
  double zoomForWidth(int width) const;

  // The cell shown as chosen (document, index into its cells), if any.
  std::optional<std::pair<std::size_t, std::size_t>> chosenCell() const { return chosen_; }
  // Where cell `index` of document `document` stands on the widget, for the
  // tests and for scrolling to it.
  QRect cellRect(std::size_t document, std::size_t index);

  // Underlines, in the marks' colour, the characters to be checked: for each
  // document, the places among its filled cells (the k-th cell that holds a
  // character, from 0) of the characters, ascending. Shown on screen only,
  // while marksShown(); the exports and printing paint the pages without.
  void setMarkedCharacters(std::vector<std::vector<std::size_t>> marked);
  void setMarksShown(bool shown);
  bool marksShown() const { return marksShown_; }
  // The cells (indices into the document's cells) of document `document`
  // that are marked.
  std::vector<std::size_t> markedCells(std::size_t document);

  QSize sizeHint() const override;

 signals:
  // The current page or the page count changed.
  void pageChanged(int page, int count);
  void zoomChanged(double zoom);
  // A click landed on cell `index` of document `document`.
  void cellClicked(std::size_t document, std::size_t index);
  // The cells of document `document` could not be read, for `why`.
  void documentUnreadable(std::size_t document, const Status& why);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // The arrow keys choose the filled cell beside the chosen one on the page
  // (left, right; up and down the nearest in the row above or below); Enter
  // or Return on the chosen cell is a click on it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The current page: its document and its page there.
  const render::CellPages* currentDocument();
  // The pages shown, from the documents' page counts and, of those read,
  // their pages with text; the current page stays where it is.
  void countPages();
  QRectF paperRect() const;
  double pixelsPerTwip() const;

  // The current page's document's page size, known without reading its cells.
  const pm6::PageSetup* currentSetup() const;

  render::CellPagesOptions options_;
  std::vector<std::string> files_;
  std::vector<pm6::PageSetup> setups_;                          // by document
  std::vector<std::optional<Result<render::CellPages>>> read_;  // by document
  std::vector<std::pair<std::size_t, std::size_t>> pages_;      // (document, page) shown, in order
  // Counts the calls of setDocuments, so that the reads when idle are of
  // the documents still shown.
  unsigned generation_ = 0;
  int currentPage_ = 0;
  double zoom_ = 1.0;
  std::optional<std::pair<std::size_t, std::size_t>> chosen_;
  std::vector<std::vector<std::size_t>> marked_;  // by document: places among its characters
  bool marksShown_ = true;
};

}  // namespace glossa

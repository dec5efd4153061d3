/*
 * Strings the pages of several documents into one sequence, pages_, and sizes, paints and
 * hit-tests the one at currentPage_. Page sizes come from setups_, filled at once by setDocuments,
 * while cells are read late by document(), which keeps the outcome, good or bad, in read_. A
 * successful read while pages are shown goes on to countPages(), which rebuilds pages_ and can
 * move currentPage_, so the paint, mouse and key handlers look the page up after asking for the
 * document. files_, setups_ and read_ run parallel by document index. Painting and clicks use the
 * same page-to-paper transform, so a click finds the cell drawn there.
 */
#include "platform/qt/page_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "render/page_painter.h"

namespace glossa {
namespace {

constexpr int kDeskMargin = 16;  // pixels of desk around the paper

}  // namespace

PageView::PageView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pageView"));
  // paintEvent fills the whole widget itself, so Qt need not clear the background first.
  setAutoFillBackground(false);
  setCursor(Qt::PointingHandCursor);
  // Takes the focus by Tab and by click; without it keyPressEvent would get no arrow keys.
  setFocusPolicy(Qt::StrongFocus);
}

Status PageView::setDocuments(std::vector<std::string> files) {
  files_ = std::move(files);
  // An empty optional means not tried yet; a failed read is stored too, so it is neither repeated
  // nor signalled again at each paint.
  read_.assign(files_.size(), std::nullopt);
  setups_.clear();
  pages_.clear();
  Status failed;
  for (const std::string& file : files_) {
    const Result<pm6::PageSetup> setup = render::ReadPageSetup(file);
    if (!setup.ok()) {
      failed = setup.status();
      break;
    }
    setups_.push_back(setup.value());
  }
  // All or nothing: one bad file drops the good ones before it as well, which keeps the three
  // vectors the same length and leaves countPages() with no pages.
  if (!failed.ok()) {
    files_.clear();
    read_.clear();
    setups_.clear();
  }
  currentPage_ = 0;
  chosen_.reset();
  countPages();
  // The first document (page 1 shows it) and the last (it holds the end of
  // the text, and of a run the only one that may end short) are read as
  // soon as the view is idle, after the command that showed them; the pages
  // shown are counted again as each is read.
  if (!files_.empty()) {
    // Passing `this` as context cancels the call if the view is destroyed first. A newer set of
    // documents raises generation_, so the older call returns without reading.
    QTimer::singleShot(0, this, [this, generation = ++generation_] {
      if (generation != generation_) return;
      document(0);
      document(files_.size() - 1);
    });
  }
  return failed;
}

// Finds the shown page again by its (document, page) pair, since its index shifts when an earlier
// document shrinks. With two documents of four pages, (1, 0) is at index 4; once document 0 turns
// out to have one page with text, it is at index 1. If the pair itself is gone, the old index is
// kept, clamped to the new count.
void PageView::countPages() {
  // The page shown stays the same page of the same document.
  std::pair<std::size_t, std::size_t> shown{0, 0};
  if (!pages_.empty()) shown = pages_[static_cast<std::size_t>(currentPage_)];
  pages_.clear();
  for (std::size_t d = 0; d < setups_.size(); ++d) {
    // Until its cells are read (or when they cannot be), a document shows
    // every page it has.
    const bool read = read_[d] && read_[d]->ok();
    const std::size_t count =
        read ? render::PagesWithText(read_[d]->value()) : setups_[d].page_count;
    for (std::size_t p = 0; p < count; ++p) pages_.emplace_back(d, p);
  }
  const auto at = std::find(pages_.begin(), pages_.end(), shown);
  currentPage_ = at == pages_.end() ? std::min(currentPage_, std::max(0, pageCount() - 1))
                                    : static_cast<int>(at - pages_.begin());
  updateGeometry();
  adjustSize();
  update();
  emit pageChanged(currentPage_, pageCount());
}

void PageView::setPagesOptions(const render::CellPagesOptions& options) {
  if (options.tones == options_.tones) return;
  options_ = options;
  // Drops the cells of every document, so pointers got from document() earlier are dead. pages_
  // stays as it is until a document is read again.
  read_.assign(files_.size(), std::nullopt);
  update();
}

// The pointer returned points into read_ and lasts until setDocuments or setPagesOptions refills
// it. A first read can emit documentUnreadable or pageChanged before this returns.
const render::CellPages* PageView::document(std::size_t index) {
  if (index >= files_.size()) return nullptr;
  if (!read_[index]) {
    // Stored before anything is emitted or counted, so a slot that asks for the same document
    // again finds it read and does not start a second read.
    read_[index].emplace(render::ReadCellPages(files_[index], ShippedLayout(), options_));
    if (!read_[index]->ok()) {
      emit documentUnreadable(index, read_[index]->status());
    } else if (!pages_.empty()) {
      countPages();  // its empty last pages are no longer shown
    }
  }
  return read_[index]->ok() ? &read_[index]->value() : nullptr;
}

Status PageView::documentStatus(std::size_t index) {
  if (index >= files_.size()) return Status::InvalidData("no such document");
  // Called for its effect: afterwards read_[index] is filled, whether or not the read worked.
  document(index);
  return read_[index]->status();
}

Result<std::vector<render::CellPages>> PageView::allDocuments() {
  std::vector<render::CellPages> all;
  for (std::size_t d = 0; d < files_.size(); ++d) {
    const render::CellPages* pages = document(d);
    // The index is in range here, so the status is that of the failed read, taken from read_.
    if (!pages) return documentStatus(d);
    all.push_back(*pages);
  }
  return all;
}

void PageView::setCurrentPage(int page) {
  page = std::clamp(page, 0, std::max(0, pageCount() - 1));
  // Also covers a view with no pages: the clamp gives 0 and currentPage_ is 0 then, so pages_ is
  // not indexed below.
  if (page == currentPage_) return;
  currentPage_ = page;
  // Its document is read before the page is sized and painted, which may
  // leave out that document's empty last pages.
  document(pages_[static_cast<std::size_t>(page)].first);
  updateGeometry();
  adjustSize();
  update();
  // currentPage_ rather than `page`, because the read above may have recounted the pages and moved
  // the index.
  emit pageChanged(currentPage_, pageCount());
}

void PageView::setZoom(double zoom) {
  zoom = std::clamp(zoom, kMinimumZoom, kMaximumZoom);
  // Stops repeated signals at the limits: zooming in from 4.0 is clamped back to 4.0 and changes
  // nothing.
  if (std::abs(zoom - zoom_) < 1e-9) return;
  zoom_ = zoom;
  updateGeometry();
  adjustSize();
  update();
  emit zoomChanged(zoom_);
}

double PageView::zoomForWidth(int width) const {
  const pm6::PageSetup* setup = currentSetup();
  if (!setup) return zoom_;
  // Page sizes are in twips, 1440 to the inch. A page 12240 wide is 816 pixels at 96 dpi, so a
  // width of 848, less two margins of 16, gives zoom 1.0.
  const double paper = setup->page_width * logicalDpiX() / 1440.0;
  return std::clamp((width - 2.0 * kDeskMargin) / paper, kMinimumZoom, kMaximumZoom);
}

// Needs no cells, so the widget can be sized before the document is read; null when no page is
// shown.
const pm6::PageSetup* PageView::currentSetup() const {
  if (pages_.empty()) return nullptr;
  return &setups_[pages_[static_cast<std::size_t>(currentPage_)].first];
}

const render::CellPages* PageView::currentDocument() {
  if (pages_.empty()) return nullptr;
  return document(pages_[static_cast<std::size_t>(currentPage_)].first);
}

double PageView::pixelsPerTwip() const { return zoom_ * logicalDpiX() / 1440.0; }

QRectF PageView::paperRect() const {
  const pm6::PageSetup* setup = currentSetup();
  if (!setup) return {};
  const double scale = pixelsPerTwip();
  const QSizeF paper(setup->page_width * scale, setup->page_height * scale);
  // Centred across when the widget is wider than the paper.
  const double left = std::max<double>(kDeskMargin, (width() - paper.width()) / 2);
  return QRectF(QPointF(std::round(left), kDeskMargin), paper);
}

QSize PageView::sizeHint() const {
  const pm6::PageSetup* setup = currentSetup();
  if (!setup) return QSize(400, 300);
  const double scale = pixelsPerTwip();
  return QSize(static_cast<int>(std::ceil(setup->page_width * scale)) + 2 * kDeskMargin,
               static_cast<int>(std::ceil(setup->page_height * scale)) + 2 * kDeskMargin);
}

// Places the cell on the paper now shown, whichever page it belongs to, so a caller must compare
// the cell's page first, as paintEvent does. Empty when the document cannot be read or has no such
// cell.
QRect PageView::cellRect(std::size_t document, std::size_t index) {
  const render::CellPages* read = this->document(document);
  if (!read || index >= read->cells.size()) return {};
  const render::CellPages& pages = *read;
  const pm6::Box& a = pages.cells[index].area;
  const QTransform to_widget = render::PageToTarget(pages, paperRect());
  return to_widget.mapRect(QRectF(a.left, a.top, a.width(), a.height())).toAlignedRect();
}

void PageView::setMarkedCharacters(std::vector<std::vector<std::size_t>> marked) {
  marked_ = std::move(marked);
  update();
}

void PageView::setMarksShown(bool shown) {
  marksShown_ = shown;
  update();
}

std::vector<std::size_t> PageView::markedCells(std::size_t document) {
  std::vector<std::size_t> cells;
  // A document without marks is not read just to find that out.
  const render::CellPages* read =
      document < marked_.size() && !marked_[document].empty() ? this->document(document) : nullptr;
  if (!read) return cells;
  const std::vector<std::size_t>& places = marked_[document];
  std::size_t place = 0;
  for (std::size_t i = 0; i < read->cells.size(); ++i) {
    // Blank cells do not advance `place`. With cells "a", blank, "b", the mark 1 means "b" and
    // gives cell index 2. The binary search relies on the places being ascending.
    if (read->cells[i].character.empty()) continue;
    if (std::binary_search(places.begin(), places.end(), place)) cells.push_back(i);
    ++place;
  }
  return cells;
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0x8a, 0x8a, 0x8a));
  if (pages_.empty()) return;
  const QRectF paper = paperRect();
  painter.fillRect(paper.translated(2, 3), QColor(0, 0, 0, 90));
  painter.fillRect(paper, Qt::white);
  const render::CellPages* document = currentDocument();
  if (!document) return;  // its cells cannot be read: an empty page
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Taken after currentDocument(), whose first read may have rebuilt pages_.
  const auto [d, page] = pages_[static_cast<std::size_t>(currentPage_)];
  if (chosen_ && chosen_->first == d && document->cells[chosen_->second].page == page) {
    // Painted before the page so that the character stays on top of the highlight.
    painter.fillRect(cellRect(d, chosen_->second), QColor(255, 226, 120));
  }
  render::PaintPage(painter, *document, page, paper);
  if (!marksShown_) return;
  // The marks: a line under each marked cell of the page, in a colour no
  // document uses.
  QPen pen(QColor(230, 80, 20));
  // The line scales with the zoom but stays visible on a small page: 2 pixels at zoom 1, and 1.5
  // instead of 1 at zoom 0.5.
  pen.setWidthF(std::max(1.5, 2.0 * zoom_));
  painter.setPen(pen);
  for (std::size_t cell : markedCells(d)) {
    // markedCells() covers the whole document, so cells of its other pages are passed over here.
    if (document->cells[cell].page != page) continue;
    const QRectF r = cellRect(d, cell);
    const double y = r.bottom() + pen.widthF();
    painter.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
  }
}

void PageView::mouseReleaseEvent(QMouseEvent* event) {
  const render::CellPages* document = currentDocument();
  if (event->button() != Qt::LeftButton || !document) return QWidget::mouseReleaseEvent(event);
  const QTransform to_page = render::PageToTarget(*document, paperRect()).inverted();
  const QPointF at = to_page.map(event->position());
  const auto [d, page] = pages_[static_cast<std::size_t>(currentPage_)];
  // floor, not a plain cast, which rounds toward zero: a point at -0.5, just off the page, must
  // become -1 and not 0.
  const std::optional<std::size_t> cell = render::CellAt(
      *document, page, static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
  if (!cell) return;
  chosen_ = std::make_pair(d, *cell);
  update();
  emit cellClicked(d, *cell);
}

void PageView::keyPressEvent(QKeyEvent* event) {
  const render::CellPages* document = currentDocument();
  if (!document) return QWidget::keyPressEvent(event);
  const auto [d, page] = pages_[static_cast<std::size_t>(currentPage_)];
  const auto filled = [&](std::size_t i) {
    return document->cells[i].page == page && !document->cells[i].character.empty();
  };
  // Only the document has to match, not the page: from a cell chosen on an earlier page, Right
  // goes on to the next filled cell that is on the page shown.
  const bool chosenHere =
      chosen_ && chosen_->first == d && chosen_->second < document->cells.size();
  std::optional<std::size_t> next;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (chosenHere) emit cellClicked(d, chosen_->second);
      return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const bool right = event->key() == Qt::Key_Right;
      const std::size_t n = document->cells.size();
      // In reading order: the page's first filled cell, or the one after or
      // before the chosen one.
      if (!chosenHere) {
        for (std::size_t k = 0; k < n; ++k) {
          if (filled(k)) {
            next = k;
            break;
          }
        }
      } else if (right) {
        for (std::size_t k = chosen_->second + 1; k < n && !next; ++k) {
          if (filled(k)) next = k;
        }
      } else {
        // Counts an unsigned index down without passing zero: from chosen cell 3 it tests 2, 1, 0
        // and stops.
        for (std::size_t k = chosen_->second; k-- > 0 && !next;) {
          if (filled(k)) next = k;
        }
      }
      break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
      if (!chosenHere) break;
      const bool down = event->key() == Qt::Key_Down;
      const std::vector<render::CellRow>& rows = document->rows;
      std::size_t row = 0;
      while (row < rows.size() &&
             !(chosen_->second >= rows[row].first && chosen_->second < rows[row].end))
        ++row;
      // No row holds the chosen cell, or there is none beyond it: the choice stays. The arrows do
      // not turn the page either, as the next check shows.
      if (row == rows.size() || (down ? row + 1 >= rows.size() : row == 0)) break;
      const render::CellRow& to = rows[down ? row + 1 : row - 1];
      if (to.page != page) break;
      const int x = document->cells[chosen_->second].area.left;
      int best = 0;
      for (std::size_t k = to.first; k < to.end; ++k) {
        const int distance = std::abs(document->cells[k].area.left - x);
        // `!next` lets the first filled cell in, as `best` means nothing before that. The strict
        // comparison keeps the earlier cell on a tie: from 100, cells at 90 and 110 give the one
        // at 90. A row with no filled cell leaves the choice alone.
        if (filled(k) && (!next || distance < best)) {
          next = k;
          best = distance;
        }
      }
      break;
    }
    default:
      return QWidget::keyPressEvent(event);
  }
  if (!next) return;
  // Moving by key only changes the highlight; cellClicked waits for Enter.
  chosen_ = std::make_pair(d, *next);
  update();
}

void PageView::wheelEvent(QWheelEvent* event) {
  // Ctrl and the wheel zoom, a notch a tenth; the wheel alone scrolls.
  if (!(event->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(event);
  // Qt reports 120 units for a usual wheel notch; finer wheels send less, and 40 units zoom by a
  // third of a notch. Powers make equal turns back and forth cancel out, short of the limits: 1.0
  // to 1.1 and back.
  const double notches = event->angleDelta().y() / 120.0;
  setZoom(zoom_ * std::pow(1.1, notches));
  // Keeps the event from a surrounding scroll area, which would scroll as well.
  event->accept();
}

}  // namespace glossa

/*
 * Wires a tool bar, a scrolled page view and a status line together. The page view holds the
 * documents, the current page and the zoom; the actions only ask it to change, and its signals
 * come back to set the labels and enable the buttons. A run hands in its documents, the characters
 * to mark and the placed counts, and a click on a cell combines these to open a readings menu.
 * Export and print run the same steps first: the caller's hook, the check for pages, then the
 * reading of all documents.
 */
#include "forms/preview_window.h"

#include <QDir>
#include <QFileInfo>
#include <QMoveEvent>
#include <QPageSize>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "forms/user_messages.h"
#include "job/job.h"
#include "platform/qt/fs_path.h"
#include "platform/qt/message_box.h"
#include "platform/qt/print_dialog.h"
#include "platform/qt/window_placement.h"
#include "render/cell_pages.h"
#include "render/page_painter.h"

namespace glossa {
namespace {

// Zooming multiplies or divides by this, so one step in and one step out cancel: 100 % goes to 125
// % and back to 100 %.
constexpr double kZoomStep = 1.25;
// The narrowest the window is made to stand beside the main window, in
// pixels: some two thirds of an A4 page's width at 100 %. Where the screen
// leaves less on either side, the main window moves aside for it.
constexpr int kNarrowestWidth = 480;

// A filled cell leaves the switch for the shared return, where only a missing pinyin changes the
// wording. The two-argument arg() replaces both markers in one pass, so a "%" in the cell's own
// text is not taken for a marker.
QString cellDescription(const render::PageCell& cell) {
  const QString character = QString::fromStdString(cell.character);
  const QString pinyin = QString::fromStdString(cell.pinyin);
  switch (cell.state) {
    case pm6::CellState::kEmpty:
      return PreviewWindow::tr("空格");
    case pm6::CellState::kNoCharacter:
      return PreviewWindow::tr("拼音 %1，其下无字").arg(pinyin);
    case pm6::CellState::kPlaceholder:
      return PreviewWindow::tr("%1 %2（模板的占位符，未填）").arg(character, pinyin);
    case pm6::CellState::kFilled:
      break;
  }
  return pinyin.isEmpty() ? PreviewWindow::tr("%1（无拼音）").arg(character)
                          : QStringLiteral("%1 %2").arg(character, pinyin);
}

}  // namespace

// Qt::Window makes this a top-level window although it has a parent, which still owns it. The
// order inside matters: the labels and the tool bar must exist before the closing calls, which
// write to the labels and measure the bar.
PreviewWindow::PreviewWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window), commonDialog_(this) {
  setObjectName(QStringLiteral("previewWindow"));
  setWindowTitle(tr("预览"));

  // Made without a parent because setWidget hands it to the scroll area, which deletes it.
  pageView_ = new PageView;
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setObjectName(QStringLiteral("scrollArea"));
  scrollArea_->setWidget(pageView_);
  scrollArea_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scrollArea_->setBackgroundRole(QPalette::Dark);
  setCentralWidget(scrollArea_);

  previousPageAct_ = createAction("previousPageAction", tr("上一页"),
                                  QKeySequence::keyBindings(QKeySequence::MoveToPreviousPage));
  connect(previousPageAct_, &QAction::triggered, this, &PreviewWindow::previousPage);
  nextPageAct_ = createAction("nextPageAction", tr("下一页"),
                              QKeySequence::keyBindings(QKeySequence::MoveToNextPage));
  connect(nextPageAct_, &QAction::triggered, this, &PreviewWindow::nextPage);
  zoomOutAct_ =
      createAction("zoomOutAction", tr("缩小"), QKeySequence::keyBindings(QKeySequence::ZoomOut));
  connect(zoomOutAct_, &QAction::triggered, this, &PreviewWindow::zoomOut);
  zoomInAct_ =
      createAction("zoomInAction", tr("放大"), QKeySequence::keyBindings(QKeySequence::ZoomIn));
  connect(zoomInAct_, &QAction::triggered, this, &PreviewWindow::zoomIn);
  fitWidthAct_ = createAction("fitWidthAction", tr("适合宽度"), {});
  connect(fitWidthAct_, &QAction::triggered, this, &PreviewWindow::fitWidth);
  // One command for each row of the exporter table.
  for (const job::Exporter& exporter : job::Exporters()) {
    // The length is passed along, so the name need not end in a null. Its first letter is raised
    // for the object name: "pdf" gives "exportPdfAction". An empty name would break the next line.
    QString name = QString::fromLatin1(exporter.name.data(), exporter.name.size());
    name[0] = name[0].toUpper();
    QAction* action =
        createAction(("export" + name + "Action").toLatin1().constData(), tr(exporter.caption), {});
    // The lambda keeps a reference to the table's row, not a copy, so the table must outlive this
    // window.
    connect(action, &QAction::triggered, this, [this, &exporter] { exportPages(exporter); });
    exportActs_.append(action);
  }
  printAct_ = createAction("printAction", tr("打印..."), {});
  undoCorrectionAct_ = createAction("undoCorrectionAction", tr("撤销更正"),
                                    QKeySequence::keyBindings(QKeySequence::Undo));
  connect(undoCorrectionAct_, &QAction::triggered, this, &PreviewWindow::undoCorrectionAsked);
  markReadingsAct_ = createAction("markReadingsAction", tr("标出多音字"), {});
  // An action ignores setChecked until it is checkable. The check is set before the signal is
  // connected, so the page view is not told of it and has to start with its marks shown by itself.
  markReadingsAct_->setCheckable(true);
  markReadingsAct_->setChecked(true);
  connect(markReadingsAct_, &QAction::toggled, pageView_, &PageView::setMarksShown);
  connect(printAct_, &QAction::triggered, this, &PreviewWindow::print);

  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName(QStringLiteral("pageLabel"));
  zoomLabel_ = new QLabel(this);
  zoomLabel_->setObjectName(QStringLiteral("zoomLabel"));
  auto* bar = addToolBar(tr("预览"));
  bar->setObjectName(QStringLiteral("previewToolBar"));
  bar->setMovable(false);
  bar->addAction(previousPageAct_);
  bar->addWidget(pageLabel_);
  bar->addAction(nextPageAct_);
  bar->addSeparator();
  bar->addAction(zoomOutAct_);
  bar->addWidget(zoomLabel_);
  bar->addAction(zoomInAct_);
  bar->addAction(fitWidthAct_);
  bar->addSeparator();
  for (QAction* action : exportActs_) bar->addAction(action);
  bar->addAction(printAct_);
  bar->addAction(markReadingsAct_);

  cellInfo_ = new QLabel(tr("点一格，看它的字、拼音和格号。"), this);
  cellInfo_->setObjectName(QStringLiteral("cellInfoLabel"));
  cellInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long line is cut at the window's edge rather than holding the window
  // wide.
  cellInfo_->setMinimumWidth(1);
  statusBar()->addWidget(cellInfo_, 1);

  connect(pageView_, &PageView::pageChanged, this, &PreviewWindow::showPage);
  connect(pageView_, &PageView::zoomChanged, this, &PreviewWindow::showZoom);
  // Both slots hang on the same signal and run in the order connected: the status line describes
  // the cell before its menu opens.
  connect(pageView_, &PageView::cellClicked, this, &PreviewWindow::showCell);
  connect(pageView_, &PageView::cellClicked, this, &PreviewWindow::openReadings);
  connect(pageView_, &PageView::documentUnreadable, this, [this](std::size_t, const Status& why) {
    cellInfo_->setText(tr("无法显示预览：") +
                       errorText(why.About(FileRole::kDocument, toFsPath(path_))));
  });
  // The signals report changes only, so the first state is written by hand. With page 0 of 0 both
  // page actions are disabled, since neither 0 > 0 nor 1 < 0 holds.
  showPage(0, 0);
  showZoom(pageView_->zoom());
  sizeToPages();
}

// Needs the tool bar to exist already, as findChild would otherwise return null.
void PreviewWindow::sizeToPages() {
  // Wide enough for the whole tool bar (the page label grows to "第 1 页，共
  // 12 页") and a page at the zoom it shows, high enough for most of a page;
  // never larger than the screen.
  const QRect screen = this->screen()->availableGeometry();
  const int width = std::max(findChild<QToolBar*>()->sizeHint().width() + 120,
                             pageView_->sizeHint().width() + 60);
  // With 1080 usable pixels of height the window gets 900, since nine tenths would be 972; with
  // 800 it gets 720.
  resize(std::min(width, screen.width() * 9 / 10), std::min(900, screen.height() * 9 / 10));
}

// Works in sizes that include the window frame, because placeBeside compares whole frames on the
// screen; resize() takes the size without it, so the frame's width is added before and taken off
// after.
void PreviewWindow::placeBesideMainWindow() {
  if (movedByUser_ || !parentWidget()) return;
  QWidget* main = parentWidget()->window();
  const QScreen* screen = main->screen();
  if (!screen) return;
  // A window never shown has no frame yet: it will get one as wide as the
  // main window's. Where neither side has room for it, the window is
  // narrowed to the wider side's room, down to kNarrowestWidth (its tool
  // bar folds what does not fit into its menu); where neither side has that
  // much, the main window moves aside to make it.
  const QSize frame = main->frameGeometry().size() - main->size();
  // The layout's own minimum wins where it is larger than the constant. With a minimum hint of 300
  // and a frame 16 wide, the result is 480 + 16 = 496.
  const int narrowest = std::max(kNarrowestWidth, minimumSizeHint().width()) + frame.width();
  const SideBySide place =
      placeBeside(main->frameGeometry(), size() + frame, screen->availableGeometry(), narrowest);
  if (place.anchor != main->frameGeometry()) main->move(place.anchor.topLeft());
  resize(place.window.width() - frame.width(), height());
  // Stored before the move, because moveEvent compares the new position with it; the other way
  // round, this move could pass for one by the user.
  placed_ = place.window.topLeft();
  move(placed_);
}

// Moves of a hidden window are not counted. Once the flag is set, nothing in this class clears it,
// so automatic placing ends for good.
void PreviewWindow::moveEvent(QMoveEvent* event) {
  // Any place but the one given it was the user's choice, kept from then on.
  if (isVisible() && pos() != placed_) movedByUser_ = true;
  QMainWindow::moveEvent(event);
}

// The shortcut context limits the keys to this window and its children, and such a shortcut works
// only through a widget that holds the action. Hence addAction on the window: the undo action is
// not on the tool bar and would otherwise have no working key.
QAction* PreviewWindow::createAction(const char* name, const QString& caption,
                                     const QList<QKeySequence>& shortcuts) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcuts.isEmpty()) {
    action->setShortcuts(shortcuts);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
  }
  return action;
}

// The path and title are stored first, since later error reports, exports and print jobs read them
// from the members. When the view refuses the documents, the window is still shown, so that the
// reason in its status line can be read.
void PreviewWindow::showDocuments(std::vector<std::string> documents, const QString& path,
                                  const QString& title) {
  path_ = path;
  title_ = title;
  setWindowTitle(tr("预览 — ") + QFileInfo(path).fileName());
  const Status shown = pageView_->setDocuments(std::move(documents));
  if (!shown.ok()) {
    cellInfo_->setText(tr("无法显示预览：") +
                       errorText(shown.About(FileRole::kDocument, toFsPath(path))));
    show();
    return;
  }
  cellInfo_->setText(tr("点一格，看它的字、拼音和格号。"));
  scrollArea_->ensureVisible(0, 0);
  // A window already open keeps its size and place from run to run. Sizing comes before placing,
  // which starts from the current size, and both come before show() so that the window does not
  // jump.
  if (!isVisible()) {  // opened on its first pages
    sizeToPages();
    placeBesideMainWindow();
  }
  show();
  raise();
}

// Starts from default options, so anything but the tones returns to its default. exportPages takes
// its options from the page view, which is how an export gets the same tones.
void PreviewWindow::setToneStyle(render::ToneStyle tones) {
  render::CellPagesOptions options;
  options.tones = tones;
  pageView_->setPagesOptions(options);
}

void PreviewWindow::markReadings(std::vector<std::vector<std::size_t>> marked,
                                 std::vector<std::size_t> placedPerDocument) {
  pageView_->setMarkedCharacters(std::move(marked));
  placedPerDocument_ = std::move(placedPerDocument);
}

void PreviewWindow::setOtherReadings(std::function<std::u16string(char16_t)> otherReadings) {
  otherReadings_ = std::move(otherReadings);
}

// Turns a cell of one document into its place in the whole run by adding up the placed characters
// of the documents before it. With counts of 120, 80 and 50, a cell of the third document starts
// from 200. Until markReadings has supplied a count for the document, a click opens no menu.
void PreviewWindow::openReadings(std::size_t document, std::size_t index) {
  const render::CellPages* pages = pageView_->document(document);
  if (!pages || document >= placedPerDocument_.size()) return;
  std::size_t before = 0;
  for (std::size_t d = 0; d < document; ++d) before += placedPerDocument_[d];
  std::optional<CellReadings> cell = CellReadingsAt(*pages, index, before, otherReadings_);
  if (!cell) return;
  delete readingsMenu_;  // closed: a click on the page opens the next
  readingsMenu_ = new ReadingsMenu(std::move(*cell), this);
  connect(readingsMenu_, &ReadingsMenu::correctionChosen, this, &PreviewWindow::correctionChosen);
  const QRect at = pageView_->cellRect(document, index);
  // popup() returns at once, so the menu has to live on in the member after this method ends. It
  // opens at the lower left corner of the cell.
  readingsMenu_->popup(pageView_->mapToGlobal(at.bottomLeft()));
}

// The commands can be started from the main window while the preview is hidden, and a dialog
// should not stand over a hidden window.
QWidget* PreviewWindow::dialogParent() {
  return isVisible() || !parentWidget() ? static_cast<QWidget*>(this) : parentWidget();
}

bool PreviewWindow::havePages(const QString& command) {
  if (pageView_->pageCount() > 0) return true;
  showMessage(dialogParent(), tr("还没有可%1的页面，请先注音。").arg(command),
              MessageIcon::kInformation);
  return false;
}

void PreviewWindow::setBeforeOutput(std::function<bool()> beforeOutput) {
  beforeOutput_ = std::move(beforeOutput);
}

// Relies on the exporter table being non-empty with the PDF row first.
QAction* PreviewWindow::exportPdfAction() const { return exportActs_.front(); }

// The hook comes first because it may run the annotation again and so replace the pages and the
// path; everything read after it belongs to the new run.
void PreviewWindow::exportPages(const job::Exporter& exporter) {
  if (beforeOutput_ && !beforeOutput_()) return;
  if (!havePages(tr("导出"))) return;
  // "导出 PDF..." names the format as "PDF" in the dialog and the messages.
  const QString caption = tr(exporter.caption);
  const QString command = caption.endsWith(QStringLiteral("...")) ? caption.chopped(3) : caption;
  const QString format = command.section(u' ', 1);
  const QString extension =
      QString::fromLatin1(exporter.extension.data(), exporter.extension.size());
  // The extension carries its own dot, as it is joined directly to the base name. completeBaseName
  // drops only the last suffix: "a.b.pm6" with ".pdf" becomes "a.b.pdf".
  const QFileInfo document(path_);
  commonDialog_.filter = tr(exporter.file_filter) + QStringLiteral("|*") + extension;
  commonDialog_.fileName = document.dir().filePath(document.completeBaseName() + extension);
  commonDialog_.dialogTitle = command;
  commonDialog_.showSave();
  // An empty name means that the user cancelled, and the command ends silently. The member is
  // cleared so that the choice does not linger in the shared dialog object.
  QString name = commonDialog_.fileName;
  commonDialog_.fileName.clear();
  if (name.isEmpty()) return;
  // Done before the check for an existing file, so the question is about the file that will really
  // be written. A name such as "report.v2" already has a suffix and stays as typed.
  if (QFileInfo(name).suffix().isEmpty()) name += extension;
  // The file dialog asks nothing before a file is replaced.
  if (QFileInfo::exists(name) &&
      !askQuestion(dialogParent(), replaceQuestion({name}), tr("替换"), tr("取消"))) {
    return;
  }
  // Reads every document, including those whose pages were not shown yet, so an unreadable one may
  // first come to light here.
  const Result<std::vector<render::CellPages>> pages = pageView_->allDocuments();
  if (!pages.ok()) {
    showMessage(dialogParent(), tr("导出 %1 失败：").arg(format) + errorText(pages.status()),
                MessageIcon::kWarning);
    return;
  }
  job::JobData painting;
  painting.pdf = &render::PagesAsPdf;
  painting.pages = pageView_->pagesOptions();
  const job::JobReport report = job::ExportPages(
      painting, pages.value(), {{&exporter, toFsPath(name)}}, title_.toStdString());
  if (!report.ok()) {
    showMessage(dialogParent(), tr("导出 %1 失败：").arg(format) + errorText(report.status),
                MessageIcon::kWarning);
    return;
  }
  // The pages with text, as the export holds them.
  cellInfo_->setText(
      tr("已导出 %1（%2 页）：%3").arg(format).arg(report.exports.front().placed).arg(name));
}

void PreviewWindow::print() {
  if (beforeOutput_ && !beforeOutput_()) return;
  if (!havePages(tr("打印"))) return;
  const Result<std::vector<render::CellPages>> pages = pageView_->allDocuments();
  if (!pages.ok()) {
    showMessage(dialogParent(), tr("打印失败：") + errorText(pages.status()),
                MessageIcon::kWarning);
    return;
  }
  const render::CellPages& first = pages->front();
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title_);
  // The page size is held in twentieths of a point: a width of 11906 gives 595.3 points. The first
  // document's size serves for the whole job.
  printer.setPageSize(
      QPageSize(QSizeF(first.page_width / 20.0, first.page_height / 20.0), QPageSize::Point));
  // The whole sheet is the page, as in the document and its PDF.
  printer.setFullPage(true);
  // Must follow setFullPage: in the standard mode Qt holds margins to the printer's minimum and
  // would not accept zero.
  printer.setPageMargins(QMarginsF(0, 0, 0, 0));
  // The dialog numbers the pages with text, as the preview shows them;
  // PaintPages counts every page of the documents.
  std::vector<std::size_t> shown;
  // Say the first document has 5 pages, 3 of them with text, and the second has 2 with text. The
  // list becomes 0, 1, 2, 5, 6, and the dialog's page 4 stands for page 5 of the count.
  std::size_t counted = 0;
  for (const render::CellPages& document : pages.value()) {
    for (std::size_t p = 0, n = render::PagesWithText(document); p < n; ++p)
      shown.push_back(counted + p);
    counted += document.page_count;
  }
  if (!askToPrint(printer, static_cast<int>(shown.size()), dialogParent())) return;
  std::size_t from = shown.front(), to = shown.back();
  // QPrinter gives 0 for a first page that was not set. The dialog counts from 1 and the list from
  // 0, hence the subtraction.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    const auto last = static_cast<int>(shown.size());
    from = shown[static_cast<std::size_t>(std::min(printer.fromPage(), last) - 1)];
    to =
        shown[static_cast<std::size_t>(std::clamp(printer.toPage(), printer.fromPage(), last) - 1)];
  }
  const Status status = render::PaintPages(pages.value(), printer, false, from, to);
  // A choice without text is no failure, so it gets a plain notice rather than a warning.
  if (status.code() == ErrorCode::kNoText) {
    showMessage(dialogParent(), tr("所选的页上没有文字，没有打印。"), MessageIcon::kInformation);
  } else if (!status.ok()) {
    showMessage(dialogParent(), tr("打印失败：打印机无法开始打印。"), MessageIcon::kWarning);
  }
}

// The page steps check no bounds here; showPage disables the action at either end, which stops its
// shortcut too.
void PreviewWindow::previousPage() { pageView_->setCurrentPage(pageView_->currentPage() - 1); }
void PreviewWindow::nextPage() { pageView_->setCurrentPage(pageView_->currentPage() + 1); }
void PreviewWindow::zoomIn() { pageView_->setZoom(pageView_->zoom() * kZoomStep); }
void PreviewWindow::zoomOut() { pageView_->setZoom(pageView_->zoom() / kZoomStep); }

void PreviewWindow::fitWidth() {
  // The viewport's width leaves out a visible scroll bar, so the page is fitted to the space
  // really seen.
  pageView_->setZoom(pageView_->zoomForWidth(scrollArea_->viewport()->width()));
}

// The page counts from 0 and the label from 1. On page 11 of 12 the label says 12, and the next
// action is off because 12 < 12 fails.
void PreviewWindow::showPage(int page, int count) {
  pageLabel_->setText(count == 0 ? tr(" 无页面 ")
                                 : tr(" 第 %1 页，共 %2 页 ").arg(page + 1).arg(count));
  previousPageAct_->setEnabled(page > 0);
  nextPageAct_->setEnabled(page + 1 < count);
}

// The label is rounded to whole percents, so 1.5625 shows as 156 %, while the view keeps the exact
// factor.
void PreviewWindow::showZoom(double zoom) {
  zoomLabel_->setText(QStringLiteral(" %1% ").arg(std::lround(zoom * 100)));
  zoomInAct_->setEnabled(zoom < PageView::kMaximumZoom);
  zoomOutAct_->setEnabled(zoom > PageView::kMinimumZoom);
}

// The cell's number is shown as stored, but its page counts from 0 and gets one added. The
// document is named only when there are several.
void PreviewWindow::showCell(std::size_t document, std::size_t index) {
  const render::CellPages* pages = pageView_->document(document);
  if (!pages || index >= pages->cells.size()) return;
  const render::PageCell& cell = pages->cells[index];
  QString where = tr("第 %1 格（第 %2 页）").arg(cell.number).arg(cell.page + 1);
  if (pageView_->documentCount() > 1) where = tr("文档 %1 ").arg(document + 1) + where;
  cellInfo_->setText(where + tr("：") + cellDescription(cell));
}

}  // namespace glossa

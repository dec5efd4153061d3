#include "forms/preview_window.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "base/file_io.h"
#include "forms/user_messages.h"
#include "platform/qt/fs_path.h"
#include "platform/qt/message_box.h"
#include "platform/qt/print_dialog.h"
#include "render/page_painter.h"

namespace glossa {
namespace {

constexpr double kZoomStep = 1.25;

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

PreviewWindow::PreviewWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window), commonDialog_(this) {
  setObjectName(QStringLiteral("previewWindow"));
  setWindowTitle(tr("预览"));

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
  exportPdfAct_ = createAction("exportPdfAction", tr("导出 PDF..."), {});
  connect(exportPdfAct_, &QAction::triggered, this, &PreviewWindow::exportPdf);
  printAct_ = createAction("printAction", tr("打印..."), {});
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
  bar->addAction(exportPdfAct_);
  bar->addAction(printAct_);

  cellInfo_ = new QLabel(tr("点一格，看它的字、拼音和格号。"), this);
  cellInfo_->setObjectName(QStringLiteral("cellInfoLabel"));
  cellInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statusBar()->addWidget(cellInfo_, 1);

  connect(pageView_, &PageView::pageChanged, this, &PreviewWindow::showPage);
  connect(pageView_, &PageView::zoomChanged, this, &PreviewWindow::showZoom);
  connect(pageView_, &PageView::cellClicked, this, &PreviewWindow::showCell);
  connect(pageView_, &PageView::documentUnreadable, this, [this](std::size_t, const Status& why) {
    cellInfo_->setText(tr("无法显示预览：") +
                       errorText(why.About(FileRole::kDocument, toFsPath(path_))));
  });
  showPage(0, 0);
  showZoom(pageView_->zoom());
  sizeToPages();
}

void PreviewWindow::sizeToPages() {
  // Wide enough for the whole tool bar (the page label grows to "第 1 页，共
  // 12 页") and a page at the zoom it shows, high enough for most of a page;
  // never larger than the screen.
  const QRect screen = this->screen()->availableGeometry();
  const int width = std::max(findChild<QToolBar*>()->sizeHint().width() + 120,
                             pageView_->sizeHint().width() + 60);
  resize(std::min(width, screen.width() * 9 / 10), std::min(900, screen.height() * 9 / 10));
}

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

void PreviewWindow::showDocuments(std::vector<std::string> documents, const QString& path) {
  path_ = path;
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
  if (!isVisible()) sizeToPages();  // opened on its first pages
  show();
  raise();
}

QWidget* PreviewWindow::dialogParent() {
  return isVisible() || !parentWidget() ? static_cast<QWidget*>(this) : parentWidget();
}

bool PreviewWindow::havePages(const QString& command) {
  if (pageView_->pageCount() > 0) return true;
  showMessage(dialogParent(), tr("还没有可%1的页面，请先注音。").arg(command),
              MessageIcon::kInformation);
  return false;
}

void PreviewWindow::exportPdf() {
  if (!havePages(tr("导出"))) return;
  const QFileInfo document(path_);
  commonDialog_.filter = tr("PDF 文件(*.pdf)|*.pdf");
  commonDialog_.fileName =
      document.dir().filePath(document.completeBaseName() + QStringLiteral(".pdf"));
  commonDialog_.dialogTitle = tr("导出 PDF");
  commonDialog_.showSave();
  QString name = commonDialog_.fileName;
  commonDialog_.fileName.clear();
  if (name.isEmpty()) return;
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".pdf");
  // The file dialog asks nothing before a file is replaced.
  if (QFileInfo::exists(name) &&
      !askQuestion(dialogParent(), replaceQuestion({name}), tr("替换"), tr("取消"))) {
    return;
  }
  const Result<std::vector<render::CellPages>> pages = pageView_->allDocuments();
  Result<std::string> pdf =
      pages.ok()
          ? render::PagesAsPdf(pages.value(), QFileInfo(path_).completeBaseName().toStdString())
          : Result<std::string>(pages.status());
  Status status = pdf.ok() ? WriteFileAtomically(toFsPath(name), pdf.value()) : pdf.status();
  if (!status.ok()) {
    showMessage(dialogParent(), tr("导出 PDF 失败：") + errorText(status), MessageIcon::kWarning);
    return;
  }
  std::size_t exported = 0;  // the pages with text, as the PDF holds them
  for (const render::CellPages& each : pages.value()) exported += render::PagesWithText(each);
  cellInfo_->setText(tr("已导出 PDF（%1 页）：%2").arg(exported).arg(name));
}

void PreviewWindow::print() {
  if (!havePages(tr("打印"))) return;
  const Result<std::vector<render::CellPages>> pages = pageView_->allDocuments();
  if (!pages.ok()) {
    showMessage(dialogParent(), tr("打印失败：") + errorText(pages.status()),
                MessageIcon::kWarning);
    return;
  }
  const render::CellPages& first = pages->front();
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QFileInfo(path_).completeBaseName());
  printer.setPageSize(
      QPageSize(QSizeF(first.page_width / 20.0, first.page_height / 20.0), QPageSize::Point));
  // The whole sheet is the page, as in the document and its PDF.
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0));
  if (!askToPrint(printer, pageView_->pageCount(), dialogParent())) return;
  std::size_t from = 0, to = static_cast<std::size_t>(pageView_->pageCount() - 1);
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = static_cast<std::size_t>(printer.fromPage() - 1);
    to = static_cast<std::size_t>(std::max(printer.toPage(), printer.fromPage()) - 1);
  }
  const Status status = render::PaintPages(pages.value(), printer, false, from, to);
  if (status.code() == ErrorCode::kNoText) {
    showMessage(dialogParent(), tr("所选的页上没有文字，没有打印。"), MessageIcon::kInformation);
  } else if (!status.ok()) {
    showMessage(dialogParent(), tr("打印失败：打印机无法开始打印。"), MessageIcon::kWarning);
  }
}

void PreviewWindow::previousPage() { pageView_->setCurrentPage(pageView_->currentPage() - 1); }
void PreviewWindow::nextPage() { pageView_->setCurrentPage(pageView_->currentPage() + 1); }
void PreviewWindow::zoomIn() { pageView_->setZoom(pageView_->zoom() * kZoomStep); }
void PreviewWindow::zoomOut() { pageView_->setZoom(pageView_->zoom() / kZoomStep); }

void PreviewWindow::fitWidth() {
  pageView_->setZoom(pageView_->zoomForWidth(scrollArea_->viewport()->width()));
}

void PreviewWindow::showPage(int page, int count) {
  pageLabel_->setText(count == 0 ? tr(" 无页面 ")
                                 : tr(" 第 %1 页，共 %2 页 ").arg(page + 1).arg(count));
  previousPageAct_->setEnabled(page > 0);
  nextPageAct_->setEnabled(page + 1 < count);
}

void PreviewWindow::showZoom(double zoom) {
  zoomLabel_->setText(QStringLiteral(" %1% ").arg(std::lround(zoom * 100)));
  zoomInAct_->setEnabled(zoom < PageView::kMaximumZoom);
  zoomOutAct_->setEnabled(zoom > PageView::kMinimumZoom);
}

void PreviewWindow::showCell(std::size_t document, std::size_t index) {
  const render::CellPages* pages = pageView_->document(document);
  if (!pages || index >= pages->cells.size()) return;
  const render::PageCell& cell = pages->cells[index];
  QString where = tr("第 %1 格（第 %2 页）").arg(cell.number).arg(cell.page + 1);
  if (pageView_->documentCount() > 1) where = tr("文档 %1 ").arg(document + 1) + where;
  cellInfo_->setText(where + tr("：") + cellDescription(cell));
}

}  // namespace glossa

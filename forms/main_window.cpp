#include "forms/main_window.h"

#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMovie>
#include <QStringList>
#include <QToolButton>

#include "base/paths.h"
#include "base/version.h"
#include "engine/data_files.h"
#include "engine/document_assembly.h"
#include "forms/about_window.h"
#include "forms/help_window.h"
#include "forms/settings_dialog.h"
#include "forms/user_messages.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/file_tests.h"
#include "platform/qt/message_box.h"
#include "platform/qt/progress_bar.h"
#include "platform/qt/twips.h"
#include "platform/qt/web_opener.h"
#include "platform/qt/window_placement.h"

namespace glossa {
namespace {

// The window's client area and its controls, in twips (left, top, width, height).
constexpr int kClientWidth = 10470;
constexpr int kClientHeight = 6930;
constexpr QRect kToolBarPlace(0, 0, 10470, 480);
constexpr QRect kTextEditPlace(45, 495, 8340, 6090);
constexpr QRect kPicturePanelPlace(8415, 495, 1995, 6090);
constexpr QRect kPicturePlace(0, 0, 1815, 5955);  // inside the panel
constexpr QRect kProgressBarPlace(45, 6615, 6945, 285);
constexpr QRect kProductLinkPlace(7020, 6615, 3405, 285);

constexpr int kProgressScale = 100000;

QRect place(const QWidget* widget, const QRect& twips) {
  return twipsRect(widget, twips.x(), twips.y(), twips.width(), twips.height());
}

// 宋体 is asked for by its Windows name; where it is missing (Linux) the
// serif CJK fonts of the desktop stand in for it.
void installSongtiSubstitutes() {
  const QStringList substitutes = {QStringLiteral("Noto Serif CJK SC"),
                                   QStringLiteral("WenQuanYi Zen Hei"),
                                   QStringLiteral("Noto Sans CJK SC")};
  QFont::insertSubstitutions(QStringLiteral("SimSun"), substitutes);
  QFont::insertSubstitutions(QStringLiteral("宋体"), substitutes);
}

}  // namespace

QString mainWindowTitle() {
  return QStringLiteral("Glossa 汉字注音排版系统 V%1 — PageMaker 版（PC/Mac）")
      .arg(QLatin1String(kShortVersion));
}

MainWindow::MainWindow(AppState& state, QString programFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      state_(state),
      programFolder_(std::move(programFolder)),
      commonDialog_(this) {
  setWindowTitle(mainWindowTitle());
  setWindowIcon(QIcon(QStringLiteral(":/pictures/glossa.png")));
  installSongtiSubstitutes();

  createActions();
  preview_ = new PreviewWindow(this);
  createMenus();
  auto* client = new QWidget(this);
  client->setFixedSize(twipsSize(this, kClientWidth, kClientHeight));
  setCentralWidget(client);
  createToolBar();
  toolBar_->setParent(client);
  toolBar_->setGeometry(place(client, kToolBarPlace));
  createControls(client);
  // A fixed frame: the client area and the menu bar decide the size.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  startPicture();
  adjustSize();
  centreOnScreen(this);
}

QAction* MainWindow::createAction(const char* name, const QString& caption,
                                  const QKeySequence& shortcut) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  addAction(action);  // shortcuts work wherever the focus is in the window
  return action;
}

void MainWindow::createActions() {
  openAct_ =
      createAction("MenuOpen", QStringLiteral("打开文件..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(openAct_, &QAction::triggered, this, &MainWindow::openFile);
  saveAsAct_ =
      createAction("MenuSave", QStringLiteral("另存为..."), QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(saveAsAct_, &QAction::triggered, this, &MainWindow::saveAs);
  settingsAct_ =
      createAction("MenuSettings", QStringLiteral("设置..."), QKeySequence(Qt::CTRL | Qt::Key_P));
  connect(settingsAct_, &QAction::triggered, this, &MainWindow::openSettings);
  exitAct_ = createAction("MenuExit", QStringLiteral("退出"), QKeySequence(Qt::CTRL | Qt::Key_E));
  connect(exitAct_, &QAction::triggered, this, &QWidget::close);
  fontAct_ = createAction("MenuFSet", QStringLiteral("字体(&F)"));
  connect(fontAct_, &QAction::triggered, this, &MainWindow::chooseFont);
  annotateAct_ = createAction("MenuNotate", QStringLiteral("注音(&T)"));
  connect(annotateAct_, &QAction::triggered, this, &MainWindow::annotate);
  helpAct_ = createAction("Menuhlp", QStringLiteral("帮助"), QKeySequence(Qt::Key_F1));
  connect(helpAct_, &QAction::triggered, this, &MainWindow::showHelp);
  aboutAct_ = createAction("MenuAbout", QStringLiteral("关于"));
  connect(aboutAct_, &QAction::triggered, this, &MainWindow::showAbout);
  selectAllAct_ =
      createAction("MenuSelAll", QStringLiteral("全选"), QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(selectAllAct_, &QAction::triggered, this, &MainWindow::selectAll);
  copyAct_ = createAction("MenuCopy", QStringLiteral("复制"), QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(copyAct_, &QAction::triggered, this, &MainWindow::copy);
  cutAct_ = createAction("MenuCut", QStringLiteral("剪切"), QKeySequence(Qt::CTRL | Qt::Key_X));
  connect(cutAct_, &QAction::triggered, this, &MainWindow::cut);
  pasteAct_ = createAction("MenuPaste", QStringLiteral("粘贴"), QKeySequence(Qt::CTRL | Qt::Key_V));
  connect(pasteAct_, &QAction::triggered, this, &MainWindow::paste);

  // The toolbar's tooltips and pictures; the menu shows the same pictures.
  const struct {
    QAction* action;
    QString tooltip;
    const char* picture;
  } buttons[] = {
      {exitAct_, QStringLiteral("退出系统"), ":/pictures/tb_exit.png"},
      {openAct_, QStringLiteral("打开文件"), ":/pictures/tb_open.png"},
      {saveAsAct_, QStringLiteral("保存文件"), ":/pictures/tb_save.png"},
      {annotateAct_, QStringLiteral("注音"), nullptr},  // see createToolBar
      {helpAct_, QStringLiteral("帮助"), ":/pictures/tb_help.png"},
  };
  for (const auto& button : buttons) {
    button.action->setToolTip(button.tooltip);
    if (button.picture) button.action->setIcon(QIcon(QString::fromLatin1(button.picture)));
  }
}

void MainWindow::createMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  file->setObjectName(QStringLiteral("MenuFile"));
  file->addAction(openAct_);
  file->addAction(saveAsAct_);
  file->addAction(preview_->exportPdfAction());
  file->addAction(preview_->printAction());
  file->addAction(settingsAct_);
  file->addSeparator();
  file->addAction(exitAct_);
  menuBar()->addAction(fontAct_);
  menuBar()->addAction(annotateAct_);
  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  help->setObjectName(QStringLiteral("MenuHelp"));
  help->addAction(helpAct_);
  help->addSeparator();
  help->addAction(aboutAct_);

  // Never in the menu bar: the pop-up menu of the text box.
  popupMenu_ = new QMenu(QStringLiteral("popout"), this);
  popupMenu_->setObjectName(QStringLiteral("MenuPopout"));
  popupMenu_->addAction(selectAllAct_);
  popupMenu_->addSeparator();
  popupMenu_->addAction(copyAct_);
  popupMenu_->addAction(cutAct_);
  popupMenu_->addSeparator();
  popupMenu_->addAction(pasteAct_);
}

void MainWindow::createToolBar() {
  toolBar_ = new QToolBar(QStringLiteral("Tbar"), this);
  toolBar_->setObjectName(QStringLiteral("Tbar"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setIconSize(QSize(24, 24));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar_->addAction(exitAct_);
  toolBar_->addSeparator();
  toolBar_->addAction(openAct_);
  toolBar_->addAction(saveAsAct_);
  toolBar_->addSeparator();
  toolBar_->addAction(annotateAct_);
  // The annotate action stands in the menu bar itself, which would show a
  // picture in place of its caption; so only its toolbar button carries the
  // picture, set again whenever the action (its enabled state) changes the
  // button.
  if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(annotateAct_))) {
    const QIcon picture(QStringLiteral(":/pictures/tb_notate.png"));
    button->setIcon(picture);
    connect(annotateAct_, &QAction::changed, button,
            [button, picture] { button->setIcon(picture); });
  }
  toolBar_->addSeparator();
  toolBar_->addAction(helpAct_);
}

void MainWindow::createControls(QWidget* client) {
  textEdit_ = new RichTextBox(client);
  textEdit_->setObjectName(QStringLiteral("RTB"));
  textEdit_->setGeometry(place(client, kTextEditPlace));
  textEdit_->setFont(QFont(QStringLiteral("SimSun"), 9));
  textEdit_->document()->setDefaultFont(textEdit_->font());
  textEdit_->setOwnContextMenu(false);  // the window's pop-up menu takes its place
  connect(textEdit_, &RichTextBox::mouseReleased, this, &MainWindow::textEditMouseReleased);

  picturePanel_ = new QFrame(client);
  picturePanel_->setObjectName(QStringLiteral("Pic1"));
  picturePanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picturePanel_->setGeometry(place(client, kPicturePanelPlace));
  pictureLabel_ = new QLabel(picturePanel_);
  pictureLabel_->setObjectName(QStringLiteral("Gif1"));
  // Places inside the panel count from the inside of its border.
  pictureLabel_->setGeometry(
      place(client, kPicturePlace).translated(picturePanel_->contentsRect().topLeft()));
  pictureLabel_->setScaledContents(true);

  progressBar_ = new QProgressBar(client);
  progressBar_->setObjectName(QStringLiteral("PB1"));
  progressBar_->setGeometry(place(client, kProgressBarPlace));
  progressBar_->setRange(0, kProgressScale);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);

  productLink_ = new QLabel(QStringLiteral(" ") + QString::fromLatin1(kProductAddress), client);
  productLink_->setObjectName(QStringLiteral("Lblsb"));
  productLink_->setGeometry(place(client, kProductLinkPlace));
  QFont linkFont(QStringLiteral("SimSun"));
  linkFont.setPointSizeF(10.5);
  productLink_->setFont(linkFont);
  productLink_->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
  productLink_->setFrameStyle(QFrame::Box | QFrame::Plain);
  productLink_->setCursor(Qt::PointingHandCursor);
  productLink_->setToolTip(QString::fromLatin1(kProductAddress));
  productLink_->installEventFilter(this);
}

void MainWindow::startPicture() {
  const QString picture =
      QString::fromStdU16String(JoinPath(state_.appDir.toStdU16String(), {u"face.gif"}));
  if (!isOrdinaryFile(picture)) return;
  auto* movie = new QMovie(picture, QByteArray(), this);
  if (!movie->isValid()) {
    delete movie;
    return;
  }
  pictureLabel_->setMovie(movie);
  movie->start();
}

void MainWindow::openFile() {
  commonDialog_.filter = QStringLiteral("文本文件(*.txt)|*.txt");
  commonDialog_.showOpen();
  const QString name = commonDialog_.fileName;
  commonDialog_.fileName.clear();
  if (name.isEmpty()) return;
  const Status status = textEdit_->loadFile(name);
  if (!status.ok()) {
    showMessage(this, QStringLiteral("打开文件失败：") + errorText(status), MessageIcon::kWarning);
  }
}

void MainWindow::saveAs() {
  // Nothing has been assembled yet: say so rather than write an empty file.
  if (document_.empty()) {
    showMessage(this, QStringLiteral("还没有可保存的文档，请先注音。"), MessageIcon::kInformation);
    return;
  }
  commonDialog_.filter = QStringLiteral("PageMake文件(*.pm6)|*.pm6");
  commonDialog_.showSave();
  const QString name = commonDialog_.fileName;
  commonDialog_.fileName.clear();
  if (name.isEmpty()) return;
  const Status status = WriteDocument(document_, toFsPath(name));
  if (!status.ok()) {
    showMessage(this, QStringLiteral("另存为失败：") + errorText(status), MessageIcon::kWarning);
  }
}

void MainWindow::openSettings() {
  SettingsDialog dialog(state_, programFolder_, this);
  dialog.exec();
}

void MainWindow::chooseFont() {
  commonDialog_.fontName = textEdit_->boxFontName();
  commonDialog_.fontSize = textEdit_->boxFontSize();
  commonDialog_.showFont();
  textEdit_->setBoxFontName(commonDialog_.fontName);
  textEdit_->setBoxFontSize(commonDialog_.fontSize);
  textEdit_->setBoxFontBold(commonDialog_.fontBold);
  textEdit_->setBoxFontItalic(commonDialog_.fontItalic);
}

void MainWindow::annotate() {
  const QString text = textEdit_->text();
  // Disabled while a run and its closing message last: no second run.
  if (text.isEmpty() || !annotateAct_->isEnabled()) return;
  annotateAct_->setEnabled(false);  // the menu item and the toolbar button

  const QString output =
      QString::fromStdU16String(JoinPath(state_.saveDir.toStdU16String(), {u"PMOUTPUT.pm6"}));
  QtProgressBar bar(progressBar_);
  const Result<AnnotatedDocument> run = annotateFiles(text.toStdU16String(), toFsPath(output), bar);
  if (run.ok()) {
    bar.Finish();
    preview_->showDocuments({run->bytes}, output);
    QString message = QStringLiteral("替换结束。文件保存在") + output;
    for (const Note& note : NotesOf(run->report)) message += u'\n' + noteText(note);
    showMessage(this, message, MessageIcon::kInformation);
  } else {
    showMessage(this, QStringLiteral("注音失败：") + errorText(run.status()),
                MessageIcon::kWarning);
  }
  progressBar_->setValue(0);
  annotateAct_->setEnabled(true);
}

Result<AnnotatedDocument> MainWindow::annotateFiles(const std::u16string& text,
                                                    const std::filesystem::path& output,
                                                    Progress& progress) {
  Result<Script> script = LoadScript(toFsPath(state_.scriptPath));
  if (!script.ok()) return script.status();
  Result<std::string> templ = LoadTemplate(toFsPath(state_.templatePath), ShippedLayout());
  if (!templ.ok()) return templ.status();
  Result<AnnotatedDocument> run =
      AnnotateBytes(script.value(), templ.value(), ShippedLayout(), text, &progress);
  if (!run.ok()) return run.status();
  if (Status written = WriteDocument(run->bytes, output); !written.ok()) return written;
  // Kept for Save As; a failed run leaves the previous document.
  document_ = run->bytes;
  return run;
}

void MainWindow::showHelp() { HelpWindow::open(programFolder_); }

void MainWindow::showAbout() {
  AboutWindow about(this);
  about.exec();
}

void MainWindow::openProductPage() {
  const QString address = QString::fromLatin1(kProductAddress);
  if (!openWebAddress(address)) {
    showMessage(this, QStringLiteral("无法打开网址 ") + address, MessageIcon::kWarning);
  }
}

void MainWindow::textEditMouseReleased(int button) {
  textEditClicked_ = true;
  if (button == kRightButton) popupMenu_->popup(QCursor::pos());
}

void MainWindow::selectAll() {
  if (!textEditClicked_) return;
  textEdit_->setSelectionStart(0);
  textEdit_->setSelectionLength(static_cast<int>(textEdit_->text().size()));
}

void MainWindow::copy() {
  clearClipboard();
  if (textEditClicked_) setClipboardText(textEdit_->selectedText());
}

void MainWindow::cut() {
  clearClipboard();
  if (!textEditClicked_) return;
  setClipboardText(textEdit_->selectedText());
  textEdit_->replaceSelection(QString());
}

void MainWindow::paste() {
  if (textEditClicked_) textEdit_->replaceSelection(clipboardText());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click: the left button released over the label, not dragged off it.
  if (watched == productLink_ && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton &&
        productLink_->rect().contains(mouse->position().toPoint())) {
      openProductPage();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace glossa

#include "forms/main_window.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMovie>
#include <QScreen>
#include <QStringList>
#include <QToolButton>

#include "base/file_io.h"
#include "base/paths.h"
#include "base/version.h"
#include "engine/annotate_notes.h"
#include "engine/cache_folder.h"
#include "forms/about_window.h"
#include "forms/help_window.h"
#include "forms/page_design_dialog.h"
#include "forms/settings_dialog.h"
#include "forms/user_messages.h"
#include "forms/word_list_dialog.h"
#include "job/series_files.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/file_tests.h"
#include "platform/qt/message_box.h"
#include "platform/qt/progress_bar.h"
#include "platform/qt/text_size.h"
#include "platform/qt/web_opener.h"
#include "platform/qt/window_placement.h"
#include "render/export_title.h"
#include "render/page_painter.h"
#include "state/window_memory.h"

namespace glossa {
namespace {

// The text box at the window's first size, in its own font: Chinese
// characters across and lines down (about 556 × 406 pixels at 96 dpi, for a
// client area of about 698 × 462 with the toolbar).
constexpr int kTextBoxColumns = 47;
constexpr int kTextBoxLines = 23;
// The smallest box the window may be shrunk to, in the same units.
constexpr int kSmallestTextBoxColumns = 20;
constexpr int kSmallestTextBoxLines = 7;
// The picture panel is as wide as the shipped picture (face.gif), with room
// for its frame; the controls stand a thin gap apart and from the edges, as
// close as the window was first drawn.
constexpr int kPictureWidth = 121;
constexpr int kGap = 2;

constexpr int kProgressScale = 100000;

constexpr char16_t kDocumentName[] = u"PMOUTPUT.pm6";
// The most documents of one run the preview shows.
constexpr std::size_t kPreviewedDocuments = 50;

// 宋体 is asked for by its Windows name; where it is missing (Linux) the
// serif CJK fonts of the desktop stand in for it.
void installSongtiSubstitutes() {
  const QStringList substitutes = {QStringLiteral("Noto Serif CJK SC"),
                                   QStringLiteral("WenQuanYi Zen Hei"),
                                   QStringLiteral("Noto Sans CJK SC")};
  QFont::insertSubstitutions(QStringLiteral("SimSun"), substitutes);
  QFont::insertSubstitutions(QStringLiteral("宋体"), substitutes);
}

// `name` with `extension` ("pm6") when it has no extension of its own.
QString withExtension(const QString& name, const QString& extension) {
  if (!QFileInfo(name).suffix().isEmpty()) return name;
  return name.endsWith(u'.') ? name + extension : name + u'.' + extension;
}

// The files of a run's job by the settings of `state`: its script and
// template (the page design's, made in the cache folder, when one is in
// force), the cache folder, the PDF painted in this process and the tones.
// Fails as job::DesignTemplate does.
Result<job::JobData> jobData(const AppState& state) {
  job::JobData data;
  data.script = state.scriptPath;
  data.template_path = state.templatePath;
  data.cache = CacheFolder();
  data.pdf = &render::PagesAsPdf;
  data.pages.tones = state.tones;
  if (!state.designPath.empty()) {
    Result<std::filesystem::path> made =
        job::DesignTemplate(state.data, state.designPath.string(), data.cache);
    if (!made.ok()) return made.status();
    data.template_path = made.value();
  }
  // The user's word list; one that cannot be read is left out here, and a
  // bad line fails the run, which says where.
  Result<WordListFile> words = ReadWordListFile(UserWordListPath(state.data.user_data), true);
  if (words.ok() && !words->bytes.empty()) data.words.push_back(std::move(words).value());
  return data;
}

// Fails as LoadKnownCharacters does when the known characters are on and
// their list cannot be read; a list not yet made knows none.
Result<AnnotateOptions> annotateOptions(const AppState& state) {
  AnnotateOptions options;
  options.line_breaks = !state.flow;
  options.row_mark = state.enterFlag.toStdU16String();
  options.row_end_mark = state.lineFlag.toStdU16String();
  if (state.knownOnly) {
    const std::filesystem::path list = KnownCharactersFile(state.data);
    Result<KnownCharacters> known = LoadKnownCharacters(list);
    if (!known.ok() && known.status().code() != ErrorCode::kNotFound) return known.status();
    options.known = std::make_shared<const KnownCharacters>(known.ok() ? std::move(known).value()
                                                                       : KnownCharacters());
  }
  return options;
}

// What is wrong with a design or a list of known characters: the line and
// the value the file's reader names, or what failed on which file.
QString problemText(const Status& status) {
  if (status.code() == ErrorCode::kInvalidData) return QString::fromStdString(status.message());
  return errorText(status);
}

// The longest line of a path in a closing message, in characters: a message
// box grows with its longest line up to a part of the screen, and a path
// without spaces is not wrapped by it.
constexpr qsizetype kPathLineLength = 60;

// `path` in lines of at most kPathLineLength characters, each broken after a
// folder separator where one is near enough, so that a long path stands on
// lines of its own in the box.
QString wrappedPath(const QString& path) {
  QString lines;
  QStringView rest(path);
  while (rest.size() > kPathLineLength) {
    qsizetype cut = kPathLineLength;
    for (qsizetype i = kPathLineLength; i > kPathLineLength / 2; --i) {
      if (rest[i - 1] == u'/' || rest[i - 1] == u'\\') {
        cut = i;
        break;
      }
    }
    lines += rest.left(cut);
    lines += u'\n';
    rest = rest.mid(cut);
  }
  return lines + rest.toString();
}

// The documents a job wrote, as a closing message lists them: each with the
// characters it holds, the first ten and the last where there are more.
QString documentList(const std::vector<job::WrittenFile>& documents) {
  constexpr std::size_t kListed = 10;
  QString text;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    if (i == kListed && documents.size() > kListed + 1) {
      text += MainWindow::tr("\n……");
      i = documents.size() - 1;
    }
    text += MainWindow::tr("\n%1（%2 字）")
                .arg(wrappedPath(fromFsPath(documents[i].path)))
                .arg(documents[i].placed);
  }
  return text;
}

// A failed job: what failed, and which documents before it were written
// all the same.
QString jobFailure(const QString& what, const job::JobReport& report) {
  QString text = what + errorText(report.status);
  if (!report.documents.empty()) {
    text += MainWindow::tr("\n已写入的前 %1 个文档：").arg(report.documents.size());
    for (const job::WrittenFile& written : report.documents)
      text += u'\n' + fromFsPath(written.path);
  }
  return text;
}

// What a job did to the older files of its series, for the closing message;
// empty when it did nothing.
QString seriesNote(const job::JobReport& report) {
  QString note;
  for (const Status& kept : report.not_removed) {
    note += MainWindow::tr("\n先前一次注音留下的后续文档无法删除，请手工删除：") + errorText(kept);
  }
  if (report.removed.empty()) return note;
  return MainWindow::tr("\n先前一次注音留下的 %1 个后续文档已删除（%2 等）。")
             .arg(report.removed.size())
             .arg(fromFsPath(report.removed.front().filename())) +
         note;
}

}  // namespace

QString mainWindowTitle() {
  return MainWindow::tr("Glossa 汉字注音排版系统 V%1 — PageMaker 版（PC/Mac）")
      .arg(QLatin1String(kShortVersion));
}

MainWindow::MainWindow(AppState& state, QWidget* parent)
    : QMainWindow(parent), state_(state), commonDialog_(this) {
  setWindowTitle(mainWindowTitle());
  setWindowIcon(QIcon(QStringLiteral(":/pictures/glossa.png")));
  installSongtiSubstitutes();

  createActions();
  preview_ = new PreviewWindow(this);
  // Exporting or printing pages of a text the box no longer holds would
  // give the old pages: the box is annotated first.
  preview_->setBeforeOutput([this] { return makeRunCurrent(); });
  // Corrections made in the preview: the run's documents filled again, or
  // the text annotated again with the user's word list.
  corrections_ = std::make_unique<ReadingCorrections>(
      UserWordListPath(state_.data.user_data), [this](const std::u16string* markedUp) {
        job::JobReport run;
        return runJob(documentText_, runDocument_, &run, markedUp);
      });
  preview_->setOtherReadings([this](char16_t c) {
    Result<job::JobData> files = jobData(state_);
    if (!files.ok()) return std::u16string();
    job::JobSession session(std::move(files).value());
    Result<const Script*> script = session.script();
    return script.ok() ? KnownReadings(*script.value(), c) : std::u16string();
  });
  connect(preview_, &PreviewWindow::correctionChosen, this, &MainWindow::correctReading);
  connect(preview_, &PreviewWindow::undoCorrectionAsked, this, &MainWindow::undoCorrection);
  createMenus();
  createToolBar();
  createControls();
  startPicture();

  // The first size: the layout's, with the text box at its first size.
  resize(sizeHint() - textEdit_->sizeHint().expandedTo(textEdit_->minimumSize()) +
         chineseTextSize(textEdit_, kTextBoxColumns, kTextBoxLines));
  if (!restoreMemory()) centreOnScreen(this);
}

QAction* MainWindow::createAction(const char* name, const QString& caption,
                                  const QList<QKeySequence>& shortcuts) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(shortcuts);
  addAction(action);  // shortcuts work wherever the focus is in the window
  return action;
}

// The program's own keys where it has them (Ctrl+S Save As, Ctrl+P the
// settings, Ctrl+E Exit), the platform's standard keys for the rest.
void MainWindow::createActions() {
  openAct_ =
      createAction("openAction", tr("打开文件..."), QKeySequence::keyBindings(QKeySequence::Open));
  connect(openAct_, &QAction::triggered, this, &MainWindow::openFile);
  saveAsAct_ = createAction("saveAsAction", tr("另存为..."), {QKeySequence(Qt::CTRL | Qt::Key_S)});
  connect(saveAsAct_, &QAction::triggered, this, &MainWindow::saveAs);
  saveTextAct_ = createAction("saveTextAction", tr("保存文本..."));
  connect(saveTextAct_, &QAction::triggered, this, &MainWindow::saveText);
  settingsAct_ =
      createAction("settingsAction", tr("设置..."), {QKeySequence(Qt::CTRL | Qt::Key_P)});
  connect(settingsAct_, &QAction::triggered, this, &MainWindow::openSettings);
  pageDesignAct_ = createAction("pageDesignAction", tr("版式..."));
  connect(pageDesignAct_, &QAction::triggered, this, &MainWindow::openPageDesign);
  exitAct_ = createAction("exitAction", tr("退出"), {QKeySequence(Qt::CTRL | Qt::Key_E)});
  connect(exitAct_, &QAction::triggered, this, &QWidget::close);
  // 文件(&F) has F; the font command takes O (as the Format menu of Chinese
  // Windows programs does).
  fontAct_ = createAction("fontAction", tr("字体(&O)"));
  connect(fontAct_, &QAction::triggered, this, &MainWindow::chooseFont);
  annotateAct_ = createAction("annotateAction", tr("注音(&T)"));
  connect(annotateAct_, &QAction::triggered, this, &MainWindow::annotate);
  helpAct_ =
      createAction("helpAction", tr("帮助"), QKeySequence::keyBindings(QKeySequence::HelpContents));
  connect(helpAct_, &QAction::triggered, this, &MainWindow::showHelp);
  aboutAct_ = createAction("aboutAction", tr("关于"));
  connect(aboutAct_, &QAction::triggered, this, &MainWindow::showAbout);
  selectAllAct_ = createAction("selectAllAction", tr("全选"),
                               QKeySequence::keyBindings(QKeySequence::SelectAll));
  connect(selectAllAct_, &QAction::triggered, this, &MainWindow::selectAll);
  copyAct_ = createAction("copyAction", tr("复制"), QKeySequence::keyBindings(QKeySequence::Copy));
  connect(copyAct_, &QAction::triggered, this, &MainWindow::copy);
  cutAct_ = createAction("cutAction", tr("剪切"), QKeySequence::keyBindings(QKeySequence::Cut));
  connect(cutAct_, &QAction::triggered, this, &MainWindow::cut);
  pasteAct_ =
      createAction("pasteAction", tr("粘贴"), QKeySequence::keyBindings(QKeySequence::Paste));
  connect(pasteAct_, &QAction::triggered, this, &MainWindow::paste);

  // The toolbar's tooltips and pictures; the menu shows the same pictures.
  const struct {
    QAction* action;
    QString tooltip;
    const char* picture;
  } buttons[] = {
      {exitAct_, tr("退出系统"), ":/pictures/tb_exit.png"},
      {openAct_, tr("打开文件"), ":/pictures/tb_open.png"},
      {saveAsAct_, tr("保存文件"), ":/pictures/tb_save.png"},
      {annotateAct_, tr("注音"), nullptr},  // see createToolBar
      {helpAct_, tr("帮助"), ":/pictures/tb_help.png"},
  };
  for (const auto& button : buttons) {
    button.action->setToolTip(button.tooltip);
    if (button.picture) button.action->setIcon(QIcon(QString::fromLatin1(button.picture)));
  }
}

void MainWindow::createMenus() {
  fileMenu_ = menuBar()->addMenu(tr("文件(&F)"));
  fileMenu_->setObjectName(QStringLiteral("fileMenu"));
  fileMenu_->addAction(openAct_);
  fileMenu_->addAction(saveAsAct_);
  fileMenu_->addAction(saveTextAct_);
  for (QAction* action : preview_->exportActions()) fileMenu_->addAction(action);
  fileMenu_->addAction(preview_->printAction());
  fileMenu_->addAction(pageDesignAct_);
  fileMenu_->addAction(settingsAct_);
  QAction* myWords = fileMenu_->addAction(tr("我的词语..."));
  myWords->setObjectName(QStringLiteral("myWordsAction"));
  connect(myWords, &QAction::triggered, this, [this] {
    WordListDialog dialog(UserWordListPath(state_.data.user_data), this);
    dialog.exec();
  });
  fileMenu_->addSeparator();
  fileMenu_->addAction(exitAct_);
  menuBar()->addAction(fontAct_);
  menuBar()->addAction(annotateAct_);
  QMenu* help = menuBar()->addMenu(tr("帮助(&H)"));
  help->setObjectName(QStringLiteral("helpMenu"));
  help->addAction(helpAct_);
  help->addSeparator();
  help->addAction(aboutAct_);

  // Never in the menu bar: the pop-up menu of the text box.
  popupMenu_ = new QMenu(QStringLiteral("popout"), this);
  popupMenu_->setObjectName(QStringLiteral("popupMenu"));
  popupMenu_->addAction(selectAllAct_);
  popupMenu_->addSeparator();
  popupMenu_->addAction(copyAct_);
  popupMenu_->addAction(cutAct_);
  popupMenu_->addSeparator();
  popupMenu_->addAction(pasteAct_);
}

void MainWindow::createToolBar() {
  toolBar_ = addToolBar(tr("工具栏"));
  toolBar_->setObjectName(QStringLiteral("toolBar"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setIconSize(QSize(24, 24));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar_->toggleViewAction()->setEnabled(false);  // no menu hides it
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
  setContextMenuPolicy(Qt::NoContextMenu);
}

void MainWindow::createControls() {
  auto* client = new QWidget(this);
  setCentralWidget(client);

  textEdit_ = new RichTextBox(client);
  textEdit_->setObjectName(QStringLiteral("textEdit"));
  textEdit_->setFont(QFont(QStringLiteral("SimSun"), 9));
  textEdit_->setMinimumSize(
      chineseTextSize(textEdit_, kSmallestTextBoxColumns, kSmallestTextBoxLines));
  textEdit_->document()->setDefaultFont(textEdit_->font());
  textEdit_->setOwnContextMenu(false);  // the window's pop-up menu takes its place
  connect(textEdit_, &RichTextBox::mouseReleased, this, &MainWindow::textEditMouseReleased);
  connect(textEdit_, &RichTextBox::fileDropped, this, &MainWindow::openDroppedFile);

  // The panel is filled with the picture's own background colour, so that
  // the picture, at its own size in the middle, leaves no grey band however
  // large the window is.
  picturePanel_ = new QFrame(client);
  picturePanel_->setObjectName(QStringLiteral("picturePanel"));
  picturePanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picturePanel_->setFixedWidth(kPictureWidth + 2 * (picturePanel_->frameWidth() + kGap));
  pictureLabel_ = new QLabel(picturePanel_);
  pictureLabel_->setObjectName(QStringLiteral("pictureLabel"));
  pictureLabel_->setAlignment(Qt::AlignCenter);
  pictureLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* panelLayout = new QVBoxLayout(picturePanel_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(pictureLabel_);

  progressBar_ = new QProgressBar(client);
  progressBar_->setObjectName(QStringLiteral("progressBar"));
  progressBar_->setRange(0, kProgressScale);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);

  const QString address = QString::fromLatin1(kHomePage);
  productLink_ = new QLabel(QStringLiteral(" ") + address, client);
  productLink_->setObjectName(QStringLiteral("productLink"));
  productLink_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  QFont linkFont(QStringLiteral("SimSun"));
  linkFont.setPointSizeF(10.5);
  productLink_->setFont(linkFont);
  productLink_->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
  productLink_->setFrameStyle(QFrame::Box | QFrame::Plain);
  productLink_->setCursor(Qt::PointingHandCursor);
  productLink_->setToolTip(address);
  productLink_->installEventFilter(this);

  // The box takes what the window grows by; the bar and the link share the
  // bottom row, as high as the link's text.
  auto* top = new QHBoxLayout;
  top->setSpacing(kGap);
  top->addWidget(textEdit_, 1);
  top->addWidget(picturePanel_);
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(kGap);
  bottom->addWidget(progressBar_, 1);
  bottom->addWidget(productLink_);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(kGap, kGap, kGap, kGap);
  layout->setSpacing(kGap);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);
}

void MainWindow::startPicture() {
  QString picture = fromFsPath(state_.appDir / "face.gif");
  if (!isOrdinaryFile(picture)) picture = fromFsPath(DataFile(state_.data, "face.gif"));
  if (!isOrdinaryFile(picture)) return;
  auto* movie = new QMovie(picture, QByteArray(), this);
  if (!movie->isValid()) {
    delete movie;
    return;
  }
  // The first frame's corner is the picture's background.
  movie->jumpToFrame(0);
  QPalette palette = picturePanel_->palette();
  palette.setColor(QPalette::Window, movie->currentImage().pixelColor(0, 0));
  picturePanel_->setPalette(palette);
  picturePanel_->setAutoFillBackground(true);
  pictureLabel_->setMovie(movie);
  movie->start();
}

bool MainWindow::restoreMemory() {
  const WindowMemory memory = loadWindowMemory(state_.data);
  if (!memory.fontName.isEmpty()) {
    textEdit_->setBoxFontName(memory.fontName);
    textEdit_->setBoxFontSize(static_cast<float>(memory.fontSize));
    textEdit_->setBoxFontBold(memory.fontBold);
    textEdit_->setBoxFontItalic(memory.fontItalic);
  }
  lastFolder_ = memory.lastFolder;
  // restoreGeometry() puts a place kept from a screen that is gone, or far
  // off every screen, back within the screen.
  if (!memory.geometry.isEmpty() && restoreGeometry(memory.geometry)) return true;
  if (memory.size.isValid()) {
    QSize size = memory.size;
    if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableSize());
    resize(size);
  }
  return false;
}

void MainWindow::rememberFont() {
  WindowMemory memory;
  memory.fontName = textEdit_->boxFontName();
  memory.fontSize = textEdit_->boxFontSize();
  memory.fontBold = textEdit_->boxFontBold();
  memory.fontItalic = textEdit_->boxFontItalic();
  saveWindowMemory(state_.data, memory);
}

QString MainWindow::documentPath() const {
  return QString::fromStdU16String(
      JoinPath(fromFsPath(state_.saveDir).toStdU16String(), {std::u16string_view(kDocumentName)}));
}

bool MainWindow::holdsUnsavedText() const {
  const QString text = textEdit_->text();
  return !text.isEmpty() && text != keptText_;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (holdsUnsavedText() &&
      !askQuestion(this,
                   tr("文本框里的文字还没有注音，也没有保存成文档；退出后它们就丢失了。"
                      "\n仍要退出吗？"),
                   tr("退出"), tr("取消"))) {
    event->ignore();
    return;
  }
  WindowMemory memory;
  memory.geometry = saveGeometry();
  saveWindowMemory(state_.data, memory);
  event->accept();
}

void MainWindow::openFile() {
  commonDialog_.filter =
      tr("文本和 RTF 文件(*.txt *.rtf)|*.txt;*.rtf|文本文件(*.txt)|*.txt|RTF 文件(*.rtf)|*.rtf|"
         "所有文件(*)|*");
  commonDialog_.initDir = lastFolder_;
  commonDialog_.showOpen();
  const QString name = commonDialog_.fileName;
  commonDialog_.fileName.clear();
  if (!name.isEmpty()) openPath(name);
}

void MainWindow::openDroppedFile(const QString& path) { openPath(path); }

void MainWindow::openPath(const QString& path) {
  if (holdsUnsavedText() &&
      !askQuestion(this,
                   tr("文本框里的文字还没有注音，也没有保存成文档；打开“%1”会替换它们。"
                      "\n仍要打开吗？")
                       .arg(QFileInfo(path).fileName()),
                   tr("打开"), tr("取消"))) {
    return;
  }
  TextDecoding decoding;
  const Status status = textEdit_->loadFile(path, &decoding);
  if (!status.ok()) {
    showMessage(this, tr("打开文件失败：") + errorText(status), MessageIcon::kWarning);
    return;
  }
  if (const QString damaged = decodingText(decoding); !damaged.isEmpty()) {
    showMessage(this, damaged, MessageIcon::kInformation);
  }
  keptText_ = textEdit_->text();
  showTextFile(path);
  lastFolder_ = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
  WindowMemory memory;
  memory.lastFolder = lastFolder_;
  saveWindowMemory(state_.data, memory);
}

void MainWindow::saveAs() {
  const QString text = textEdit_->text();
  if (text.isEmpty()) {
    showMessage(this, tr("文本框是空的，没有可保存的文档。请先输入或打开要注音的文字。"),
                MessageIcon::kInformation);
    return;
  }
  // What is saved is the document of what the box shows: a text that changed
  // since the last run is annotated first (PMOUTPUT.pm6 stays as it was).
  QString summary;
  if (!runIsCurrent()) {
    job::JobReport run;
    if (!runJob(text, QString(), &run)) return;
    summary = u'\n' + runSummary(run.annotate);
  }

  // The file dialog until a name is chosen whose files may be replaced: 取消
  // at the question goes back to it, on the name just chosen.
  QString chosen = documentPath();
  for (;;) {
    commonDialog_.filter = tr("PageMaker 文件(*.pm6)|*.pm6");
    commonDialog_.fileName = chosen;
    commonDialog_.showSave();
    chosen = commonDialog_.fileName;
    if (chosen.isEmpty()) return;
    chosen = withExtension(chosen, QStringLiteral("pm6"));
    // A text of several documents is saved as name, name-2, ...
    QStringList existing;
    for (const std::filesystem::path& name :
         job::PlanSeriesFiles(toFsPath(chosen), documents_.size()).paths) {
      if (QFileInfo::exists(fromFsPath(name))) existing.append(fromFsPath(name));
    }
    if (existing.isEmpty() ||
        askQuestion(this, replaceQuestion(existing), tr("替换"), tr("取消"))) {
      break;
    }
  }
  commonDialog_.fileName.clear();
  Result<job::JobData> files = jobData(state_);
  if (!files.ok()) {
    showMessage(this, tr("另存为失败：") + errorText(files.status()), MessageIcon::kWarning);
    return;
  }
  job::JobSession session(std::move(files).value());
  const job::JobReport saved = job::SaveSeries(session, documents_, toFsPath(chosen));
  if (!saved.ok()) {
    showMessage(this, jobFailure(tr("另存为失败："), saved), MessageIcon::kWarning);
    return;
  }
  keptText_ = text;
  showTextFile(fromFsPath(saved.documents.front().path));
  const QString message = saved.documents.size() == 1
                              ? tr("文档已另存为") + fromFsPath(saved.documents.front().path)
                              : tr("文档已另存为 %1 个文档：").arg(saved.documents.size()) +
                                    documentList(saved.documents);
  showMessage(this, message + seriesNote(saved) + summary, MessageIcon::kInformation);
}

void MainWindow::saveText() {
  const QString text = textEdit_->text();
  if (text.isEmpty()) {
    showMessage(this, tr("文本框是空的，没有可保存的文字。"), MessageIcon::kInformation);
    return;
  }
  // Offered: the name of the file the text came from or went to, as a .txt
  // beside it; for a typed text, the folder of the last text opened.
  QString chosen;
  if (!textFile_.isEmpty()) {
    const QFileInfo file(textFile_);
    chosen = file.dir().filePath(file.completeBaseName() + QStringLiteral(".txt"));
  }
  for (;;) {
    commonDialog_.filter = tr("文本文件(*.txt)|*.txt");
    commonDialog_.initDir = lastFolder_;
    commonDialog_.fileName = chosen;
    commonDialog_.dialogTitle = tr("保存文本");
    commonDialog_.showSave();
    commonDialog_.dialogTitle.clear();
    chosen = commonDialog_.fileName;
    if (chosen.isEmpty()) return;
    chosen = withExtension(chosen, QStringLiteral("txt"));
    if (!QFileInfo::exists(chosen) ||
        askQuestion(this, replaceQuestion({chosen}), tr("替换"), tr("取消"))) {
      break;
    }
  }
  commonDialog_.fileName.clear();
  const QByteArray bytes = text.toUtf8();
  const Status status = WriteFileAtomically(
      toFsPath(chosen),
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!status.ok()) {
    showMessage(this,
                tr("保存文本失败：") + errorText(status.About(FileRole::kText, toFsPath(chosen))),
                MessageIcon::kWarning);
    return;
  }
  keptText_ = text;
  showTextFile(chosen);
  showMessage(this, tr("文本已保存为 UTF-8 文本文件：") + chosen, MessageIcon::kInformation);
}

void MainWindow::showTextFile(const QString& path) {
  textFile_ = path;
  setWindowTitle(tr("%1 — Glossa").arg(QFileInfo(path).fileName()));
}

// The settings and the page design change what a run makes of the box: the
// last run's documents no longer count as the box's, so that Save As and the
// exports annotate it again by the settings now in force.
void MainWindow::openSettings() {
  SettingsDialog dialog(state_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  documentText_.clear();
  preview_->setToneStyle(state_.tones);
}

void MainWindow::openPageDesign() {
  PageDesignDialog dialog(state_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  documentText_.clear();
  preview_->setToneStyle(state_.tones);
}

void MainWindow::chooseFont() {
  commonDialog_.fontName = textEdit_->boxFontName();
  commonDialog_.fontSize = textEdit_->boxFontSize();
  commonDialog_.showFont();
  textEdit_->setBoxFontName(commonDialog_.fontName);
  textEdit_->setBoxFontSize(commonDialog_.fontSize);
  textEdit_->setBoxFontBold(commonDialog_.fontBold);
  textEdit_->setBoxFontItalic(commonDialog_.fontItalic);
  rememberFont();
}

void MainWindow::annotate() {
  const QString text = textEdit_->text();
  // Disabled while a run and its closing message last: no second run.
  if (text.isEmpty() || !annotateAct_->isEnabled()) return;
  annotateAct_->setEnabled(false);  // the menu item and the toolbar button

  const QString output = documentPath();
  job::JobReport run;
  if (runJob(text, output, &run)) {
    keptText_ = text;
    // A text longer than one document goes on into PMOUTPUT-2.pm6, ...
    // The paths stand on lines of their own, and an empty line parts them
    // from the counts.
    QString message = run.documents.size() == 1
                          ? tr("注音完成。文件保存在：") + u'\n' + wrappedPath(output)
                          : tr("注音完成。文字排成 %1 个文档，保存在：").arg(run.documents.size()) +
                                documentList(run.documents);
    message += seriesNote(run);
    message += QStringLiteral("\n\n") + runSummary(run.annotate);
    if (cacheRefusal_) message += u'\n' + cacheRefusalText(*cacheRefusal_);
    if (run.series.size() > kPreviewedDocuments) {
      message += tr("\n预览显示前 %1 个文档。").arg(kPreviewedDocuments);
    }
    showMessage(this, message, MessageIcon::kInformation);
  }
  progressBar_->setValue(0);
  annotateAct_->setEnabled(true);
}

QString MainWindow::runSummary(const AnnotateReport& report) const {
  // Only the cells that got a pinyin count as placed with it; the known
  // characters left bare on purpose, and letters, digits and marks, which
  // have none, are counted apart.
  const FillCounts& counts = report.counts;
  QString lines = tr("%1 个字连同拼音排入了文档").arg(counts.characters_with_pinyin);
  if (counts.known_without_pinyin > 0)
    lines += tr("，另有 %1 个熟字不注拼音").arg(counts.known_without_pinyin);
  lines += tr("。");
  if (const std::size_t others =
          counts.characters_placed - counts.characters_with_pinyin - counts.known_without_pinyin;
      others > 0) {
    lines += u'\n' + tr("%1 个其他字符（字母、数字、标点等）排入了文档，没有拼音。").arg(others);
  }
  for (const Note& note : NotesOf(report)) {
    lines += u'\n' + noteText(note);
    if (note.kind == NoteKind::kRowBreaksIgnored) {
      lines += tr("（%1）").arg(rowsUnknownText(rowsUnknown_));
    }
  }
  return lines;
}

bool MainWindow::runIsCurrent() const {
  return !documents_.empty() && textEdit_->text() == documentText_;
}

bool MainWindow::runJob(const QString& text, const QString& document, job::JobReport* out,
                        const std::u16string* markedUp) {
  // A design or a list of known characters edited by hand may no longer
  // work: the message says where to set it again, with what is wrong.
  Result<job::JobData> files = jobData(state_);
  if (!files.ok()) {
    showMessage(this,
                tr("注音失败：版式的模板无法生成。请在“文件 → 版式...”里重新设定版式，"
                   "或者选“不用版式，按模板排”。\n") +
                    problemText(files.status()),
                MessageIcon::kWarning);
    return false;
  }
  Result<AnnotateOptions> options = annotateOptions(state_);
  if (!options.ok()) {
    showMessage(
        this,
        tr("注音失败：熟字表有误。请在“设置 → 熟字表...”里改正，或者关掉“只给生字注音”。\n") +
            problemText(options.status()),
        MessageIcon::kWarning);
    return false;
  }
  options->marked_up = markedUp != nullptr;
  QtProgressBar bar(progressBar_);
  job::JobSession session(std::move(files).value());
  const std::u16string units = markedUp ? *markedUp : text.toStdU16String();
  job::JobTargets targets;
  targets.document = toFsPath(document);
  // The exports are titled as the command line titles them: the box's first
  // line, else the name of the file the text came from.
  const std::string title = render::ExportTitle(
      text.toStdU16String(),
      textFile_.isEmpty() ? std::string() : QFileInfo(textFile_).fileName().toStdString());
  *out = job::RunJob(session, {units, title}, targets, options.value(), &bar);
  cacheRefusal_ = session.cache_refusal();
  if (!out->ok()) {
    progressBar_->setValue(0);
    QString failure = jobFailure(tr("注音失败："), *out);
    // A wrong line of the user's word list, said in the window's words.
    const WordListFile* list = session.data().words.empty() ? nullptr : &session.data().words[0];
    if (list && IsWordListError(out->status)) {
      if (std::optional<WordListProblem> problem = FirstProblem(list->bytes, list->file))
        failure = tr("注音失败：") + wordListProblemText(*problem);
    }
    showMessage(this, failure, MessageIcon::kWarning);
    return false;
  }
  bar.Finish();
  // Kept for Save As and the exports; a failed run leaves the previous
  // documents.
  documents_ = out->series;
  documentText_ = text;
  markedUp_ = out->annotate.marked_up;
  runDocument_ = document;
  rowsUnknown_ = out->rows_unknown;
  // The preview follows every run: it holds whole documents, the first ones
  // of a long text.
  std::vector<std::string> pages;
  for (std::size_t i = 0; i < std::min(documents_.size(), kPreviewedDocuments); ++i)
    pages.push_back(documents_.Document(i));
  const QString shownPath = document.isEmpty() ? documentPath() : document;
  preview_->setToneStyle(state_.tones);
  preview_->showDocuments(std::move(pages), shownPath, QString::fromStdString(title));
  std::vector<std::size_t> placed;
  for (std::size_t i = 0; i < documents_.size(); ++i) placed.push_back(documents_.placed(i));
  preview_->markReadings(DoubtsByDocument(out->annotate.doubts, placed), placed);
  if (document.isEmpty()) progressBar_->setValue(0);
  return true;
}

void MainWindow::correctReading(const ReadingCorrection& correction) {
  const QString error = corrections_->apply(correction, markedUp_);
  if (!error.isEmpty()) showMessage(preview_, error, MessageIcon::kWarning);
}

void MainWindow::undoCorrection() {
  const QString error = corrections_->undo();
  if (!error.isEmpty()) showMessage(preview_, error, MessageIcon::kWarning);
}

bool MainWindow::makeRunCurrent() {
  if (textEdit_->text().isEmpty() || runIsCurrent()) return true;
  job::JobReport run;
  return runJob(textEdit_->text(), QString(), &run);
}

void MainWindow::showHelp() { HelpWindow::open(fromFsPath(DataFile(state_.data, "readme.rtf"))); }

void MainWindow::showAbout() {
  AboutWindow about(this);
  about.exec();
}

void MainWindow::openProductPage() {
  const QString address = QString::fromLatin1(kHomePage);
  openWebAddress(address, this, [this, address] {
    showMessage(this, tr("没有找到可以打开网址的浏览器。请在浏览器里打开：") + address,
                MessageIcon::kWarning);
  });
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

// Copy and cut with nothing selected leave the clipboard as it was: an empty
// selection is no text to copy.
void MainWindow::copy() {
  if (!textEditClicked_ || textEdit_->selectionLength() == 0) return;
  setClipboardText(textEdit_->selectedText());
}

void MainWindow::cut() {
  if (!textEditClicked_ || textEdit_->selectionLength() == 0) return;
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

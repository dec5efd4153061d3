#include "forms/main_window.h"

#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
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

namespace glossa {
namespace {

// The window's client area and its controls, in twips (left, top, width, height).
constexpr int kClientWidth = 10470;
constexpr int kClientHeight = 6930;
constexpr QRect kTbarPlace(0, 0, 10470, 480);
constexpr QRect kRtbPlace(45, 495, 8340, 6090);
constexpr QRect kPic1Place(8415, 495, 1995, 6090);
constexpr QRect kGif1Place(0, 0, 1815, 5955);
constexpr QRect kPb1Place(45, 6615, 6945, 285);
constexpr QRect kLblsbPlace(7020, 6615, 3405, 285);
constexpr QRect kRtb1Place(4950, 135, 735, 240);

constexpr int kProgressScale = 100000;
constexpr char16_t kTopBox[] = u"top";

QRect Place(const QWidget* widget, const QRect& twips) {
  return TwipsRect(widget, twips.x(), twips.y(), twips.width(), twips.height());
}

// 宋体 is asked for by its Windows name; where it is missing (Linux) the
// serif CJK fonts of the desktop stand in for it.
void InstallSongtiSubstitutes() {
  const QStringList substitutes = {QStringLiteral("Noto Serif CJK SC"),
                                   QStringLiteral("WenQuanYi Zen Hei"),
                                   QStringLiteral("Noto Sans CJK SC")};
  QFont::insertSubstitutions(QStringLiteral("SimSun"), substitutes);
  QFont::insertSubstitutions(QStringLiteral("宋体"), substitutes);
}

}  // namespace

QString MainWindowTitle() {
  return QStringLiteral("Glossa 汉字注音排版系统 V%1 — PageMaker 版（PC/Mac）")
      .arg(QLatin1String(kShortVersion));
}

Frmain::Frmain(ModParameter& state, QString program_folder, QString startup_script_path,
               QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      state_(state),
      program_folder_(std::move(program_folder)),
      startup_script_path_(std::move(startup_script_path)),
      cdlg_(this) {
  setObjectName(QStringLiteral("Frmain"));
  setWindowTitle(MainWindowTitle());
  setWindowIcon(QIcon(QStringLiteral(":/pictures/glossa.png")));
  InstallSongtiSubstitutes();

  CreateActions();
  CreateMenus();
  auto* client = new QWidget(this);
  client->setFixedSize(TwipsSize(this, kClientWidth, kClientHeight));
  setCentralWidget(client);
  CreateToolBar();
  tbar_->setParent(client);
  tbar_->setGeometry(Place(client, kTbarPlace));
  CreateControls(client);
  // A fixed frame: the client area and the menu bar decide the size.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QAction* Frmain::NewAction(const char* name, int index, const QString& caption,
                           const QKeySequence& shortcut, void (Frmain::*handler)()) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  if (index > 0) action->setProperty("index", index);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  connect(action, &QAction::triggered, this, handler);
  addAction(action);  // shortcuts work wherever the focus is in the window
  return action;
}

void Frmain::CreateActions() {
  menu_open_ = NewAction("MenuOpen", 11, QStringLiteral("打开文件..."),
                         QKeySequence(Qt::CTRL | Qt::Key_O), &Frmain::MenuOpenClick);
  menu_save_ = NewAction("MenuSave", 12, QStringLiteral("另存为..."),
                         QKeySequence(Qt::CTRL | Qt::Key_S), &Frmain::MenuSaveClick);
  menu_settings_ = NewAction("MenuSettings", 0, QStringLiteral("设置..."),
                             QKeySequence(Qt::CTRL | Qt::Key_P), &Frmain::MenuSettingsClick);
  menu_exit_ = NewAction("MenuExit", 16, QStringLiteral("退出"), QKeySequence(Qt::CTRL | Qt::Key_E),
                         &Frmain::MenuExitClick);
  menu_fset_ = NewAction("MenuFSet", 2, QStringLiteral("字体(&F)"), {}, &Frmain::MenuFSetClick);
  menu_notate_ =
      NewAction("MenuNotate", 3, QStringLiteral("注音(&T)"), {}, &Frmain::MenuNotateClick);
  menuhlp_ = NewAction("Menuhlp", 31, QStringLiteral("帮助"), QKeySequence(Qt::Key_F1),
                       &Frmain::MenuhlpClick);
  menu_about_ = NewAction("MenuAbout", 34, QStringLiteral("关于"), {}, &Frmain::MenuAboutClick);
  menu_sel_all_ = NewAction("MenuSelAll", 0, QStringLiteral("全选"),
                            QKeySequence(Qt::CTRL | Qt::Key_A), &Frmain::MenuSelAllClick);
  menu_copy_ = NewAction("MenuCopy", 0, QStringLiteral("复制"), QKeySequence(Qt::CTRL | Qt::Key_C),
                         &Frmain::MenuCopyClick);
  menu_cut_ = NewAction("MenuCut", 0, QStringLiteral("剪切"), QKeySequence(Qt::CTRL | Qt::Key_X),
                        &Frmain::MenuCutClick);
  menu_paste_ = NewAction("MenuPaste", 0, QStringLiteral("粘贴"),
                          QKeySequence(Qt::CTRL | Qt::Key_V), &Frmain::MenuPasteClick);

  // The toolbar's keys, tooltips and pictures; the menu shows the same pictures.
  const struct {
    QAction* action;
    const char* key;
    QString tooltip;
    const char* picture;
  } buttons[] = {
      {menu_exit_, "TbExit", QStringLiteral("退出系统"), ":/pictures/tb_exit.png"},
      {menu_open_, "TbOpen", QStringLiteral("打开文件"), ":/pictures/tb_open.png"},
      {menu_save_, "TbSave", QStringLiteral("保存文件"), ":/pictures/tb_save.png"},
      {menu_notate_, "TbNotate", QStringLiteral("注音"), nullptr},  // see CreateToolBar
      {menuhlp_, "TbHelp", QStringLiteral("帮助"), ":/pictures/tb_help.png"},
  };
  for (const auto& button : buttons) {
    button.action->setData(QString::fromLatin1(button.key));
    button.action->setToolTip(button.tooltip);
    if (button.picture) button.action->setIcon(QIcon(QString::fromLatin1(button.picture)));
  }
}

void Frmain::CreateMenus() {
  // The menus and separators carry their fixed indexes like the items do.
  const auto name_and_index = [](QAction* entry, const char* name, int index) {
    entry->setObjectName(QString::fromLatin1(name));
    entry->setProperty("index", index);
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  file->setObjectName(QStringLiteral("MenuFile"));
  file->menuAction()->setProperty("index", 1);
  file->addAction(menu_open_);
  file->addAction(menu_save_);
  file->addAction(menu_settings_);
  name_and_index(file->addSeparator(), "sp1", 13);
  file->addAction(menu_exit_);
  menuBar()->addAction(menu_fset_);
  menuBar()->addAction(menu_notate_);
  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  help->setObjectName(QStringLiteral("MenuHelp"));
  help->menuAction()->setProperty("index", 4);
  help->addAction(menuhlp_);
  name_and_index(help->addSeparator(), "sp3", 33);
  help->addAction(menu_about_);

  // Never in the menu bar: the pop-up menu of RTB.
  menu_popout_ = new QMenu(QStringLiteral("popout"), this);
  menu_popout_->setObjectName(QStringLiteral("MenuPopout"));
  menu_popout_->addAction(menu_sel_all_);
  menu_popout_->addSeparator()->setObjectName(QStringLiteral("sp5"));
  menu_popout_->addAction(menu_copy_);
  menu_popout_->addAction(menu_cut_);
  menu_popout_->addSeparator()->setObjectName(QStringLiteral("sp4"));
  menu_popout_->addAction(menu_paste_);
}

void Frmain::CreateToolBar() {
  tbar_ = new QToolBar(QStringLiteral("Tbar"), this);
  tbar_->setObjectName(QStringLiteral("Tbar"));
  tbar_->setMovable(false);
  tbar_->setFloatable(false);
  tbar_->setIconSize(QSize(24, 24));
  tbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tbar_->addAction(menu_exit_);
  tbar_->addSeparator();
  tbar_->addAction(menu_open_);
  tbar_->addAction(menu_save_);
  tbar_->addSeparator();
  tbar_->addAction(menu_notate_);
  // MenuNotate stands in the menu bar itself, which would show a picture in
  // place of its caption; so only its toolbar button carries the picture, set
  // again whenever the action (its enabled state) changes the button.
  if (auto* button = qobject_cast<QToolButton*>(tbar_->widgetForAction(menu_notate_))) {
    const QIcon picture(QStringLiteral(":/pictures/tb_notate.png"));
    button->setIcon(picture);
    connect(menu_notate_, &QAction::changed, button,
            [button, picture] { button->setIcon(picture); });
  }
  tbar_->addSeparator();
  tbar_->addAction(menuhlp_);
}

void Frmain::CreateControls(QWidget* client) {
  rtb_ = new RichTextBox(client);
  rtb_->setObjectName(QStringLiteral("RTB"));
  rtb_->setGeometry(Place(client, kRtbPlace));
  rtb_->setFont(QFont(QStringLiteral("SimSun"), 9));
  rtb_->document()->setDefaultFont(rtb_->font());
  rtb_->SetOwnContextMenu(false);  // MenuPopout takes its place
  connect(rtb_, &RichTextBox::MouseUp, this, &Frmain::RTBMouseUp);

  // Where the template would be turned into text; the engine reads the
  // template itself, so the box stays hidden and empty.
  rtb1_ = new RichTextBox(client);
  rtb1_->setObjectName(QStringLiteral("RTB1"));
  rtb1_->setGeometry(Place(client, kRtb1Place));
  rtb1_->hide();

  pic1_ = new QFrame(client);
  pic1_->setObjectName(QStringLiteral("Pic1"));
  pic1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pic1_->setGeometry(Place(client, kPic1Place));
  gif1_ = new QLabel(pic1_);
  gif1_->setObjectName(QStringLiteral("Gif1"));
  // Places inside a picture box count from the inside of its border.
  gif1_->setGeometry(Place(client, kGif1Place).translated(pic1_->contentsRect().topLeft()));
  gif1_->setScaledContents(true);

  pb1_ = new QProgressBar(client);
  pb1_->setObjectName(QStringLiteral("PB1"));
  pb1_->setGeometry(Place(client, kPb1Place));
  pb1_->setRange(0, kProgressScale);
  pb1_->setValue(0);
  pb1_->setTextVisible(false);

  lblsb_ = new QLabel(QStringLiteral(" ") + QString::fromLatin1(kProductAddress), client);
  lblsb_->setObjectName(QStringLiteral("Lblsb"));
  lblsb_->setGeometry(Place(client, kLblsbPlace));
  QFont link_font(QStringLiteral("SimSun"));
  link_font.setPointSizeF(10.5);
  lblsb_->setFont(link_font);
  lblsb_->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
  lblsb_->setFrameStyle(QFrame::Box | QFrame::Plain);
  lblsb_->setCursor(Qt::PointingHandCursor);
  lblsb_->setToolTip(QString::fromLatin1(kProductAddress));
  lblsb_->installEventFilter(this);
}

void Frmain::Load() {
  pb1_->setMinimum(0);
  state_.ScriptPath = startup_script_path_.isEmpty()
                          ? QString::fromStdU16String(
                                JoinPath(state_.AppDir.toStdU16String(), {u"data", u"RUBETA.DAT"}))
                          : startup_script_path_;
  state_.TemplatePath =
      QString::fromStdU16String(JoinPath(state_.AppDir.toStdU16String(), {u"data", u"RUBETA.PRO"}));
  const QString picture =
      QString::fromStdU16String(JoinPath(state_.AppDir.toStdU16String(), {u"face.gif"}));
  delete gif1_movie_;
  gif1_movie_ = nullptr;
  gif1_->clear();
  if (IsOrdinaryFile(picture)) {
    gif1_movie_ = new QMovie(picture, QByteArray(), this);
    if (gif1_movie_->isValid()) {
      gif1_->setMovie(gif1_movie_);
      gif1_movie_->start();
    }
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    adjustSize();
    move(screen->availableGeometry().center() - rect().center());
  }
}

QAction* Frmain::TbarButton(int position) const {
  const QList<QAction*> entries = tbar_->actions();
  if (position < 1 || position > entries.size()) return nullptr;
  return entries[position - 1];
}

void Frmain::TbarButtonClick(const QString& key) {
  if (key == u"TbExit") {
    MenuExitClick();
  } else if (key == u"TbOpen") {
    MenuOpenClick();
  } else if (key == u"TbSave") {
    MenuSaveClick();
  } else if (key == u"TbNotate") {
    MenuNotateClick();
  } else if (key == u"TbHelp") {
    MenuhlpClick();
  }
}

void Frmain::MenuOpenClick() {
  cdlg_.Filter = QStringLiteral("文本文件(*.txt)|*.txt");
  cdlg_.ShowOpen();
  const QString name = cdlg_.FileName;
  cdlg_.FileName.clear();
  if (name.isEmpty()) return;
  const Status status = rtb_->LoadFile(name);
  if (!status.ok()) {
    ShowMessage(this, QStringLiteral("打开文件失败：") + ErrorText(status), MessageIcon::kWarning);
  }
}

void Frmain::MenuSaveClick() {
  // Nothing has been assembled yet: say so rather than write an empty file.
  if (document_.empty()) {
    ShowMessage(this, QStringLiteral("还没有可保存的文档，请先注音。"), MessageIcon::kInformation);
    return;
  }
  cdlg_.Filter = QStringLiteral("PageMake文件(*.pm6)|*.pm6");
  cdlg_.ShowSave();
  const QString name = cdlg_.FileName;
  cdlg_.FileName.clear();
  if (name.isEmpty()) return;
  const Status status = WriteDocument(document_, ToFsPath(name));
  if (!status.ok()) {
    ShowMessage(this, QStringLiteral("另存为失败：") + ErrorText(status), MessageIcon::kWarning);
  }
}

void Frmain::MenuSettingsClick() { ShowSettingsDialog(this, state_, program_folder_); }

void Frmain::MenuExitClick() { close(); }

void Frmain::MenuFSetClick() {
  cdlg_.Flags = 1;
  cdlg_.FontName = rtb_->FontName();
  cdlg_.FontSize = rtb_->FontSize();
  cdlg_.ShowFont();
  rtb_->SetFontName(cdlg_.FontName);
  rtb_->SetFontSize(cdlg_.FontSize);
  rtb_->SetFontBold(cdlg_.FontBold);
  rtb_->SetFontItalic(cdlg_.FontItalic);
}

void Frmain::MenuNotateClick() {
  const QString text = rtb_->Text();
  // Disabled while a run and its closing message last: no second run.
  if (text.isEmpty() || !menu_notate_->isEnabled()) return;
  menu_notate_->setEnabled(false);  // the menu item and toolbar button 6

  const QString output =
      QString::fromStdU16String(JoinPath(state_.SaveDir.toStdU16String(), {u"PMOUTPUT.pm6"}));
  QtProgressBar bar(pb1_);
  const Result<AnnotatedDocument> run = AnnotateFiles(text.toStdU16String(), ToFsPath(output), bar);
  if (run.ok()) {
    bar.Finish();
    QString message = QStringLiteral("替换结束。文件保存在") + output;
    for (const Note& note : NotesOf(run->report)) message += u'\n' + NoteText(note);
    ShowMessage(this, message, MessageIcon::kInformation);
  } else {
    ShowMessage(this, QStringLiteral("注音失败：") + ErrorText(run.status()),
                MessageIcon::kWarning);
  }
  pb1_->setValue(0);
  menu_notate_->setEnabled(true);
}

Result<AnnotatedDocument> Frmain::AnnotateFiles(const std::u16string& text,
                                                const std::filesystem::path& output,
                                                Progress& progress) {
  Result<Script> script = LoadScript(ToFsPath(state_.ScriptPath));
  if (!script.ok()) return script.status();
  Result<std::string> templ = LoadTemplate(ToFsPath(state_.TemplatePath), ShippedLayout());
  if (!templ.ok()) return templ.status();
  Result<AnnotatedDocument> run =
      AnnotateBytes(script.value(), templ.value(), ShippedLayout(), text, &progress);
  if (!run.ok()) return run.status();
  if (Status written = WriteDocument(run->bytes, output); !written.ok()) return written;
  // Kept for Save As; a failed run leaves the previous document.
  document_ = run->bytes;
  return run;
}

void Frmain::MenuhlpClick() { ShowHelpWindow(program_folder_); }

void Frmain::MenuAboutClick() { ShowAboutWindow(this); }

void Frmain::LblsbClick() {
  const QString address = QString::fromLatin1(kProductAddress);
  if (!OpenWebAddress(address)) {
    ShowMessage(this, QStringLiteral("无法打开网址 ") + address, MessageIcon::kWarning);
  }
}

void Frmain::RTBMouseUp(int button) {
  active_box_ = QString::fromUtf16(kTopBox);
  if (button == kRightButton) menu_popout_->popup(QCursor::pos());
}

void Frmain::MenuSelAllClick() {
  if (active_box_ != kTopBox) return;
  rtb_->SetSelStart(0);
  rtb_->SetSelLength(static_cast<int>(rtb_->Text().size()));
}

void Frmain::MenuCopyClick() {
  ClearClipboard();
  if (active_box_ == kTopBox) SetClipboardText(rtb_->SelText());
}

void Frmain::MenuCutClick() {
  ClearClipboard();
  if (active_box_ != kTopBox) return;
  SetClipboardText(rtb_->SelText());
  rtb_->SetSelText(QString());
}

void Frmain::MenuPasteClick() {
  if (active_box_ == kTopBox) rtb_->SetSelText(ClipboardText());
}

bool Frmain::eventFilter(QObject* watched, QEvent* event) {
  // A click: the left button released over the label, not dragged off it.
  if (watched == lblsb_ && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && lblsb_->rect().contains(mouse->position().toPoint())) {
      LblsbClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace glossa

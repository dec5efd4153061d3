#include "forms/settings_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "app/settings_file.h"
#include "forms/folder_chooser.h"
#include "forms/user_messages.h"
#include "platform/qt/message_box.h"
#include "platform/qt/twips.h"

namespace glossa {
namespace {

// Sizes of the controls in twips.
constexpr int kPathBoxWidth = 4290;
constexpr int kMarkBoxWidth = 4920;
constexpr int kBoxHeight = 330;
constexpr int kPictureSize = 480;
constexpr int kButtonWidth = 1410;
constexpr int kButtonHeight = 375;

// The script files the open dialog lists: text files first, as the script
// chooser always offered them, then the .DAT files the shipped script is one
// of, then everything.
constexpr char16_t kScriptFilter[] =
    u"文本文件(*.txt)|*.txt|替换脚本(*.dat)|*.dat;*.DAT|所有文件(*)|*";

QLineEdit* NewBox(const char* name, int width_twips, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumSize(TwipsSize(parent, width_twips, kBoxHeight));
  return box;
}

// A closed-folder picture that acts as a button.
QToolButton* NewFolderButton(const char* name, const QString& tip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(parent->style()->standardIcon(QStyle::SP_DirClosedIcon));
  const QSize size = TwipsSize(parent, kPictureSize, kPictureSize);
  button->setFixedSize(size);
  button->setIconSize(size * 2 / 3);
  button->setAutoRaise(true);
  button->setToolTip(tip);
  return button;
}

}  // namespace

Frmset::Frmset(ModParameter& state, QString app_folder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state),
      app_folder_(std::move(app_folder)),
      text1_(NewBox("Text1", kPathBoxWidth, this)),
      text2_(NewBox("Text2", kPathBoxWidth, this)),
      text3_(NewBox("Text3", kMarkBoxWidth, this)),
      text4_(NewBox("Text4", kMarkBoxWidth, this)),
      image1_(NewFolderButton("Image1", QStringLiteral("选择替换脚本"), this)),
      image2_(NewFolderButton("Image2", QStringLiteral("选择保存目录"), this)),
      command1_(new QPushButton(QStringLiteral("确 定(&Y)"), this)),
      cdlg_(this) {
  setObjectName(QStringLiteral("Frmset"));
  setWindowTitle(QStringLiteral("设置"));
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setMinimumSize(TwipsSize(this, kButtonWidth, kButtonHeight));
  command1_->setDefault(true);

  const DialogSettings initial;
  text1_->setText(initial.script_path);
  text2_->setText(initial.save_dir);
  text3_->setText(initial.enter_flag);
  text4_->setText(initial.line_flag);

  auto* frame1 = new QGroupBox(QStringLiteral("路径设置"), this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto* paths = new QGridLayout(frame1);
  paths->addWidget(new QLabel(QStringLiteral("替换脚本路径："), frame1), 0, 0);
  paths->addWidget(text1_, 0, 1);
  paths->addWidget(image1_, 0, 2);
  paths->addWidget(new QLabel(QStringLiteral("默认保存路径："), frame1), 1, 0);
  paths->addWidget(text2_, 1, 1);
  paths->addWidget(image2_, 1, 2);

  auto* frame2 = new QGroupBox(QStringLiteral("换行控制标志"), this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  auto* marks = new QGridLayout(frame2);
  marks->addWidget(new QLabel(QStringLiteral("换行控制标志："), frame2), 0, 0);
  marks->addWidget(text3_, 0, 1);
  marks->addWidget(new QLabel(QStringLiteral("辅助换行标志："), frame2), 1, 0);
  marks->addWidget(text4_, 1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(command1_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame1);
  layout->addWidget(frame2);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(image1_, &QToolButton::clicked, this, &Frmset::Image1Click);
  connect(image2_, &QToolButton::clicked, this, &Frmset::Image2Click);
  connect(command1_, &QPushButton::clicked, this, &Frmset::Command1Click);
}

void Frmset::Load() {
  Result<DialogSettings> loaded = LoadDialogSettings(app_folder_);
  if (!loaded.ok()) {
    ShowMessage(
        this,
        QStringLiteral("设置文件无法读取，对话框显示初始内容：\n") + ErrorText(loaded.status()),
        MessageIcon::kWarning);
  } else {
    reserved_ = loaded->reserved;
    text1_->setText(loaded->script_path);
    text2_->setText(loaded->save_dir);
    text3_->setText(loaded->enter_flag);
    text4_->setText(loaded->line_flag);
  }
  adjustSize();
  if (const QScreen* screen =
          parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void Frmset::Image1Click() {
  cdlg_.Filter = QString::fromUtf16(kScriptFilter);
  cdlg_.ShowOpen();
  if (!cdlg_.FileName.isEmpty()) text1_->setText(cdlg_.FileName);
  cdlg_.FileName.clear();
}

void Frmset::Image2Click() {
  FrmDir chooser(state_, this);
  connect(&chooser, &FrmDir::FolderConfirmed, text2_, &QLineEdit::setText);
  chooser.Load();
  chooser.exec();
}

void Frmset::Command1Click() {
  DialogSettings settings;
  settings.reserved = reserved_;
  settings.script_path = text1_->text();
  settings.save_dir = text2_->text();
  settings.enter_flag = text3_->text();
  settings.line_flag = text4_->text();
  const Status written = SaveDialogSettings(app_folder_, settings);
  if (!written.ok()) {
    ShowMessage(this, QStringLiteral("设置文件无法保存，设置未改变：\n") + ErrorText(written),
                MessageIcon::kWarning);
    return;
  }
  ApplyDialogSettings(settings, app_folder_, state_);
  accept();
}

void ShowSettingsDialog(QWidget* parent, ModParameter& state, const QString& app_folder) {
  Frmset dialog(state, app_folder, parent);
  dialog.Load();
  dialog.exec();
}

}  // namespace glossa

#include "forms/settings_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "app/settings_file.h"
#include "forms/folder_chooser.h"
#include "forms/user_messages.h"
#include "platform/qt/message_box.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_placement.h"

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

QLineEdit* newBox(const char* name, int widthTwips, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumSize(twipsSize(parent, widthTwips, kBoxHeight));
  return box;
}

// A closed-folder picture that acts as a button.
QToolButton* newFolderButton(const char* name, const QString& tip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(parent->style()->standardIcon(QStyle::SP_DirClosedIcon));
  const QSize size = twipsSize(parent, kPictureSize, kPictureSize);
  button->setFixedSize(size);
  button->setIconSize(size * 2 / 3);
  button->setAutoRaise(true);
  button->setToolTip(tip);
  return button;
}

}  // namespace

SettingsDialog::SettingsDialog(AppState& state, QString appFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state),
      appFolder_(std::move(appFolder)),
      scriptEdit_(newBox("Text1", kPathBoxWidth, this)),
      saveDirEdit_(newBox("Text2", kPathBoxWidth, this)),
      enterFlagEdit_(newBox("Text3", kMarkBoxWidth, this)),
      lineFlagEdit_(newBox("Text4", kMarkBoxWidth, this)),
      chooseScriptButton_(newFolderButton("Image1", QStringLiteral("选择替换脚本"), this)),
      chooseSaveFolderButton_(newFolderButton("Image2", QStringLiteral("选择保存目录"), this)),
      okButton_(new QPushButton(QStringLiteral("确 定(&Y)"), this)),
      commonDialog_(this) {
  setWindowTitle(QStringLiteral("设置"));
  okButton_->setObjectName(QStringLiteral("Command1"));
  okButton_->setMinimumSize(twipsSize(this, kButtonWidth, kButtonHeight));
  okButton_->setDefault(true);

  auto* pathFrame = new QGroupBox(QStringLiteral("路径设置"), this);
  auto* paths = new QGridLayout(pathFrame);
  paths->addWidget(new QLabel(QStringLiteral("替换脚本路径："), pathFrame), 0, 0);
  paths->addWidget(scriptEdit_, 0, 1);
  paths->addWidget(chooseScriptButton_, 0, 2);
  paths->addWidget(new QLabel(QStringLiteral("默认保存路径："), pathFrame), 1, 0);
  paths->addWidget(saveDirEdit_, 1, 1);
  paths->addWidget(chooseSaveFolderButton_, 1, 2);

  auto* markFrame = new QGroupBox(QStringLiteral("换行控制标志"), this);
  auto* marks = new QGridLayout(markFrame);
  marks->addWidget(new QLabel(QStringLiteral("换行控制标志："), markFrame), 0, 0);
  marks->addWidget(enterFlagEdit_, 0, 1);
  marks->addWidget(new QLabel(QStringLiteral("辅助换行标志："), markFrame), 1, 0);
  marks->addWidget(lineFlagEdit_, 1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pathFrame);
  layout->addWidget(markFrame);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(chooseScriptButton_, &QToolButton::clicked, this, &SettingsDialog::chooseScript);
  connect(chooseSaveFolderButton_, &QToolButton::clicked, this, &SettingsDialog::chooseSaveFolder);
  connect(okButton_, &QPushButton::clicked, this, &SettingsDialog::saveSettings);

  loadSettings();
  adjustSize();
  centreOnScreen(this);
}

void SettingsDialog::loadSettings() {
  Result<DialogSettings> loaded = loadDialogSettings(appFolder_);
  if (!loaded.ok()) {
    showMessage(
        this,
        QStringLiteral("设置文件无法读取，对话框显示初始内容：\n") + errorText(loaded.status()),
        MessageIcon::kWarning);
  }
  const DialogSettings settings = loaded.ok() ? loaded.value() : DialogSettings();
  reserved_ = settings.reserved;
  scriptEdit_->setText(settings.scriptPath);
  saveDirEdit_->setText(settings.saveDir);
  enterFlagEdit_->setText(settings.enterFlag);
  lineFlagEdit_->setText(settings.lineFlag);
}

void SettingsDialog::chooseScript() {
  commonDialog_.filter = QString::fromUtf16(kScriptFilter);
  commonDialog_.showOpen();
  if (!commonDialog_.fileName.isEmpty()) scriptEdit_->setText(commonDialog_.fileName);
  commonDialog_.fileName.clear();
}

void SettingsDialog::chooseSaveFolder() {
  FolderChooser chooser(state_, this);
  connect(&chooser, &FolderChooser::folderChosen, saveDirEdit_, &QLineEdit::setText);
  chooser.exec();
}

void SettingsDialog::saveSettings() {
  DialogSettings settings;
  settings.reserved = reserved_;
  settings.scriptPath = scriptEdit_->text();
  settings.saveDir = saveDirEdit_->text();
  settings.enterFlag = enterFlagEdit_->text();
  settings.lineFlag = lineFlagEdit_->text();
  const Status written = saveDialogSettings(appFolder_, settings);
  if (!written.ok()) {
    showMessage(this, QStringLiteral("设置文件无法保存，设置未改变：\n") + errorText(written),
                MessageIcon::kWarning);
    return;
  }
  applyDialogSettings(settings, appFolder_, state_);
  accept();
}

}  // namespace glossa

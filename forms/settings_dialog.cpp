/*
 * Shows the settings file's values in a dialog and, on OK, checks the save folder, writes the
 * values back and puts them in force. loadSettings fills the boxes and keeps the whole record in
 * read_; saveSettings starts from read_ and lays the boxes' contents over it, so values without a
 * box survive. openPageDesign has to bring read_ up to date, because its dialog changes two of
 * those values. The file is written before state_ is changed, so a failed write leaves the state
 * alone.
 */
#include "forms/settings_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "forms/folder_chooser.h"
#include "forms/known_characters_dialog.h"
#include "forms/page_design_dialog.h"
#include "forms/user_messages.h"
#include "platform/qt/file_tests.h"
#include "platform/qt/fs_path.h"
#include "platform/qt/message_box.h"
#include "platform/qt/text_size.h"
#include "platform/qt/window_placement.h"
#include "state/settings_file.h"

namespace glossa {
namespace {

// The boxes' widths in letters of the dialog's font: the paths, the marks.
constexpr int kPathBoxLetters = 44;
constexpr int kMarkBoxLetters = 50;

// The parent owns the box. The width is a minimum counted in letters, so it follows the size of
// the font.
QLineEdit* newBox(const char* name, int letters, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumWidth(latinTextWidth(parent, letters));
  return box;
}

// Where the settings and the user's own files are, as the dialog tells it.
QString locationsText(const AppState& state) {
  QString text =
      SettingsDialog::tr("设置保存在：") +
      QDir::toNativeSeparators(fromFsPath(settingsFilePath(settingsPlace(state.data).folder)));
  // With no user folder set, the text goes straight from the settings file to the shipped files.
  if (!state.data.user_data.empty()) {
    text += SettingsDialog::tr("\n您自己的脚本和模板放在：") +
            QDir::toNativeSeparators(fromFsPath(state.data.user_data)) +
            SettingsDialog::tr("\n（把随附的文件复制到这里再修改：同名的文件优先使用这里的。）");
  }
  text += SettingsDialog::tr("\n随附的文件在：") +
          QDir::toNativeSeparators(fromFsPath(state.data.shipped));
  return text;
}

}  // namespace

// The script chooser's file dialog lists scripts first, then text files (as
// the script chooser always offered them), then everything.
SettingsDialog::SettingsDialog(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state),
      scriptChooser_(new DataFileChooser(
          kShippedScripts, state.data,
          tr("替换脚本(*.dat)|*.dat|文本文件(*.txt)|*.txt|所有文件(*)|*"),
          {"scriptList", "scriptEdit", "chooseScriptButton", "scriptFileLabel"}, this)),
      templateChooser_(new DataFileChooser(
          kShippedTemplates, state.data,
          tr("模板(*.pro)|*.pro;*.PRO|PageMaker 文件(*.pm6)|*.pm6|所有文件(*)|*"),
          {"templateList", "templateEdit", "chooseTemplateButton", "templateFileLabel"}, this)),
      saveDirEdit_(newBox("saveFolderEdit", kPathBoxLetters, this)),
      lineRowsBox_(new QCheckBox(tr("文中每一行另起一行排（否则正文接排）"), this)),
      enterFlagEdit_(newBox("rowMarkEdit", kMarkBoxLetters, this)),
      lineFlagEdit_(newBox("rowEndMarkEdit", kMarkBoxLetters, this)),
      knownOnlyBox_(new QCheckBox(tr("只给生字注音"), this)),
      chooseSaveFolderButton_(newFolderButton(tr("选择保存目录"), this)),
      okButton_(new QPushButton(tr("确 定(&Y)"), this)),
      cancelButton_(new QPushButton(tr("取 消(&C)"), this)) {
  setWindowTitle(tr("设置"));
  chooseSaveFolderButton_->setObjectName(QStringLiteral("chooseSaveFolderButton"));
  okButton_->setObjectName(QStringLiteral("okButton"));
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  // Enter in one of the boxes presses OK.
  okButton_->setDefault(true);
  scriptChooser_->setMinimumWidth(latinTextWidth(this, kPathBoxLetters));
  templateChooser_->setMinimumWidth(latinTextWidth(this, kPathBoxLetters));
  lineRowsBox_->setObjectName(QStringLiteral("lineRowsCheckBox"));
  knownOnlyBox_->setObjectName(QStringLiteral("knownOnlyCheckBox"));

  // Frame1: the files.
  auto* pathFrame = new QGroupBox(tr("路径设置"), this);
  // Adding a widget to this layout makes it a child of pathFrame, though the member boxes were
  // created with the dialog as parent.
  auto* paths = new QGridLayout(pathFrame);
  paths->addWidget(new QLabel(tr("替换脚本路径："), pathFrame), 0, 0, Qt::AlignTop | Qt::AlignLeft);
  // The choosers span columns 1 and 2 since they bring their own folder button; the save folder
  // needs column 2 for its separate one.
  paths->addWidget(scriptChooser_, 0, 1, 1, 2);
  paths->addWidget(new QLabel(tr("模板路径："), pathFrame), 1, 0, Qt::AlignTop | Qt::AlignLeft);
  paths->addWidget(templateChooser_, 1, 1, 1, 2);
  paths->addWidget(new QLabel(tr("默认保存路径："), pathFrame), 2, 0);
  paths->addWidget(saveDirEdit_, 2, 1);
  paths->addWidget(chooseSaveFolderButton_, 2, 2);

  auto* markFrame = new QGroupBox(tr("换行控制标志"), this);
  auto* marks = new QGridLayout(markFrame);
  marks->addWidget(lineRowsBox_, 0, 0, 1, 2);
  marks->addWidget(new QLabel(tr("换行控制标志："), markFrame), 1, 0);
  marks->addWidget(enterFlagEdit_, 1, 1);
  marks->addWidget(new QLabel(tr("辅助换行标志："), markFrame), 2, 0);
  marks->addWidget(lineFlagEdit_, 2, 1);
  auto* marksHint =
      new QLabel(tr("换行控制标志：文中出现这段文字的地方另起一行，这段文字本身不排入。\n"
                    "辅助换行标志：这段文字照常排入，排完后另起一行。留空表示不用。"),
                 markFrame);
  marksHint->setWordWrap(true);
  marks->addWidget(marksHint, 3, 0, 1, 2);

  // The page: its design, and pinyin only where the pupils need it.
  auto* pageFrame = new QGroupBox(tr("版式和注音"), this);
  auto* pageRow = new QHBoxLayout(pageFrame);
  auto* designButton = new QPushButton(tr("版式..."), pageFrame);
  designButton->setObjectName(QStringLiteral("pageDesignButton"));
  auto* knownButton = new QPushButton(tr("熟字表..."), pageFrame);
  knownButton->setObjectName(QStringLiteral("knownCharactersButton"));
  pageRow->addWidget(designButton);
  // The gap sets the design button apart from the known-characters box and the button for its
  // list.
  pageRow->addSpacing(latinTextWidth(this, 4));
  pageRow->addWidget(knownOnlyBox_);
  pageRow->addWidget(knownButton);
  pageRow->addStretch();
  connect(designButton, &QPushButton::clicked, this, &SettingsDialog::openPageDesign);
  connect(knownButton, &QPushButton::clicked, this, &SettingsDialog::openKnownCharacters);

  auto* locations = new QLabel(locationsText(state_), this);
  locations->setObjectName(QStringLiteral("locationsLabel"));
  locations->setWordWrap(true);
  // Lets the user select a path here and copy it.
  locations->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pathFrame);
  layout->addWidget(markFrame);
  layout->addWidget(pageFrame);
  layout->addWidget(locations);
  layout->addLayout(buttons);
  // The dialog takes exactly the size its layout asks for, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(chooseSaveFolderButton_, &QToolButton::clicked, this, &SettingsDialog::chooseSaveFolder);
  connect(okButton_, &QPushButton::clicked, this, &SettingsDialog::saveSettings);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  // Centring needs the final size, so the boxes are filled and the dialog sized first. A read
  // failure is reported from here, before the dialog itself is shown.
  loadSettings();
  adjustSize();
  centreOnScreen(this);
}

void SettingsDialog::loadSettings() {
  // After a failed read, default values go into the boxes and read_ alike, so OK then writes a
  // record built on the defaults.
  Result<DialogSettings> loaded = loadDialogSettings(settingsPlace(state_.data));
  if (!loaded.ok()) {
    showMessage(this, tr("设置文件无法读取，对话框显示初始内容：\n") + errorText(loaded.status()),
                MessageIcon::kWarning);
  }
  const DialogSettings settings = loaded.ok() ? loaded.value() : DialogSettings();
  read_ = settings;
  scriptChooser_->setSetting(settings.scriptPath);
  templateChooser_->setSetting(settings.templatePath);
  saveDirEdit_->setText(settings.saveDir);
  // The box is the opposite of flow: flow true leaves it unchecked. saveSettings turns it back the
  // same way.
  lineRowsBox_->setChecked(!settings.flow);
  enterFlagEdit_->setText(settings.enterFlag);
  lineFlagEdit_->setText(settings.lineFlag);
  knownOnlyBox_->setChecked(settings.knownOnly);
}

void SettingsDialog::openPageDesign() {
  PageDesignDialog dialog(state_, this);
  // If the dialog is not accepted, read_ stays as it is. Otherwise both values must be copied from
  // state_, or saveSettings would write the earlier design and tones back over the new ones.
  if (dialog.exec() != QDialog::Accepted) return;
  // The design dialog wrote these to the file already; OK writes them again.
  read_.designPath = fromFsPath(state_.designPath);
  read_.tones = state_.tones;
}

void SettingsDialog::openKnownCharacters() {
  KnownCharactersDialog dialog(state_, this);
  dialog.exec();
}

void SettingsDialog::chooseSaveFolder() {
  const QString typed = trimSetting(saveDirEdit_->text());
  FolderChooser chooser(typed.isEmpty() ? fromFsPath(state_.saveDir) : typed, this);
  // The choice only changes the text in the box; saveSettings tests it later. The chooser can live
  // on the stack because exec returns after it closes.
  connect(&chooser, &FolderChooser::folderChosen, saveDirEdit_, &QLineEdit::setText);
  chooser.exec();
}

void SettingsDialog::saveSettings() {
  // Starting from read_ keeps the values no box shows; each field assigned below comes from a box.
  DialogSettings settings = read_;
  settings.scriptPath = scriptChooser_->setting();
  settings.templatePath = templateChooser_->setting();
  settings.saveDir = saveDirEdit_->text();
  settings.flow = !lineRowsBox_->isChecked();
  settings.enterFlag = enterFlagEdit_->text();
  settings.lineFlag = lineFlagEdit_->text();
  settings.knownOnly = knownOnlyBox_->isChecked();
  // The trimmed path serves the checks and messages, while settings keeps the text as typed. If
  // trimming leaves nothing, both checks are skipped, since a blank box means the default folder.
  const QString saveDir = trimSetting(settings.saveDir);
  if (!saveDir.isEmpty() && !QFileInfo(saveDir).isDir()) {
    showMessage(this,
                tr("默认保存路径不是一个已有的文件夹：%1\n请选择一个已有的文件夹，"
                   "或者留空（保存到%2）。")
                    .arg(saveDir, fromFsPath(state_.defaultSaveDir)),
                MessageIcon::kWarning);
    return;
  }
  // The run writes its documents there: a folder that takes no new file
  // would fail only then.
  if (!saveDir.isEmpty() && !canCreateFilesIn(saveDir)) {
    showMessage(this,
                tr("默认保存路径无法写入：%1\n请选择一个可以写入的文件夹，或者留空（保存到%2）。")
                    .arg(saveDir, fromFsPath(state_.defaultSaveDir)),
                MessageIcon::kWarning);
    return;
  }
  // The order matters from here: write first, apply after. If the write fails, state_ is untouched
  // and the dialog stays open with the user's entries.
  const Status written = saveDialogSettings(settingsPlace(state_.data), settings);
  if (!written.ok()) {
    showMessage(this, tr("设置文件无法保存，设置未改变：\n") + errorText(written),
                MessageIcon::kWarning);
    return;
  }
  applyDialogSettings(settings, state_);
  accept();
}

}  // namespace glossa

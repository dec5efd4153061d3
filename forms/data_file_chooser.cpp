/*
 * Keeps a list, a text box and a status line in step around one text, the setting, which is held
 * only in the box. A choice in the list, a file picked in the dialog and setSetting() write the
 * box and then call showSetting(), which works out the list entry and the line from it; typing
 * leads there directly. List entry i stands for shipped_[i] and one further entry for any other
 * file, so both must keep the same order.
 */
#include "forms/data_file_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QStyle>

#include "platform/qt/fs_path.h"

namespace glossa {

// `parent` must not be null: its style supplies the picture and the icon size.
QToolButton* newFolderButton(const QString& tip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(QStyle::SP_DirClosedIcon));
  const int icon = parent->style()->pixelMetric(QStyle::PM_ToolBarIconSize);
  button->setIconSize(QSize(icon, icon));
  button->setAutoRaise(true);
  button->setToolTip(tip);
  return button;
}

DataFileChooser::DataFileChooser(std::span<const ShippedFile> shipped,
                                 const DataLocations& locations, QString filter, const Names& names,
                                 QWidget* parent)
    : QWidget(parent),
      shipped_(shipped),
      locations_(locations),
      filter_(std::move(filter)),
      list_(new QComboBox(this)),
      box_(new QLineEdit(this)),
      button_(newFolderButton(tr("选择文件"), this)),
      found_(new QLabel(this)),
      commonDialog_(this) {
  list_->setObjectName(QString::fromLatin1(names.list));
  box_->setObjectName(QString::fromLatin1(names.box));
  button_->setObjectName(QString::fromLatin1(names.button));
  found_->setObjectName(QString::fromLatin1(names.found));
  for (const ShippedFile& file : shipped_) {
    list_->addItem(tr(file.description) + QStringLiteral(" — ") + QString::fromUtf16(file.name));
  }
  // This entry must come last, as its index has to equal otherEntry(): with three shipped files
  // they are 0 to 2 and this is 3.
  list_->addItem(tr("其他文件..."));

  found_->setWordWrap(true);
  found_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont small = found_->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  found_->setFont(small);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_, 0, 0);
  layout->addWidget(box_, 1, 0);
  layout->addWidget(button_, 1, 1);
  layout->addWidget(found_, 2, 0, 1, 2);

  // activated() comes only from the user, and also when the current entry is chosen again, so the
  // file dialog can be reopened from the last entry.
  connect(list_, &QComboBox::activated, this, &DataFileChooser::listChosen);
  connect(button_, &QToolButton::clicked, this, &DataFileChooser::pickFile);
  connect(box_, &QLineEdit::textEdited, this, &DataFileChooser::settingEdited);
  showSetting();
}

// setText() does not emit textEdited(), so the list and the line must be refreshed here.
void DataFileChooser::setSetting(const QString& setting) {
  box_->setText(setting);
  showSetting();
}

// Needs at least one shipped file, since the first one's name is passed along as the default.
QString DataFileChooser::resolvedFile() const {
  const std::filesystem::path named =
      ResolveDataSetting(locations_, toFsPath(box_->text().trimmed()),
                         toFsPath(QString::fromUtf16(shipped_.front().name)));
  return QDir::toNativeSeparators(fromFsPath(named));
}

void DataFileChooser::listChosen(int index) {
  if (index == otherEntry()) {
    pickFile();
    showSetting();  // Cancel: the list shows the setting again
    return;
  }
  // The default is stored as the empty setting, the others by name.
  setSetting(index == 0 ? QString() : QString::fromUtf16(shipped_[index].name));
}

void DataFileChooser::pickFile() {
  commonDialog_.filter = filter_;
  // fileName works both ways: the file now named goes in, the chosen one comes out. If it is empty
  // afterwards, the setting stays.
  commonDialog_.fileName = resolvedFile();
  commonDialog_.showOpen();
  if (!commonDialog_.fileName.isEmpty()) setSetting(commonDialog_.fileName);
  commonDialog_.fileName.clear();
}

void DataFileChooser::settingEdited() { showSetting(); }

void DataFileChooser::showSetting() {
  const QString setting = box_->text().trimmed();
  int entry = otherEntry();
  if (setting.isEmpty()) entry = 0;
  // The search stops once an entry is found, and an empty setting skips it. Only a shipped file's
  // exact bare name matches: with three files the second name gives 1, while a full path to that
  // same file gives 3.
  for (std::size_t i = 0; i < shipped_.size() && entry == otherEntry(); ++i) {
    if (setting == QString::fromUtf16(shipped_[i].name)) entry = static_cast<int>(i);
  }
  {
    // Following the box is no choice by the user, so the list emits nothing for it.
    const QSignalBlocker quiet(list_);
    list_->setCurrentIndex(entry);
  }

  const QString file = resolvedFile();
  QString where = tr("使用的文件：") + file;
  const QFileInfo info(file);
  // A missing file or a folder is reported first. An existing file counts as the user's copy only
  // when it stands directly in user_data, not in a subfolder.
  if (!info.isFile()) {
    where += tr("（找不到这个文件）");
  } else if (!locations_.user_data.empty() &&
             toFsPath(info.absolutePath()) == locations_.user_data) {
    where += tr("（您的副本）");
  }
  found_->setText(where);
}

}  // namespace glossa

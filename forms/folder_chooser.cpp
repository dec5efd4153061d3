#include "forms/folder_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/twips.h"

namespace glossa {
namespace {

// Sizes of the controls in twips.
constexpr int kListWidth = 4020;
constexpr int kDirListHeight = 3030;
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 375;

constexpr int kPathRole = Qt::UserRole;

// The folders from the root down to `folder`, each an absolute path.
QStringList FolderChain(const QString& folder) {
  QStringList chain;
  QDir dir(folder);
  chain.prepend(dir.absolutePath());
  while (!dir.isRoot() && dir.cdUp()) chain.prepend(dir.absolutePath());
  return chain;
}

// The name a folder has in the list: its last part, or the root itself.
QString FolderName(const QString& absolute_path) {
  const QString name = QFileInfo(absolute_path).fileName();
  return name.isEmpty() ? QDir::toNativeSeparators(absolute_path) : name;
}

}  // namespace

DirList::DirList(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("Dir1"));
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setIndentation(style()->pixelMetric(QStyle::PM_SmallIconSize));
  connect(this, &QTreeWidget::itemActivated, this, &DirList::ItemActivated);
}

bool DirList::SetPath(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable()) return false;
  const QString absolute = QDir::cleanPath(info.absoluteFilePath());

  clear();
  const QIcon open_icon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed_icon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  QTreeWidgetItem* parent_item = nullptr;
  for (const QString& folder : FolderChain(absolute)) {
    auto* item = parent_item ? new QTreeWidgetItem(parent_item) : new QTreeWidgetItem(this);
    item->setText(0, FolderName(folder));
    item->setIcon(0, open_icon);
    item->setData(0, kPathRole, folder);
    parent_item = item;
  }
  const QStringList children =
      QDir(absolute).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : children) {
    auto* item = new QTreeWidgetItem(parent_item);
    item->setText(0, name);
    item->setIcon(0, closed_icon);
    item->setData(0, kPathRole, QDir(absolute).filePath(name));
  }
  expandAll();
  setCurrentItem(parent_item);
  scrollToItem(parent_item);

  path_ = QDir::toNativeSeparators(absolute);
  return true;
}

void DirList::ItemActivated(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const QString folder = item->data(0, kPathRole).toString();
  if (QDir::toNativeSeparators(folder) != path_) SetPath(folder);
}

FrmDir::FrmDir(ModParameter& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state),
      drive1_(new QComboBox(this)),
      dir1_(new DirList(this)),
      command1_(new QPushButton(QStringLiteral("确 定(&Y)"), this)) {
  setObjectName(QStringLiteral("FrmDir"));
  setWindowTitle(QStringLiteral("查找目录"));
  drive1_->setObjectName(QStringLiteral("Drive1"));
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setDefault(true);

  drive1_->setMinimumWidth(TwipsSize(this, kListWidth, 0).width());
  dir1_->setMinimumSize(TwipsSize(this, kListWidth, kDirListHeight));
  command1_->setMinimumSize(TwipsSize(this, kButtonWidth, kButtonHeight));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(command1_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(drive1_);
  layout->addWidget(dir1_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(drive1_, &QComboBox::currentIndexChanged, this, &FrmDir::Drive1Change);
  connect(command1_, &QPushButton::clicked, this, &FrmDir::Command1Click);
}

void FrmDir::Load() {
  // The process's current folder; when it cannot be opened (it was removed,
  // or it cannot be listed) the home folder, then the root, so that the list
  // always has an open folder for OK to take.
  for (const QString& folder : {QDir::currentPath(), QDir::homePath(), QDir::rootPath()}) {
    if (dir1_->SetPath(folder)) break;
  }
  const QString current_root = QStorageInfo(dir1_->Path()).rootPath();

  // Mounted file systems that are ready and whose root is a folder; bind
  // mounts of single files and pseudo file systems that cannot be listed
  // stay out.
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString root = volume.rootPath();
    if (!QFileInfo(root).isDir() || roots.contains(root)) continue;
    roots.append(root);
  }
  if (!current_root.isEmpty() && !roots.contains(current_root)) roots.append(current_root);
  roots.sort();

  {
    // Filling the list is no change of drive.
    const QSignalBlocker quiet(drive1_);
    drive1_->clear();
    for (const QString& root : roots) drive1_->addItem(QDir::toNativeSeparators(root), root);
    drive1_->setCurrentIndex(static_cast<int>(roots.indexOf(current_root)));
  }

  adjustSize();
  if (const QScreen* screen =
          parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void FrmDir::Drive1Change(int index) {
  if (index < 0) return;
  // A drive that cannot be opened leaves the list where it was.
  dir1_->SetPath(drive1_->itemData(index).toString());
}

void FrmDir::Command1Click() {
  const QString folder = dir1_->Path();
  if (folder.isEmpty()) return;  // no folder is open: nothing to confirm
  state_.SaveDir = folder;
  emit FolderConfirmed(folder);
  accept();
}

}  // namespace glossa

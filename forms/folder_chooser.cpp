#include "forms/folder_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/text_size.h"
#include "platform/qt/window_placement.h"

namespace glossa {
namespace {

// The lists' size in the dialog's font: letters across, lines down.
constexpr int kListLetters = 40;
constexpr int kListLines = 12;

constexpr int kPathRole = Qt::UserRole;

// The folders from the root down to `folder`, each an absolute path.
QStringList folderChain(const QString& folder) {
  QStringList chain;
  QDir dir(folder);
  chain.prepend(dir.absolutePath());
  while (!dir.isRoot() && dir.cdUp()) chain.prepend(dir.absolutePath());
  return chain;
}

// The name a folder has in the list: its last part, or the root itself.
QString folderName(const QString& absolutePath) {
  const QString name = QFileInfo(absolutePath).fileName();
  return name.isEmpty() ? QDir::toNativeSeparators(absolutePath) : name;
}

}  // namespace

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setIndentation(style()->pixelMetric(QStyle::PM_SmallIconSize));
  connect(this, &QTreeWidget::itemActivated, this, &FolderList::openItem);
}

bool FolderList::setPath(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable()) return false;
  const QString absolute = QDir::cleanPath(info.absoluteFilePath());

  clear();
  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  QTreeWidgetItem* parentItem = nullptr;
  for (const QString& folder : folderChain(absolute)) {
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
    item->setText(0, folderName(folder));
    item->setIcon(0, openIcon);
    item->setData(0, kPathRole, folder);
    parentItem = item;
  }
  const QStringList children =
      QDir(absolute).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : children) {
    auto* item = new QTreeWidgetItem(parentItem);
    item->setText(0, name);
    item->setIcon(0, closedIcon);
    item->setData(0, kPathRole, QDir(absolute).filePath(name));
  }
  expandAll();
  setCurrentItem(parentItem);
  scrollToItem(parentItem);

  path_ = QDir::toNativeSeparators(absolute);
  return true;
}

void FolderList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    openItem(currentItem());
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

QString FolderList::highlightedPath() const {
  const QTreeWidgetItem* item = currentItem();
  if (item == nullptr) return path_;
  return QDir::toNativeSeparators(item->data(0, kPathRole).toString());
}

void FolderList::openItem(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const QString folder = item->data(0, kPathRole).toString();
  if (QDir::toNativeSeparators(folder) != path_) setPath(folder);
}

FolderChooser::FolderChooser(const QString& startFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      driveList_(new QComboBox(this)),
      folderList_(new FolderList(this)),
      okButton_(new QPushButton(tr("确 定(&Y)"), this)),
      cancelButton_(new QPushButton(tr("取 消(&C)"), this)) {
  setWindowTitle(tr("查找目录"));
  driveList_->setObjectName(QStringLiteral("driveList"));
  folderList_->setObjectName(QStringLiteral("folderList"));
  okButton_->setObjectName(QStringLiteral("okButton"));
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  okButton_->setDefault(true);

  const int listWidth = latinTextWidth(this, kListLetters);
  driveList_->setMinimumWidth(listWidth);
  folderList_->setMinimumSize(listWidth, fontMetrics().lineSpacing() * kListLines);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(driveList_);
  layout->addWidget(folderList_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(driveList_, &QComboBox::currentIndexChanged, this, &FolderChooser::openDrive);
  connect(okButton_, &QPushButton::clicked, this, &FolderChooser::confirmFolder);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  fillLists(startFolder);
  adjustSize();
  centreOnScreen(this);
}

void FolderChooser::fillLists(const QString& startFolder) {
  // The folder asked for; when it cannot be opened (it was removed, or it
  // cannot be listed) the process's current folder, the home folder, then the
  // root, so that the list always has an open folder for OK to take.
  for (const QString& folder :
       {startFolder, QDir::currentPath(), QDir::homePath(), QDir::rootPath()}) {
    if (folderList_->setPath(folder)) break;
  }
  // Where the mount table shows no file system for the folder (inside a
  // chroot, whose own root is no mount point), the root stands for it.
  QString currentRoot = QStorageInfo(folderList_->path()).rootPath();
  if (currentRoot.isEmpty()) currentRoot = QDir::rootPath();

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
  if (!currentRoot.isEmpty() && !roots.contains(currentRoot)) roots.append(currentRoot);
  roots.sort();

  // Filling the list is no change of drive.
  const QSignalBlocker quiet(driveList_);
  driveList_->clear();
  for (const QString& root : roots) driveList_->addItem(QDir::toNativeSeparators(root), root);
  driveList_->setCurrentIndex(static_cast<int>(roots.indexOf(currentRoot)));
}

void FolderChooser::openDrive(int index) {
  if (index < 0) return;
  // A drive that cannot be opened leaves the list where it was.
  folderList_->setPath(driveList_->itemData(index).toString());
}

void FolderChooser::confirmFolder() {
  const QString folder = folderList_->highlightedPath();
  if (folder.isEmpty()) return;  // no folder is open: nothing to confirm
  emit folderChosen(folder);
  accept();
}

}  // namespace glossa

#include "forms/help_window.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

#include "platform/qt/twips.h"

namespace glossa {
namespace {

// The window's client area and its controls, in twips.
constexpr int kClientWidth = 6765;
constexpr int kClientHeight = 4845;

}  // namespace

FrmHelp::FrmHelp(QString app_folder)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      app_folder_(std::move(app_folder)),
      rtb1_(new RichTextBox(this)),
      command1_(new QPushButton(QStringLiteral("关  闭(C)"), this)) {
  setObjectName(QStringLiteral("FrmHelp"));
  setWindowTitle(QStringLiteral("使用帮助"));
  setAttribute(Qt::WA_DeleteOnClose);
  rtb1_->setObjectName(QStringLiteral("RTB1"));
  command1_->setObjectName(QStringLiteral("Command1"));

  setFixedSize(TwipsSize(this, kClientWidth, kClientHeight));
  rtb1_->setGeometry(TwipsRect(this, 135, 90, 6495, 4200));
  command1_->setGeometry(TwipsRect(this, 5040, 4410, 1320, 330));

  connect(command1_, &QPushButton::clicked, this, &FrmHelp::Command1Click);
  // The caption's "(C)" and Esc close the window too.
  connect(new QShortcut(QKeySequence(QStringLiteral("Alt+C")), this), &QShortcut::activated, this,
          &FrmHelp::Command1Click);
  connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this,
          &FrmHelp::Command1Click);
}

QString FrmHelp::DocumentPath(const QString& app_folder) {
  return QDir::toNativeSeparators(QDir(app_folder).filePath(QStringLiteral("data/readme.rtf")));
}

void FrmHelp::Load() {
  const QString path = DocumentPath(app_folder_);
  if (!rtb1_->LoadFile(path).ok()) {
    rtb1_->setPlainText(QStringLiteral("帮助文件无法打开：%1").arg(path));
  }
  // The reader starts at the top of the document.
  rtb1_->SetSelStart(0);
  rtb1_->ensureCursorVisible();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void FrmHelp::Command1Click() { close(); }

QWidget* ShowHelpWindow(const QString& app_folder) {
  // The open help window, if there is one; a closed one is on its way out.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* help = qobject_cast<FrmHelp*>(widget);
    if (help == nullptr || !help->isVisible()) continue;
    help->showNormal();
    help->raise();
    help->activateWindow();
    return help;
  }
  auto* help = new FrmHelp(app_folder);
  help->Load();
  help->show();
  return help;
}

}  // namespace glossa

#include "forms/help_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QPushButton>
#include <QShortcut>

#include "platform/qt/rich_text_box.h"
#include "platform/qt/text_size.h"
#include "platform/qt/window_placement.h"

namespace glossa {
namespace {

// The text box in Chinese characters and lines of its font.
constexpr int kTextColumns = 34;
constexpr int kTextLines = 16;

}  // namespace

HelpWindow::HelpWindow(const QString& documentPath)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setWindowTitle(tr("使用帮助"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* textBox = new RichTextBox(this);
  textBox->setObjectName(QStringLiteral("helpText"));
  // A text to read: typing into it would change nothing and be lost.
  textBox->setReadOnly(true);
  textBox->setTextInteractionFlags(Qt::TextBrowserInteraction);
  auto* closeButton = new QPushButton(tr("关  闭(C)"), this);
  closeButton->setObjectName(QStringLiteral("closeButton"));

  textBox->setMinimumSize(chineseTextSize(textBox, kTextColumns, kTextLines));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(textBox);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  // The caption's "(C)" and Esc close the window too.
  connect(new QShortcut(QKeySequence(QStringLiteral("Alt+C")), this), &QShortcut::activated, this,
          &QWidget::close);
  connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);

  const QString path = QDir::toNativeSeparators(documentPath);
  if (!textBox->loadFile(path).ok()) {
    textBox->setPlainText(tr("帮助文件无法打开：%1").arg(path));
  }
  // The reader starts at the top of the document.
  textBox->setSelectionStart(0);
  textBox->ensureCursorVisible();
  adjustSize();
  centreOnScreen(this);
}

HelpWindow* HelpWindow::open(const QString& documentPath) {
  // The open help window, if there is one; a closed one is on its way out.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* help = qobject_cast<HelpWindow*>(widget);
    if (help == nullptr || !help->isVisible()) continue;
    help->showNormal();
    help->raise();
    help->activateWindow();
    return help;
  }
  auto* help = new HelpWindow(documentPath);
  help->show();
  return help;
}

}  // namespace glossa

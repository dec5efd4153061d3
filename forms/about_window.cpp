/*
 * Builds a fixed-size modal dialog wholly in its constructor. The labels and the button are
 * created first, then styled and measured in units of the window's font, then placed in nested
 * layouts, and the window is sized and centred last. It keeps no pointers to its widgets: each has
 * the window as its parent, and Qt deletes them with it.
 */
#include "forms/about_window.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/version.h"
#include "platform/qt/text_size.h"
#include "platform/qt/window_placement.h"

namespace glossa {
namespace {

// The notice's width in Chinese characters of the window's font.
constexpr int kNoticeColumns = 19;

// `parent` owns the label, so callers must not delete it. `name` is read as Latin-1, so keep it to
// ASCII.
QLabel* newLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// One line of the etched rule.
QFrame* newRuleLine(QFrame::Shadow shadow, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(shadow);
  return line;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setWindowTitle(tr("关于..."));
  setModal(true);

  QLabel* iconLabel = newLabel("iconLabel", QString(), this);
  QLabel* nameLabel = newLabel("nameLabel", tr("Glossa 汉字注音排版系统"), this);
  QLabel* versionLabel =
      newLabel("versionLabel", tr("版本V%1 ").arg(QLatin1String(kShortVersion)), this);
  QLabel* ownerLabel = newLabel("copyrightLabel", tr("版权所有 © Glossa 开发组"), this);
  QLabel* noticeLabel = newLabel("noticeLabel",
                                 tr("本程序受著作权法保护。请只在法律允许的范围内使用本程序"
                                    "及其生成的文档，并尊重所处理文本的著作权。"),
                                 this);
  auto* okButton = new QPushButton(tr("确 定(&Y)"), this);

  const int iconExtent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  const QSize iconSize(iconExtent, iconExtent);
  QIcon icon = QApplication::windowIcon();
  // An application that has set no window icon gets the picture from the resources, so the icon's
  // place is not left blank.
  if (icon.isNull()) icon = QIcon(QStringLiteral(":/pictures/glossa.png"));
  iconLabel->setFixedSize(iconSize);
  iconLabel->setPixmap(icon.pixmap(iconSize));
  QFont nameFont = nameLabel->font();
  nameFont.setBold(true);
  nameLabel->setFont(nameFont);
  noticeLabel->setWordWrap(true);
  // A wrapping label has no natural width of its own; fixing the width lets the layout work out
  // the height from the text. Only the width of the measured size is used, hence 0 lines.
  noticeLabel->setFixedWidth(chineseTextSize(this, kNoticeColumns, 0).width());
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setDefault(true);

  // The three labels stand one below the other, a line of the font apart,
  // and a double line right of the icon.
  const int line = fontMetrics().lineSpacing();
  auto* texts = new QVBoxLayout;
  texts->setSpacing(line);
  texts->addWidget(nameLabel);
  texts->addWidget(versionLabel);
  texts->addWidget(ownerLabel);
  auto* top = new QHBoxLayout;
  top->addWidget(iconLabel, 0, Qt::AlignTop);
  top->addSpacing(2 * line);
  top->addLayout(texts, 1);
  auto* rule = new QVBoxLayout;
  // Without spacing the sunken and the raised line touch and read as one groove; any gap would
  // show two separate rules.
  rule->setSpacing(0);
  rule->addWidget(newRuleLine(QFrame::Sunken, this));
  rule->addWidget(newRuleLine(QFrame::Raised, this));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(noticeLabel);
  bottom->addStretch();
  bottom->addWidget(okButton, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(rule);
  layout->addLayout(bottom);
  // The layout holds the dialog at its size hint, so the user cannot resize it and a longer
  // translation or larger font still fits.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  // The size has to be final before centring, because a later change would leave the window off
  // centre.
  adjustSize();
  centreOnScreen(this);
}

}  // namespace glossa

#include "forms/about_window.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/version.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_placement.h"

namespace glossa {
namespace {

constexpr int kIconSize = 555;
constexpr int kLabelWidth = 2040;
constexpr int kNoticeWidth = 3390;
constexpr int kButtonWidth = 1050;
constexpr int kButtonHeight = 330;
constexpr int kLabelGap = 412;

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

  const QSize iconSize = twipsSize(this, kIconSize, kIconSize);
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = QIcon(QStringLiteral(":/pictures/glossa.png"));
  iconLabel->setFixedSize(iconSize);
  iconLabel->setPixmap(icon.pixmap(iconSize));
  QFont nameFont = nameLabel->font();
  nameFont.setBold(true);
  nameLabel->setFont(nameFont);
  for (QLabel* label : {nameLabel, versionLabel, ownerLabel}) {
    label->setMinimumWidth(twipsSize(this, kLabelWidth, 0).width());
  }
  noticeLabel->setWordWrap(true);
  noticeLabel->setFixedWidth(twipsSize(this, kNoticeWidth, 0).width());
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setMinimumSize(twipsSize(this, kButtonWidth, kButtonHeight));
  okButton->setDefault(true);

  // The three labels stand one below the other with the designed gap of
  // 412 twips between them (a pitch of 652 twips for labels of 240).
  auto* texts = new QVBoxLayout;
  texts->setSpacing(twipsSize(this, 0, kLabelGap).height());
  texts->addWidget(nameLabel);
  texts->addWidget(versionLabel);
  texts->addWidget(ownerLabel);
  auto* top = new QHBoxLayout;
  top->addWidget(iconLabel, 0, Qt::AlignTop);
  top->addSpacing(twipsSize(this, 885, 0).width());
  top->addLayout(texts, 1);
  auto* rule = new QVBoxLayout;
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
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  adjustSize();
  centreOnScreen(this);
}

}  // namespace glossa

#include "forms/about_window.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "base/version.h"
#include "platform/qt/twips.h"

namespace glossa {
namespace {

constexpr int kIconSize = 555;
constexpr int kLabelWidth = 2040;
constexpr int kNoticeWidth = 3390;
constexpr int kButtonWidth = 1050;
constexpr int kButtonHeight = 330;
constexpr int kLabelGap = 412;

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// One line of the etched rule.
QFrame* NewRuleLine(const char* name, QFrame::Shadow shadow, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(shadow);
  return line;
}

}  // namespace

FrmAbout::FrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      pic1_(NewLabel("Pic1", QString(), this)),
      label1_(NewLabel("Label1", QStringLiteral("Glossa 汉字注音排版系统"), this)),
      label2_(
          NewLabel("Label2", QStringLiteral("版本V%1 ").arg(QLatin1String(kShortVersion)), this)),
      label3_(NewLabel("Label3", QStringLiteral("版权所有 © Glossa 开发组"), this)),
      label5_(NewLabel("Label5",
                       QStringLiteral("本程序受著作权法保护。请只在法律允许的范围内使用本程序"
                                      "及其生成的文档，并尊重所处理文本的著作权。"),
                       this)),
      cmd_yes_(new QPushButton(QStringLiteral("确 定(&Y)"), this)) {
  setObjectName(QStringLiteral("FrmAbout"));
  setWindowTitle(QStringLiteral("关于..."));
  setModal(true);

  const QSize icon_size = TwipsSize(this, kIconSize, kIconSize);
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = QIcon(QStringLiteral(":/pictures/glossa.png"));
  pic1_->setFixedSize(icon_size);
  pic1_->setPixmap(icon.pixmap(icon_size));
  QFont name_font = label1_->font();
  name_font.setBold(true);
  label1_->setFont(name_font);
  for (QLabel* label : {label1_, label2_, label3_}) {
    label->setMinimumWidth(TwipsSize(this, kLabelWidth, 0).width());
  }
  label5_->setWordWrap(true);
  label5_->setFixedWidth(TwipsSize(this, kNoticeWidth, 0).width());
  cmd_yes_->setObjectName(QStringLiteral("CmdYes"));
  cmd_yes_->setMinimumSize(TwipsSize(this, kButtonWidth, kButtonHeight));
  cmd_yes_->setDefault(true);

  // The three labels stand one below the other with the designed gap of
  // 412 twips between them (a pitch of 652 twips for labels of 240).
  auto* texts = new QVBoxLayout;
  texts->setSpacing(TwipsSize(this, 0, kLabelGap).height());
  texts->addWidget(label1_);
  texts->addWidget(label2_);
  texts->addWidget(label3_);
  auto* top = new QHBoxLayout;
  top->addWidget(pic1_, 0, Qt::AlignTop);
  top->addSpacing(TwipsSize(this, 885, 0).width());
  top->addLayout(texts, 1);
  auto* rule = new QVBoxLayout;
  rule->setSpacing(0);
  rule->addWidget(NewRuleLine("Line1", QFrame::Sunken, this));
  rule->addWidget(NewRuleLine("Line2", QFrame::Raised, this));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(label5_);
  bottom->addStretch();
  bottom->addWidget(cmd_yes_, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(rule);
  layout->addLayout(bottom);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmd_yes_, &QPushButton::clicked, this, &FrmAbout::CmdYesClick);
}

void FrmAbout::CmdYesClick() { accept(); }

void ShowAboutWindow(QWidget* parent) {
  FrmAbout about(parent);
  about.adjustSize();
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    about.move(screen->availableGeometry().center() - about.rect().center());
  }
  about.exec();
}

}  // namespace glossa

#include "forms/splash_window.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "app/app_dir.h"
#include "app/settings_file.h"
#include "forms/main_window.h"
#include "platform/qt/message_box.h"
#include "platform/qt/twips.h"

namespace glossa {
namespace {

// The picture box Picture1 in twips: 4560 by 3435, 30 from the top and left,
// in a window 50 larger each way.
constexpr int kPictureWidth = 4560;
constexpr int kPictureHeight = 3435;
constexpr int kPictureMargin = 30;
constexpr int kWindowExtra = 50;

}  // namespace

Frmface::Frmface(ModParameter& state, QString program_folder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      state_(state),
      program_folder_(std::move(program_folder)),
      picture1_(new QLabel(this)) {
  setObjectName(QStringLiteral("Frmface"));
  setAttribute(Qt::WA_DeleteOnClose);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->setScaledContents(true);
  picture1_->setPixmap(QPixmap(QStringLiteral(":/pictures/splash.jpg")));
  timer1_.setInterval(kTickMs);
  connect(&timer1_, &QTimer::timeout, this, &Frmface::Timer1Timer);
}

void Frmface::Load() {
  setFixedSize(TwipsSize(this, kPictureWidth + kWindowExtra, kPictureHeight + kWindowExtra));
  picture1_->setGeometry(
      TwipsRect(this, kPictureMargin, kPictureMargin, kPictureWidth, kPictureHeight));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  state_.AppDir = AppDirFromProgramFolder(program_folder_);
  const StartupSettings settings = ReadStartupSettings(state_.AppDir, program_folder_);
  if (!settings.found) {
    ShowMessage(this, QStringLiteral("系统已损坏，请和软件供应赏联系！"), MessageIcon::kWarning);
  } else {
    state_.SaveDir = settings.save_dir;
    startup_script_path_ = settings.script_path;
  }
  splash_ticks_ = 0;
  timer1_.start();
}

void Frmface::Timer1Timer() {
  ++splash_ticks_;
  if (splash_ticks_ != kTicksToMainWindow) return;
  timer1_.stop();
  auto* window = new Frmain(state_, program_folder_, startup_script_path_);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->Load();
  window->show();
  emit MainWindowOpened(window);
  close();
}

}  // namespace glossa

/*
 * Builds the temporary application folder the window tests run in and plays the user's part at
 * dialogs and modal windows. The folder's script and settings pass through the GBK encoder before
 * they are written as raw bytes. Dialog answers come from queues, with each request recorded
 * first. The modal helpers set a timer before the blocking command starts, because the modal
 * window's own event loop is what fires it while that command waits.
 */
#include "tests/support/qt/window_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <memory>

#include "base/gbk_codec.h"
#include "platform/qt/fs_path.h"
#include "tests/support/test_template.h"

namespace glossa::testing {

// Uses EXPECT because gtest's ASSERT macros need a function returning void. Text that cannot be
// encoded fails the test, and the caller goes on with an empty string.
std::string gbk(const std::u16string& text) {
  auto bytes = gbk::Encode(text);
  EXPECT_TRUE(bytes.ok()) << bytes.status().message();
  return bytes.ok() ? bytes.value() : std::string();
}

// A failed ASSERT leaves only this function, so the caller still continues. A short write counts
// as a failure too.
void writeBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
}

// An unreadable file and an empty one look the same to the caller.
std::string readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

AppFolder::AppFolder(Settings settings) {
  // The folders come first, since QFile does not create the missing parents of a file it opens.
  QDir dir(dir_.path());
  dir.mkpath(QStringLiteral("data"));
  dir.mkpath(QStringLiteral("save"));
  dir.mkpath(QStringLiteral("home"));
  writeBytes(file(QStringLiteral("data/RUBETA.DAT")),
             gbk(u"示例脚本\r\n[Found]\r\n汉\r\n-\r\n[F]汉[C]han4[HK]\r\n"
                 u"[Found]\r\n字\r\n-\r\n[F]字[C]zi4[HK]\r\n"
                 u"[Found]\r\nx\r\n-\r\n[F]x[C]ex[HK]\r\n"));
  writeBytes(file(QStringLiteral("data/RUBETA.PRO")),
             AsPageMakerFile(MakeTemplateBytes(kTemplateSize, kCells, kCells)));
  if (settings == Settings::kSaveFolder) {
    // The folder's path goes through GBK too: a temporary path with no GBK form fails the test
    // here and leaves an empty settings file.
    writeBytes(file(QStringLiteral("data/sysset.dat")),
               gbk(u"[Glossa]\r\nsavepath=" + saveDir().toStdU16String() + u"\r\n"));
  }
}

QString AppFolder::path() const { return QDir::toNativeSeparators(dir_.path()); }

DataLocations AppFolder::locations() const {
  return FindDataLocations(toFsPath(path()), "",
                           UserFolders{toFsPath(file(QStringLiteral("home"))), "", ""});
}

QString AppFolder::saveDir() const { return file(QStringLiteral("save")); }

QString AppFolder::file(const QString& relative) const {
  return QDir::toNativeSeparators(dir_.path() + u'/' + relative);
}

QString ScriptedDialogs::answerFile(const FileDialogRequest& request) {
  // Recorded before the queue is looked at, so a cancelled dialog is counted as well.
  fileRequests.push_back(request);
  if (files.empty()) return {};
  QString answer = files.front();
  files.pop_front();
  return answer;
}

std::optional<QFont> ScriptedDialogs::answerFont(const QFont& preset, QWidget*) {
  fontPresets.push_back(preset);
  if (fonts.empty()) return std::nullopt;
  QFont answer = fonts.front();
  fonts.pop_front();
  return answer;
}

void whenModal(std::function<void(QWidget*)> act) {
  constexpr int kIntervalMs = 5;
  constexpr int kTries = 1000;
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  timer->setInterval(kIntervalMs);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    QWidget* modal = QApplication::activeModalWidget();
    // Tries are counted only while no modal window is up. At 5 ms each, the 1000th miss falls
    // through to the failure below, after about five seconds.
    if (modal == nullptr && ++*tries < kTries) return;
    // Stopped before `act` runs: if `act` spins an event loop, another timeout would call it a
    // second time. deleteLater keeps the timer, and this lambda with its captures, alive until the
    // slot has returned.
    timer->stop();
    timer->deleteLater();
    if (modal == nullptr) {
      ADD_FAILURE() << "no modal window was shown";
      return;
    }
    act(modal);
  });
  timer->start();
}

QString modalWindowOf(const std::function<void()>& command) {
  // Runs in the first turn of the modal window's own event loop, or after
  // `command` has returned when it opened none.
  auto shown = std::make_shared<QString>();
  QTimer::singleShot(0, [shown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      *shown = QString::fromLatin1(modal->metaObject()->className());
      // Closing ends the modal event loop, which lets `command` return. The class name is copied
      // first, as a window may be deleted on closing.
      modal->close();
    }
  });
  command();
  return *shown;
}

}  // namespace glossa::testing

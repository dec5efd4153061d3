#include "platform/qt/web_opener.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace glossa {
namespace {

constexpr qint64 kGivesUpWithinMs = 10000;

bool isWebAddress(const QUrl& url) {
  return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http");
}

// `failed` from the event loop, once the caller's command has ended.
void failLater(QObject* context, std::function<void()> failed) {
  QTimer::singleShot(0, context, std::move(failed));
}

}  // namespace

void openWithProgram(const QString& opener, const QString& address, QObject* context,
                     std::function<void()> failed) {
  // No parent: the opener may run as long as the browser it started (xdg-open
  // waits for some), and must not be ended with the window that asked.
  auto* process = new QProcess;
  process->setProgram(opener);
  process->setArguments({address});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::errorOccurred, context,
                   [process, failed](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;
                     process->deleteLater();
                     failed();
                   });
  // An opener without a browser gives up at once; one that ends badly after
  // a while had started a browser (xdg-open waits for some and hands on how
  // they ended), which is no failure to open the address.
  auto started = std::make_shared<QElapsedTimer>();
  QObject::connect(process, &QProcess::finished, process,
                   [process, failed, started, context = QPointer<QObject>(context)](
                       int exitCode, QProcess::ExitStatus status) {
                     process->deleteLater();
                     const bool badly = status != QProcess::NormalExit || exitCode != 0;
                     if (context && badly && started->elapsed() < kGivesUpWithinMs) failed();
                   });
  started->start();
  process->start();
}

void openWebAddress(const QString& address, QObject* context, std::function<void()> failed) {
  const QUrl url(address, QUrl::StrictMode);
  if (!isWebAddress(url)) return failLater(context, std::move(failed));
  const QString platform = QGuiApplication::platformName();
  if (platform == u"xcb" || platform.startsWith(u"wayland")) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
      return openWithProgram(opener, url.toString(), context, std::move(failed));
  }
  if (!QDesktopServices::openUrl(url)) failLater(context, std::move(failed));
}

}  // namespace glossa

/*
 * Starts outside programs, waits for them to end and hands back their exit code and output; the
 * PDF and browser helpers only build argument lists and go through the same runner.
 */
#include "tests/render/real_readers.h"

#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>

namespace glossa::render_test {

ProgramRun RunProgram(const QString& program, const QStringList& arguments) {
  ProgramRun run;
  QProcess process;
  process.start(program, arguments);
  // A program that cannot be started leaves the defaults, so exit_code is -1 and a check against 0
  // fails.
  if (!process.waitForStarted(10000)) return run;
  run.started = true;
  // A program that reads standard input gets end of file here instead of waiting for the time
  // limit.
  process.closeWriteChannel();
  if (!process.waitForFinished(120000)) {
    process.kill();
    // Reaps the killed process before QProcess is destroyed; the caller sees started true,
    // exit_code -1 and no output.
    process.waitForFinished();
    return run;
  }
  // exitCode() means nothing after a crash, so a crash counts as -1.
  run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

QImage RenderPdfPage(const QString& pdf, int page, int dpi) {
  QTemporaryDir dir;
  const QString stem = dir.filePath(QStringLiteral("page"));
  const ProgramRun run =
      RunProgram(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                  QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                  QString::number(page), QStringLiteral("-singlefile"), pdf, stem});
  if (run.exit_code != 0) return {};
  // With -singlefile the output name is the stem plus .pgm, without a page number. The pixels are
  // in memory before dir deletes the file.
  return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

ProgramRun RunChromium(const QStringList& arguments) {
  // Must outlive the run; RunProgram blocks, so the directory goes only after chromium has ended.
  QTemporaryDir profile;
  QStringList all = {QStringLiteral("--headless"),
                     QStringLiteral("--disable-gpu"),
                     QStringLiteral("--disable-quic"),
                     QStringLiteral("--no-first-run"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-sync"),
                     QStringLiteral("--user-data-dir=") + profile.path()};
  if (geteuid() == 0) all << QStringLiteral("--no-sandbox");
  return RunProgram(QStringLiteral("chromium"), all + arguments);
}

}  // namespace glossa::render_test

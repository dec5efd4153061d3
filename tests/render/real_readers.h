// The outside programs the renderer's output is tested in: poppler's
// pdftotext, pdffonts and pdftoppm, and Debian's chromium, headless.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <string>

namespace glossa::render_test {

struct ProgramRun {
  bool started = false;
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;
};

// Runs `program` (found on PATH) with `arguments`, for at most two minutes.
ProgramRun RunProgram(const QString& program, const QStringList& arguments);

// Page `page` (1-based) of the PDF `pdf` as pdftoppm renders it in grey at
// `dpi`; a null image when it cannot.
QImage RenderPdfPage(const QString& pdf, int page, int dpi);

// Headless chromium with a fresh profile that makes no connection of its own;
// --no-sandbox only when run as root, where chromium will not start without.
ProgramRun RunChromium(const QStringList& arguments);

}  // namespace glossa::render_test

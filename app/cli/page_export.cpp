#include "app/cli/page_export.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>

#include "base/file_io.h"
#include "render/cell_pages.h"
#include "render/html_pages.h"
#include "render/page_painter.h"

namespace glossa::cli {
namespace {

// Qt's own diagnostics (the offscreen platform's notes on a missing runtime
// folder and the like) are not the command line's messages: only Qt's
// critical and fatal messages reach stderr.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    fprintf(stderr, "glossa-annotate: %s\n", message.toLocal8Bit().constData());
  }
}

// The process's QGuiApplication, made on the offscreen platform when there
// is none; null when another kind of application already runs. The one made
// here lives to the end of the process.
bool HaveGuiApplication() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  if (QCoreApplication::instance()) return false;
  static int argc = 3;
  static char program[] = "glossa-annotate", platform_option[] = "-platform",
              platform[] = "offscreen";
  static char* argv[] = {program, platform_option, platform, nullptr};
  qInstallMessageHandler(QuietQtMessages);
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  return application != nullptr;
}

}  // namespace

Result<RenderedExports> RenderExports(const std::vector<std::string_view>& documents,
                                      const std::vector<std::string>& names,
                                      const ExportTargets& targets, std::string_view title) {
  std::vector<render::CellPages> pages;
  RenderedExports out;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    Result<render::CellPages> read = render::ReadCellPages(documents[i]);
    if (!read.ok()) {
      return Status::InvalidData("cannot render " + names.at(i) + ": " + read.status().message());
    }
    out.pages += read->page_count;
    pages.push_back(std::move(read).value());
  }
  if (!targets.html.empty()) out.html = render::PagesAsHtml(pages, title);
  if (!targets.pdf.empty()) {
    if (!HaveGuiApplication()) return Status::InvalidData("cannot paint a PDF in this process");
    Result<std::string> pdf = render::PagesAsPdf(pages, title);
    if (!pdf.ok()) return Status::InvalidData("cannot write the PDF: " + pdf.status().message());
    out.pdf = std::move(pdf).value();
  }
  return out;
}

Status WriteExports(const RenderedExports& exports, const ExportTargets& targets) {
  if (!targets.pdf.empty()) {
    if (Status written = WriteFileAtomically(targets.pdf, exports.pdf); !written.ok()) {
      return written;
    }
  }
  if (!targets.html.empty()) return WriteFileAtomically(targets.html, exports.html);
  return Status::Ok();
}

}  // namespace glossa::cli

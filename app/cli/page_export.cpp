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

char kProgram[] = "glossa-annotate";
char kPlatformOption[] = "-platform";
char kOffscreen[] = "offscreen";

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.toLocal8Bit().constData());
  }
}

}  // namespace

OffscreenGui::OffscreenGui() : argv_{kProgram, kPlatformOption, kOffscreen, nullptr} {
  if (QCoreApplication::instance()) return;
  qInstallMessageHandler(QuietQtMessages);
  application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() {
  if (!application_) return;
  application_.reset();
  qInstallMessageHandler(nullptr);
}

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
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      return Status::InvalidData("cannot paint a PDF without a QGuiApplication");
    }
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

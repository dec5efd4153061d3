// The entry point of the PDF export module (pdf_module.h): Qt Gui on the
// offscreen platform, and the painter of page_painter.h.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>

#include "render/page_painter.h"
#include "render/pdf_module.h"

namespace glossa::render {
namespace {

char kProgram[] = "glossa-annotate";
char kPlatformOption[] = "-platform";
char kOffscreen[] = "offscreen";

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.toLocal8Bit().constData());
  }
}

// The application and the arguments it keeps a reference to.
struct OffscreenGui {
  int argc = 3;
  char* argv[4] = {kProgram, kPlatformOption, kOffscreen, nullptr};
  QGuiApplication application{argc, argv};
};

void* OpenGui() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  qInstallMessageHandler(QuietQtMessages);
  return new OffscreenGui;
}

void CloseGui(void* gui) {
  delete static_cast<OffscreenGui*>(gui);
  qInstallMessageHandler(nullptr);
}

Result<std::string> PaintPdf(const std::vector<CellPages>& documents, std::string_view title) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    return Status::InvalidData("cannot paint a PDF without a QGuiApplication");
  }
  return PagesAsPdf(documents, title);
}

const PdfModuleTable kTable{kPdfModuleVersion, OpenGui, CloseGui, PaintPdf};

}  // namespace
}  // namespace glossa::render

extern "C" __attribute__((visibility("default"))) const int GlossaPdfModuleVersion =
    glossa::render::kPdfModuleVersion;

extern "C" __attribute__((visibility("default"))) const glossa::render::PdfModuleTable*
GlossaPdfModuleTable() {
  return &glossa::render::kTable;
}

#include "platform/qt/common_dialog.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QStringList>

namespace glossa {
namespace {

class QtDialogs final : public DialogAnswerer {
 public:
  QString AnswerFile(const FileDialogRequest& request) override {
    QFileDialog dialog(request.parent);
    dialog.setAcceptMode(request.kind == FileDialogRequest::Kind::kSave ? QFileDialog::AcceptSave
                                                                        : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogRequest::Kind::kSave ? QFileDialog::AnyFile
                                                                      : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(request.qt_filter);
    if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen.first());
  }

  std::optional<QFont> AnswerFont(const QFont& preset, QWidget* parent) override {
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, preset, parent);
    if (!ok) return std::nullopt;
    return chosen;
  }
};

QtDialogs& RealDialogs() {
  static QtDialogs dialogs;
  return dialogs;
}

DialogAnswerer* g_answerer = nullptr;

DialogAnswerer& Answerer() { return g_answerer ? *g_answerer : RealDialogs(); }

}  // namespace

DialogAnswerer* SetDialogAnswerer(DialogAnswerer* answerer) {
  DialogAnswerer* previous = g_answerer;
  g_answerer = answerer;
  return previous;
}

QString QtNameFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList pairs;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString description = parts[i];
    const QString pattern = i + 1 < parts.size() ? parts[i + 1] : QString();
    if (pattern.isEmpty()) {
      pairs << description;
      continue;
    }
    // Qt reads the patterns from the last parentheses of the description.
    QString qt_patterns = pattern;
    qt_patterns.replace(u';', u' ');
    if (description.endsWith(u'(' + pattern + u')')) {
      pairs << description;
    } else {
      pairs << description + QStringLiteral(" (") + qt_patterns + u')';
    }
  }
  return pairs.join(u";;");
}

void CommonDialog::ShowOpen() { ShowFile(FileDialogRequest::Kind::kOpen); }

void CommonDialog::ShowSave() { ShowFile(FileDialogRequest::Kind::kSave); }

void CommonDialog::ShowFile(FileDialogRequest::Kind kind) {
  FileDialogRequest request;
  request.kind = kind;
  request.qt_filter = QtNameFilter(Filter);
  request.file_name = FileName;
  request.parent = parent_;
  FileName = Answerer().AnswerFile(request);
}

void CommonDialog::ShowFont() {
  QFont preset(FontName);
  if (FontSize > 0) preset.setPointSizeF(FontSize);
  preset.setBold(FontBold);
  preset.setItalic(FontItalic);
  std::optional<QFont> chosen = Answerer().AnswerFont(preset, parent_);
  if (!chosen) return;
  FontName = chosen->family();
  FontSize = static_cast<float>(chosen->pointSizeF());
  FontBold = chosen->bold();
  FontItalic = chosen->italic();
}

}  // namespace glossa

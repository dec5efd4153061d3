/*
 * Runs the open, save and font dialogs from the values held in a CommonDialog and writes the
 * answer back into it. The show methods pack those fields into a request or a preset font and pass
 * it to the current answerer, which is the Qt one unless another has been installed. The installed
 * answerer is a plain global pointer without locking, so whoever installs one must keep it alive
 * until it is replaced.
 */
#include "platform/qt/common_dialog.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QStringList>

namespace glossa {
namespace {

class QtDialogs final : public DialogAnswerer {
 public:
  QString answerFile(const FileDialogRequest& request) override {
    QFileDialog dialog(request.parent);
    dialog.setAcceptMode(request.kind == FileDialogRequest::Kind::kSave ? QFileDialog::AcceptSave
                                                                        : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogRequest::Kind::kSave ? QFileDialog::AnyFile
                                                                      : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
    dialog.setNameFilter(request.qtFilter);
    // The folder is set before the file name, because a name that carries its own folder must have
    // the last word.
    if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen.first());
  }

  std::optional<QFont> answerFont(const QFont& preset, QWidget* parent) override {
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, preset, parent);
    if (!ok) return std::nullopt;
    return chosen;
  }
};

QtDialogs& realDialogs() {
  static QtDialogs dialogs;
  return dialogs;
}

DialogAnswerer* installedAnswerer = nullptr;

// Looked up again for each dialog, so a newly installed answerer takes effect at the next one.
DialogAnswerer& answerer() { return installedAnswerer ? *installedAnswerer : realDialogs(); }

}  // namespace

DialogAnswerer* setDialogAnswerer(DialogAnswerer* answerer) {
  DialogAnswerer* previous = installedAnswerer;
  installedAnswerer = answerer;
  return previous;
}

QString qtNameFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList pairs;
  // Steps over description and pattern together. A last description without a pattern is kept as
  // it is: "A|*.a|B" gives "A (*.a);;B".
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString description = parts[i];
    const QString pattern = i + 1 < parts.size() ? parts[i + 1] : QString();
    if (pattern.isEmpty()) {
      pairs << description;
      continue;
    }
    // Qt reads the patterns from the last parentheses of the description.
    QString qtPatterns = pattern;
    qtPatterns.replace(u';', u' ');
    // A description that already ends in its pattern is not given a second one: "Text(*.txt)"
    // stays, while "Text" with "*.a;*.b" becomes "Text (*.a *.b)".
    if (description.endsWith(u'(' + pattern + u')') ||
        description.endsWith(u'(' + qtPatterns + u')')) {
      pairs << description;
    } else {
      pairs << description + QStringLiteral(" (") + qtPatterns + u')';
    }
  }
  return pairs.join(u";;");
}

void CommonDialog::showOpen() { showFile(FileDialogRequest::Kind::kOpen); }

void CommonDialog::showSave() { showFile(FileDialogRequest::Kind::kSave); }

void CommonDialog::showFile(FileDialogRequest::Kind kind) {
  FileDialogRequest request;
  request.kind = kind;
  request.qtFilter = qtNameFilter(filter);
  request.fileName = fileName;
  request.directory = initDir;
  request.title = dialogTitle;
  request.parent = parent_;
  // Cancel comes back as an empty string, so it also clears the name suggested before.
  fileName = answerer().answerFile(request);
}

void CommonDialog::showFont() {
  QFont preset(fontName);
  // An unset size of 0 leaves Qt's default, since setPointSizeF needs a positive value.
  if (fontSize > 0) preset.setPointSizeF(fontSize);
  preset.setBold(fontBold);
  preset.setItalic(fontItalic);
  std::optional<QFont> chosen = answerer().answerFont(preset, parent_);
  if (!chosen) return;
  fontName = chosen->family();
  fontSize = static_cast<float>(chosen->pointSizeF());
  fontBold = chosen->bold();
  fontItalic = chosen->italic();
}

}  // namespace glossa

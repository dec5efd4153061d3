// The common dialog: the open, save and font dialogs with the values the
// windows set before and read after each use.
//
//   Filter      "description|pattern", pairs joined by "|" as well, e.g.
//               "文本文件(*.txt)|*.txt".
//   ShowOpen / ShowSave
//               FileName is the full path chosen, or empty after Cancel. No
//               default extension is added and the save dialog asks nothing
//               before an existing file is replaced.
//   ShowFont    Flags, FontName and FontSize preset the dialog; after OK the
//               Font values are the choice, after Cancel they keep what they
//               held before.
//
// Every dialog is answered by the process's DialogAnswerer: the real Qt
// dialogs unless a test has installed one of its own.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

namespace glossa {

struct FileDialogRequest {
  enum class Kind { kOpen, kSave };
  Kind kind = Kind::kOpen;
  QString qt_filter;  // the Filter in Qt's form: "description (pattern)" pairs joined by ";;"
  QString file_name;  // the preset name (FileName before the dialog)
  QWidget* parent = nullptr;
};

class DialogAnswerer {
 public:
  virtual ~DialogAnswerer() = default;
  // The chosen full path, or empty for Cancel.
  virtual QString AnswerFile(const FileDialogRequest& request) = 0;
  // The chosen font, or nothing for Cancel.
  virtual std::optional<QFont> AnswerFont(const QFont& preset, QWidget* parent) = 0;
};

// Installs `answerer` for every dialog of the process (nullptr: the real
// dialogs again) and returns the one it replaces. The caller keeps ownership.
DialogAnswerer* SetDialogAnswerer(DialogAnswerer* answerer);

// The Filter "description|pattern|description|pattern..." in Qt's form.
QString QtNameFilter(const QString& filter);

class CommonDialog {
 public:
  explicit CommonDialog(QWidget* parent = nullptr) : parent_(parent) {}

  QString Filter;
  QString FileName;
  int Flags = 0;  // 1: list the screen fonts (every font Qt knows is a screen font)
  QString FontName;
  float FontSize = 0.0f;
  bool FontBold = false;
  bool FontItalic = false;

  void ShowOpen();
  void ShowSave();
  void ShowFont();

 private:
  void ShowFile(FileDialogRequest::Kind kind);
  QWidget* parent_;
};

}  // namespace glossa

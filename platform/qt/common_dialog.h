// The common dialog: the open, save and font dialogs with the values the
// windows set before and read after each use.
//
//   filter      "description|pattern", pairs joined by "|" as well, e.g.
//               "文本文件(*.txt)|*.txt".
//   initDir     the folder the file dialog opens on (empty: the dialog's
//               own choice); a fileName with a folder opens on that folder.
//   fileName    before a file dialog: the name it suggests; afterwards the
//               full path chosen, or empty after Cancel. No default
//               extension is added and the save dialog asks nothing before
//               an existing file is replaced: the callers do both, so that
//               what they ask is theirs to test.
//   showFont    fontName, fontSize, fontBold and fontItalic preset the
//               dialog; after OK they are the choice, after Cancel they keep
//               what they held before.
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
  QString qtFilter;   // the filter in Qt's form: "description (pattern)" pairs joined by ";;"
  QString fileName;   // the preset name (the common dialog's fileName before the dialog)
  QString directory;  // the folder it opens on (the common dialog's initDir); may be empty
  QString title;      // the dialog's title; empty: the platform's ("打开", "另存为")
  QWidget* parent = nullptr;
};

class DialogAnswerer {
 public:
  virtual ~DialogAnswerer() = default;
  // The chosen full path, or empty for Cancel.
  virtual QString answerFile(const FileDialogRequest& request) = 0;
  // The chosen font, or nothing for Cancel.
  virtual std::optional<QFont> answerFont(const QFont& preset, QWidget* parent) = 0;
};

// Installs `answerer` for every dialog of the process (nullptr: the real
// dialogs again) and returns the one it replaces. The caller keeps ownership.
DialogAnswerer* setDialogAnswerer(DialogAnswerer* answerer);

// The filter "description|pattern|description|pattern..." in Qt's form.
QString qtNameFilter(const QString& filter);

class CommonDialog {
 public:
  explicit CommonDialog(QWidget* parent = nullptr) : parent_(parent) {}

  QString filter;
  QString initDir;
  QString fileName;
  QString dialogTitle;  // empty: the platform's title for opening or saving
  QString fontName;
  float fontSize = 0.0f;
  bool fontBold = false;
  bool fontItalic = false;

  void showOpen();
  void showSave();
  void showFont();

 private:
  void showFile(FileDialogRequest::Kind kind);
  QWidget* parent_;
};

}  // namespace glossa

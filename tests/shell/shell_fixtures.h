// What the window tests share: an application folder in a temporary folder
// with a tiny script and a small generated template, and answerers that stand
// in for the user at message boxes and dialogs.
#pragma once

#include <gtest/gtest.h>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "forms/main_window.h"
#include "platform/qt/common_dialog.h"
#include "platform/qt/message_box.h"

namespace glossa::testing {

// Byte offsets of the generated template's placeholders.
inline constexpr std::size_t kTemplateSize = 190000;
inline constexpr std::size_t kFirstCharacterCell = 30000;  // three "囗", 2 bytes apart
inline constexpr std::size_t kFirstPinyinCell = 40000;     // three pinyin cells, 8 bytes apart
inline constexpr int kCells = 3;

// The template's bytes: filler with kCells character and pinyin placeholders.
std::string TemplateBytes();

// A temporary application folder: data/RUBETA.DAT (汉 -> han4, 字 -> zi4, and
// x -> a triple of a one-byte character, which the fill skips),
// data/RUBETA.PRO, and data/sysset.dat naming `save` as the save folder
// unless `with_settings` is false. The folder `save` exists inside it.
class AppFolder {
 public:
  explicit AppFolder(bool with_settings = true);
  QString path() const;      // the folder, without a trailing separator
  QString save_dir() const;  // the save folder the settings file names
  QString File(const QString& relative) const;

 private:
  QTemporaryDir dir_;
};

// Writes `bytes` to `path`; fails the test when it cannot.
void WriteBytes(const QString& path, const std::string& bytes);
std::string ReadBytes(const QString& path);
std::string Gbk(const std::u16string& text);

// Records every message box; `on_show` runs while the box is "open".
class RecordingMessages final : public MessageAnswerer {
 public:
  RecordingMessages() { previous_ = SetMessageAnswerer(this); }
  ~RecordingMessages() override { SetMessageAnswerer(previous_); }
  void Show(const MessageRequest& request) override {
    shown.push_back(request);
    if (on_show) on_show(request);
  }
  std::vector<MessageRequest> shown;
  std::function<void(const MessageRequest&)> on_show;

 private:
  MessageAnswerer* previous_;
};

// Answers the file and font dialogs from queues; an empty queue cancels.
class ScriptedDialogs final : public DialogAnswerer {
 public:
  ScriptedDialogs() { previous_ = SetDialogAnswerer(this); }
  ~ScriptedDialogs() override { SetDialogAnswerer(previous_); }
  QString AnswerFile(const FileDialogRequest& request) override {
    file_requests.push_back(request);
    if (files.empty()) return {};
    QString answer = files.front();
    files.pop_front();
    return answer;
  }
  std::optional<QFont> AnswerFont(const QFont& preset, QWidget*) override {
    font_presets.push_back(preset);
    if (fonts.empty()) return std::nullopt;
    QFont answer = fonts.front();
    fonts.pop_front();
    return answer;
  }
  std::deque<QString> files;
  std::deque<QFont> fonts;
  std::vector<FileDialogRequest> file_requests;
  std::vector<QFont> font_presets;

 private:
  DialogAnswerer* previous_;
};

// A shown main window of an AppFolder, with SaveDir the folder's save folder,
// and the user answering messages and dialogs.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    state.AppDir = folder.path();
    state.SaveDir = folder.save_dir();
    window = std::make_unique<Frmain>(state, folder.path());
    window->Load();
    window->show();
  }

  AppFolder folder;
  ModParameter state;
  RecordingMessages messages;
  ScriptedDialogs dialogs;
  std::unique_ptr<Frmain> window;
};

}  // namespace glossa::testing

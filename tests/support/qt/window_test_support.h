// What the window tests share: an application folder with a tiny script and a
// small template, answerers that stand in for the user at message boxes and
// dialogs, a hand for modal windows, and a window's controls found by their
// object names.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/data_location.h"
#include "platform/qt/common_dialog.h"
#include "platform/qt/message_box.h"

namespace glossa::testing {

// The template of an AppFolder: MakeTemplateBytes(kTemplateSize, kCells,
// kCells) as a PageMaker file (AsPageMakerFile), kCells cells of each kind
// where tests/support/test_template.h puts them.
inline constexpr std::size_t kTemplateSize = 190000;
inline constexpr std::size_t kCells = 3;

// A temporary application folder: data/RUBETA.DAT (汉 -> han4, 字 -> zi4, and
// x -> a triple of a one-byte character, which the fill skips),
// data/RUBETA.PRO (the template above) and the folder save/; with
// Settings::kSaveFolder also data/sysset.dat, naming save/ as the save folder.
// Its user's home is home/, with no files in it.
class AppFolder {
 public:
  enum class Settings { kSaveFolder, kNone };

  explicit AppFolder(Settings settings = Settings::kSaveFolder);

  QString path() const;     // the folder, without a trailing separator
  QString saveDir() const;  // the save folder the settings file names
  QString file(const QString& relative) const;
  // The data locations of a program in this folder whose user's home is
  // home/ (base/data_location.h).
  DataLocations locations() const;

 private:
  QTemporaryDir dir_;
};

// Writes `bytes` to `path`; fails the test when it cannot.
void writeBytes(const QString& path, const std::string& bytes);
// The bytes of `path`, or empty when it cannot be read.
std::string readBytes(const QString& path);
// `text` in GBK; fails the test when it has no GBK form.
std::string gbk(const std::u16string& text);

// Records every message box while it exists; `onShow` runs while the box is
// "open". Questions are recorded apart and answered from `answers` (true:
// go ahead), going ahead when it is empty.
class RecordingMessages final : public MessageAnswerer {
 public:
  RecordingMessages() : previous_(setMessageAnswerer(this)) {}
  ~RecordingMessages() override { setMessageAnswerer(previous_); }

  void answer(const MessageRequest& request) override {
    shown.push_back(request);
    if (onShow) onShow(request);
  }
  bool ask(const QuestionRequest& request) override {
    asked.push_back(request);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<MessageRequest> shown;
  std::function<void(const MessageRequest&)> onShow;
  std::vector<QuestionRequest> asked;
  std::deque<bool> answers;

 private:
  MessageAnswerer* previous_;
};

// Answers the file and font dialogs from queues while it exists; an empty
// queue cancels. Every request is recorded.
class ScriptedDialogs final : public DialogAnswerer {
 public:
  ScriptedDialogs() : previous_(setDialogAnswerer(this)) {}
  ~ScriptedDialogs() override { setDialogAnswerer(previous_); }

  QString answerFile(const FileDialogRequest& request) override;
  std::optional<QFont> answerFont(const QFont& preset, QWidget* parent) override;

  std::deque<QString> files;
  std::deque<QFont> fonts;
  std::vector<FileDialogRequest> fileRequests;
  std::vector<QFont> fontPresets;

 private:
  DialogAnswerer* previous_;
};

// Runs `act` on the modal window as soon as one is shown; a window that does
// not turn up within five seconds fails the test. `act` must close the window
// it gets. Call it before the command that opens the window.
void whenModal(std::function<void(QWidget*)> act);

// Runs `command` and returns the class name of the modal window it opened,
// which is closed again at once; empty when none opened.
QString modalWindowOf(const std::function<void()>& command);

// The child of `parent` of class T whose object name is `name`. Throws when
// there is none, which fails the test that asked.
template <class T>
T* child(const QObject* parent, const char* name) {
  T* found = parent->findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) {
    throw std::runtime_error(std::string("no ") + T::staticMetaObject.className() + " named " +
                             name + " in " + parent->metaObject()->className());
  }
  return found;
}

}  // namespace glossa::testing

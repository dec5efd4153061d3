/*
 * Carries out a correction in one of two ways, in the marked-up text for a single cell or in the
 * word list for every place, and then has the caller's function make the documents again. Each
 * correction that took effect leaves an entry on a stack with the state before it, which undo
 * takes from the top.
 */
#include "forms/reading_corrections.h"

#include <QCoreApplication>
#include <system_error>

#include "base/file_io.h"
#include "engine/reading_doubts.h"
#include "engine/user_words.h"
#include "forms/user_messages.h"

namespace glossa {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("ReadingCorrections", text); }

// The list's bytes now; none when it does not exist.
Result<std::optional<std::string>> ListBytes(const std::filesystem::path& path) {
  // No value means no file, while an empty file gives an empty string. Undo depends on the
  // difference: it removes the list in the first case and writes it back in the second.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::optional<std::string>();
  Result<std::string> bytes = ReadFileBytes(path, kMaxWordListBytes);
  if (!bytes.ok()) return bytes.status();
  return std::optional<std::string>(std::move(bytes).value());
}

}  // namespace

QString ReadingCorrections::apply(const ReadingCorrection& c, const std::u16string& markedUp) {
  if (!c.everywhere) {
    const std::optional<std::u16string> corrected =
        WithReading(markedUp, c.placed, SyllableKeys(c.reading));
    if (!corrected) return tr("这一格已不在文档中，请重新注音。");
    Undo undo{false, markedUp, std::nullopt};  // a copy: the run replaces `markedUp`
    // A failed run has already told the user why, so no error is returned, and no undo entry is
    // left for a change that did not happen.
    if (!rerun_(&*corrected)) return {};
    undo_.push_back(std::move(undo));
    return {};
  }
  if (wordList_.empty()) return tr("找不到用户的数据目录，无法保存词语。");
  Result<std::optional<std::string>> before = ListBytes(wordList_);
  if (!before.ok()) return errorText(before.status());
  const std::string after = ListWithEntry(before->value_or(""), c.word, c.readings);
  // A list that does not parse is not written: it keeps the line the user
  // must mend first.
  if (Result<WordList> parsed = ParseWordList(after, wordList_); !parsed.ok()) {
    return tr("词语表有误，未保存：") + QString::fromStdString(parsed.status().message());
  }
  std::error_code ec;
  // The error code is not looked at, because without the folder the write that follows fails and
  // reports it.
  std::filesystem::create_directories(wordList_.parent_path(), ec);
  if (Status written = WriteFileAtomically(wordList_, after); !written.ok()) {
    return errorText(written);
  }
  // Recorded before the run and whatever its result, unlike a single cell's correction: the list
  // on disk has already changed.
  undo_.push_back({true, {}, std::move(before).value()});
  rerun_(nullptr);
  return {};
}

QString ReadingCorrections::undo() {
  if (undo_.empty()) return {};
  // Moved out before the pop destroys it; the local copy also keeps the marked-up text alive while
  // the run reads it through a pointer.
  Undo last = std::move(undo_.back());
  undo_.pop_back();
  if (!last.list) {
    rerun_(&last.markedUp);
    return {};
  }
  if (last.listBytes) {
    if (Status written = WriteFileAtomically(wordList_, *last.listBytes); !written.ok()) {
      return errorText(written);
    }
  } else {
    std::error_code ec;
    std::filesystem::remove(wordList_, ec);
  }
  rerun_(nullptr);
  return {};
}

}  // namespace glossa

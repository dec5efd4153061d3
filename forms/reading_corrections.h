// The corrections a user makes in the preview, and their undo: a cell's
// reading set in the run's marked-up text and the documents filled again
// from it, or an entry added to the user's word list and the text annotated
// again with it. Each correction can be undone, the last first: the
// documents are filled again from the marked-up text before it, or the list
// is put back as it was (removed when there was none).
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/readings_menu.h"

namespace glossa {

class ReadingCorrections {
 public:
  // Annotates the run's text again and writes its documents, filled from
  // `markedUp` as it is where given; false when it failed (and said why).
  using Rerun = std::function<bool(const std::u16string* markedUp)>;

  ReadingCorrections(std::filesystem::path wordList, Rerun rerun)
      : wordList_(std::move(wordList)), rerun_(std::move(rerun)) {}

  // Applies `correction` to the run whose marked-up text is `markedUp`
  // (which the run it makes may replace).
  // Returns an error to show (in Chinese), or an empty text.
  QString apply(const ReadingCorrection& correction, const std::u16string& markedUp);
  // Undoes the last correction; an error to show, or an empty text. Nothing
  // to undo is no error.
  QString undo();
  bool canUndo() const { return !undo_.empty(); }
  const std::filesystem::path& wordList() const { return wordList_; }

 private:
  struct Undo {
    bool list = false;
    std::u16string markedUp;               // !list: the marked-up text before
    std::optional<std::string> listBytes;  // list: the list before; none when there was none
  };

  std::filesystem::path wordList_;
  Rerun rerun_;
  std::vector<Undo> undo_;
};

}  // namespace glossa

// 我的词语: the user's word list (engine/user_words.h) as a table of words
// and their pinyin, with 添加 (a new row), 删除 (the selected rows) and 查找
// (the rows whose word or pinyin holds the text typed). 保存 checks every row
// as a run would (one syllable a character, Mandarin syllables, characters
// of GBK) and writes the list atomically only when all hold; otherwise it
// says which row is wrong and why, and keeps what was typed. The comment
// lines of the file are kept, before the entries.
//
// Object names: the dialog "wordListDialog", the table "wordTable", the
// buttons "addWordButton", "removeWordButton", "saveWordsButton",
// "cancelButton", the box "findWordEdit".
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <filesystem>
#include <string>

namespace glossa {

class WordListDialog : public QDialog {
  Q_OBJECT

 public:
  // The list in the file `path`; a file that does not exist is an empty list.
  explicit WordListDialog(std::filesystem::path path, QWidget* parent = nullptr);

 private slots:
  void addWord();
  void removeWords();
  void findWords(const QString& text);
  void save();

 private:
  // The list's bytes as the table holds it.
  std::string listBytes() const;

  std::filesystem::path path_;
  std::string comments_;  // the file's comment lines, kept before the entries
  QTableWidget* table_ = nullptr;
  QLineEdit* find_ = nullptr;
};

}  // namespace glossa

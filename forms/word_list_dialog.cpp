/*
 * Reads the word list file into a two-column table, lets it be edited there, and turns the table
 * back into text when it is saved. The constructor builds the widgets and splits the file's lines
 * into rows; listBytes does the reverse, and save checks that text before it writes it. The
 * comment lines travel beside the table in comments_: listBytes puts them first, so save has to
 * subtract them to get from a line of the text to a row of the table. Edits live in the table
 * alone until save writes them.
 */
#include "forms/word_list_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

#include "base/file_io.h"
#include "engine/user_words.h"
#include "forms/user_messages.h"
#include "platform/qt/message_box.h"

namespace glossa {

WordListDialog::WordListDialog(std::filesystem::path path, QWidget* parent)
    : QDialog(parent), path_(std::move(path)) {
  setObjectName(QStringLiteral("wordListDialog"));
  setWindowTitle(tr("我的词语"));
  table_ = new QTableWidget(0, 2, this);
  table_->setObjectName(QStringLiteral("wordTable"));
  table_->setHorizontalHeaderLabels({tr("词语"), tr("拼音")});
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setVisible(false);
  find_ = new QLineEdit(this);
  find_->setObjectName(QStringLiteral("findWordEdit"));
  find_->setPlaceholderText(tr("查找"));
  connect(find_, &QLineEdit::textChanged, this, &WordListDialog::findWords);

  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so without this Enter in the search box would
    // press one of them.
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* add = button("addWordButton", tr("添加"));
  QPushButton* remove = button("removeWordButton", tr("删除"));
  QPushButton* saveButton = button("saveWordsButton", tr("保存"));
  QPushButton* cancel = button("cancelButton", tr("取消"));
  connect(add, &QPushButton::clicked, this, &WordListDialog::addWord);
  connect(remove, &QPushButton::clicked, this, &WordListDialog::removeWords);
  connect(saveButton, &QPushButton::clicked, this, &WordListDialog::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addWidget(find_, 1);
  buttons->addWidget(saveButton);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addLayout(buttons);
  resize(480, 360);

  // The entries as the file writes them: the word, then its pinyin as typed.
  std::error_code ec;
  // A missing file is read as empty text, so a first use shows an empty table and no warning.
  Result<std::string> bytes = std::filesystem::exists(path_, ec)
                                  ? ReadFileBytes(path_, kMaxWordListBytes)
                                  : Result<std::string>(std::string());
  if (!bytes.ok()) {
    showMessage(this, errorText(bytes.status()), MessageIcon::kWarning);
    return;
  }
  // The piece after a final line break is empty and is skipped below; trimming also drops the '\r'
  // of CRLF lines.
  for (const QString& line : QString::fromUtf8(bytes.value()).split(u'\n')) {
    const QString entry = line.section(u'#', 0, 0).trimmed();
    if (entry.isEmpty()) {
      if (line.trimmed().startsWith(u'#')) comments_ += line.trimmed().toStdString() + "\n";
      continue;
    }
    // The first blank ends the word and the rest stays whole: "银行 yin2 hang2" has its blank at 2
    // and gives "银行" and "yin2 hang2". Without a blank the whole entry is the word and its pinyin
    // is left empty.
    const qsizetype blank = entry.indexOf(QRegularExpression(QStringLiteral("\\s")));
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, new QTableWidgetItem(entry.left(blank < 0 ? entry.size() : blank)));
    table_->setItem(row, 1,
                    new QTableWidgetItem(blank < 0 ? QString() : entry.mid(blank).trimmed()));
  }
}

void WordListDialog::addWord() {
  // Clearing the box runs findWords with an empty text, which shows the hidden rows again before
  // the new one is added.
  find_->clear();
  const int row = table_->rowCount();
  table_->insertRow(row);
  table_->setItem(row, 0, new QTableWidgetItem);
  table_->setItem(row, 1, new QTableWidgetItem);
  table_->setCurrentCell(row, 0);
  table_->editItem(table_->item(row, 0));
}

void WordListDialog::removeWords() {
  QList<int> rows;
  // selectedRows gives only rows selected in full; with a single cell selected the current row is
  // taken instead.
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows << index.row();
  if (rows.isEmpty() && table_->currentRow() >= 0) rows << table_->currentRow();
  // Rows go from the bottom up, because each removal shifts those below: removing 1 before 3 would
  // delete what was row 4.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int row : rows) table_->removeRow(row);
}

// Filtering only hides rows. They stay in the table, so listBytes still writes them.
void WordListDialog::findWords(const QString& text) {
  for (int row = 0; row < table_->rowCount(); ++row) {
    bool shown = text.isEmpty();
    for (int column = 0; column < 2 && !shown; ++column) {
      const QTableWidgetItem* item = table_->item(row, column);
      shown = item && item->text().contains(text, Qt::CaseInsensitive);
    }
    table_->setRowHidden(row, !shown);
  }
}

std::string WordListDialog::listBytes() const {
  std::string bytes = comments_;
  for (int row = 0; row < table_->rowCount(); ++row) {
    const auto cell = [&](int column) {
      const QTableWidgetItem* item = table_->item(row, column);
      // simplified() turns inner line breaks into single spaces, so a row always makes exactly one
      // line.
      return item ? item->text().simplified() : QString();
    };
    // An empty row is no entry; a row with one part only is, and is refused.
    if (cell(0).isEmpty() && cell(1).isEmpty()) {
      // An empty row still takes a line, which keeps the lines and the rows in step for save.
      bytes += "\n";
      continue;
    }
    bytes += (cell(0) + u' ' + cell(1)).toStdString() + "\n";
  }
  return bytes;
}

void WordListDialog::save() {
  const std::string bytes = listBytes();
  if (std::optional<WordListProblem> problem = FirstProblem(bytes, path_)) {
    // The line counts the comment lines before the rows.
    const int comments = static_cast<int>(std::count(comments_.begin(), comments_.end(), '\n'));
    const int row = static_cast<int>(problem->line) - comments - 1;
    if (row >= 0 && row < table_->rowCount()) table_->setCurrentCell(row, 0);
    problem->line = static_cast<std::size_t>(row + 1);
    showMessage(this, tr("未保存。") + wordListProblemText(*problem), MessageIcon::kWarning);
    return;
  }
  std::error_code ec;
  // An error here is not shown by itself; the status of the write below is what the user sees.
  std::filesystem::create_directories(path_.parent_path(), ec);
  if (Status written = WriteFileAtomically(path_, bytes); !written.ok()) {
    showMessage(this, errorText(written), MessageIcon::kWarning);
    return;
  }
  accept();
}

}  // namespace glossa

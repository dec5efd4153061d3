/*
 * Edits one UTF-8 text file in a plain text box. The constructor loads the file, and saveList()
 * checks the text and writes it back; both get the path from KnownCharactersFile(), which may be
 * empty. Each failed check shows a message and leaves the dialog open with the text untouched, so
 * the user can correct it and try again. The dialog ends as accepted only after a successful
 * write.
 */
#include "forms/known_characters_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string>

#include "base/file_io.h"
#include "engine/known_characters.h"
#include "forms/user_messages.h"
#include "platform/qt/fs_path.h"
#include "platform/qt/message_box.h"
#include "platform/qt/text_size.h"
#include "platform/qt/window_placement.h"

namespace glossa {
namespace {

// The box's size in Chinese characters of its font.
constexpr int kListColumns = 30;
constexpr int kListLines = 12;

}  // namespace

KnownCharactersDialog::KnownCharactersDialog(const AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      state_(state),
      listEdit_(new QPlainTextEdit(this)),
      okButton_(new QPushButton(tr("确 定(&Y)"), this)),
      cancelButton_(new QPushButton(tr("取 消(&C)"), this)) {
  setWindowTitle(tr("熟字表"));
  listEdit_->setObjectName(QStringLiteral("knownCharactersEdit"));
  listEdit_->setMinimumSize(chineseTextSize(listEdit_, kListColumns, kListLines));
  okButton_->setObjectName(QStringLiteral("okButton"));
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  // Enter belongs to the text, where it starts a new line. Dialog buttons are auto-default unless
  // told otherwise, so both properties are cleared to keep Enter from saving the list.
  okButton_->setDefault(false);
  okButton_->setAutoDefault(false);

  auto* hint = new QLabel(tr("学生已经认识的字：打开“只给生字注音”后，这些字只排字、不注拼音"
                             "（多音字照样注音）。每行写一个或几个汉字，可用空格、顿号或逗号隔开，"
                             "“#”后面是注释。"),
                          this);
  hint->setWordWrap(true);
  auto* where = new QLabel(
      tr("保存在：") + QDir::toNativeSeparators(fromFsPath(KnownCharactersFile(state_.data))),
      this);
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hint);
  // The stretch gives the box the extra height when the user enlarges the window, which has no
  // fixed size.
  layout->addWidget(listEdit_, 1);
  layout->addWidget(where);
  layout->addLayout(buttons);

  connect(okButton_, &QPushButton::clicked, this, &KnownCharactersDialog::saveList);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  const std::filesystem::path file = KnownCharactersFile(state_.data);
  // Without a path there is nothing to load: the box stays empty, and the user is told only on
  // trying to save.
  if (!file.empty()) {
    Result<std::string> bytes = ReadFileBytes(file, kMaxKnownCharactersBytes);
    if (bytes.ok()) {
      listEdit_->setPlainText(QString::fromUtf8(bytes.value()));
    } else if (bytes.status().code() != ErrorCode::kNotFound) {
      // A file that does not exist yet simply means an empty list and gets no message; other read
      // errors are reported.
      showMessage(this, tr("熟字表无法读取：") + errorText(bytes.status()), MessageIcon::kWarning);
    }
  }
  adjustSize();
  centreOnScreen(this);
}

void KnownCharactersDialog::saveList() {
  const QByteArray text = listEdit_->toPlainText().toUtf8();
  const std::string bytes(text.constData(), static_cast<std::size_t>(text.size()));
  // Parsing serves only as a check. What gets written is the text as typed, so comments, spacing
  // and line breaks survive.
  const Result<KnownCharacters> parsed = ParseKnownCharacters(bytes);
  if (!parsed.ok()) {
    // The box holds UTF-8 text: what can be wrong is a character that is no
    // Chinese character, named with its line.
    showMessage(this,
                parsed.status().Is(kNotAChineseCharacter)
                    ? errorText(parsed.status()) + tr("，没有保存。")
                    : tr("熟字表有误，没有保存。"),
                MessageIcon::kWarning);
    return;
  }
  // The limit counts UTF-8 bytes, not characters: a common Chinese character takes three, so “你好”
  // counts as 6. Loading applies the same limit.
  if (bytes.size() > kMaxKnownCharactersBytes) {
    showMessage(this, tr("熟字表太长，没有保存。"), MessageIcon::kWarning);
    return;
  }
  const std::filesystem::path file = KnownCharactersFile(state_.data);
  if (file.empty()) {
    showMessage(this, tr("找不到保存熟字表的用户数据文件夹（没有主目录），熟字表没有保存。"),
                MessageIcon::kWarning);
    return;
  }
  // Creates the folder and any missing parents, as on a first save. The result can be ignored
  // because a folder that is still missing makes the write below fail, and that is reported.
  QDir().mkpath(fromFsPath(file.parent_path()));
  const Status written = WriteFileAtomically(file, bytes);
  if (!written.ok()) {
    showMessage(this, tr("熟字表无法保存：") + errorText(written), MessageIcon::kWarning);
    return;
  }
  accept();
}

}  // namespace glossa

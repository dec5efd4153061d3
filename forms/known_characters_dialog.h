// The list of the characters the pupils know ($XDG_DATA_HOME/glossa/known.txt,
// engine/known_characters.h), edited as text: the box "knownCharactersEdit"
// opens on the list as it is (empty when there is none). OK ("okButton")
// refuses a list that LoadKnownCharacters would refuse (a message titled
// "系统提示" that names the line; the dialog stays, with everything typed),
// else writes it as UTF-8, atomically, and closes; 取消 ("cancelButton")
// writes nothing.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include "state/app_state.h"

namespace glossa {

class KnownCharactersDialog : public QDialog {
  Q_OBJECT

 public:
  explicit KnownCharactersDialog(const AppState& state, QWidget* parent = nullptr);

 private slots:
  void saveList();

 private:
  const AppState& state_;
  QPlainTextEdit* listEdit_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace glossa

/*
 * Builds the popup menu for one cell and turns the user's pick into a ReadingCorrection, sent out
 * as a signal. The constructor and askOtherReading both build their submenus with scopeMenu, so a
 * typed reading gets the same choices of scope as a listed one. The readings and the cell's place
 * come from cell_, which stays unchanged while the menu lives.
 */
#include "forms/readings_menu.h"

#include <QInputDialog>
#include <algorithm>

#include "platform/qt/message_box.h"

namespace glossa {
namespace {

QString text(std::u16string_view units) { return QString::fromStdU16String(std::u16string(units)); }

}  // namespace

ReadingsMenu::ReadingsMenu(CellReadings cell, QWidget* parent)
    : QMenu(parent), cell_(std::move(cell)) {
  setObjectName(QStringLiteral("readingsMenu"));
  // The check goes to index 0, so the reading in use has to be first in cell_.readings.
  for (std::size_t i = 0; i < cell_.readings.size(); ++i) {
    QMenu* menu = scopeMenu(cell_.readings[i], this);
    QAction* action = addMenu(menu);
    action->setCheckable(true);
    action->setChecked(i == 0);
  }
  addSeparator();
  QAction* other = addAction(tr("其他读音..."));
  other->setObjectName(QStringLiteral("otherReadingAction"));
  connect(other, &QAction::triggered, this, &ReadingsMenu::askOtherReading);
}

QMenu* ReadingsMenu::scopeMenu(const Syllable& reading, QWidget* parent) {
  const QString marked = text(ToneMarked(reading));
  auto* menu = new QMenu(marked, parent);
  menu->setObjectName(QStringLiteral("readingMenu"));
  menu->setProperty("reading", marked);
  QAction* here = menu->addAction(tr("只改这一处"));
  here->setObjectName(QStringLiteral("thisCellAction"));
  // The lambda holds its own copy of the reading: the reference may be to askOtherReading's local
  // result, gone before the user picks. everywhere stays false and the word empty.
  connect(here, &QAction::triggered, this, [this, reading] {
    ReadingCorrection c;
    c.placed = cell_.placed;
    c.reading = reading;
    emit correctionChosen(c);
  });
  // The words around the character, each with its characters' readings:
  // the character alone first, then the longer ones.
  QMenu* everywhere = menu->addMenu(tr("以后都这样读"));
  everywhere->setObjectName(QStringLiteral("everywhereMenu"));
  for (job::WordChoice& word : job::WordChoicesOf(cell_, reading)) {
    ReadingCorrection c;
    c.placed = cell_.placed;
    c.reading = reading;
    c.everywhere = true;
    c.word = std::move(word.word);
    c.readings = std::move(word.readings);
    QAction* action = everywhere->addAction(text(c.word));
    action->setObjectName(QStringLiteral("wordAction"));
    action->setProperty("word", text(c.word));
    connect(action, &QAction::triggered, this, [this, c] { emit correctionChosen(c); });
  }
  return menu;
}

void ReadingsMenu::askOtherReading() {
  QWidget* owner = parentWidget();
  bool ok = false;
  const QString typed =
      QInputDialog::getText(owner, tr("其他读音"),
                            tr("“%1”的读音（如 zhòng、zhong4、lü、lv）：")
                                .arg(text(std::u16string(1, cell_.characters[cell_.at]))),
                            QLineEdit::Normal, QString(), &ok);
  // Cancel and a blank entry both end here without a message.
  if (!ok || typed.trimmed().isEmpty()) return;
  Result<Syllable> s = ParseSyllable(typed.trimmed().toStdU16String());
  if (!s.ok()) {
    showMessage(owner, tr("“%1”不是普通话的音节。").arg(typed.trimmed()), MessageIcon::kWarning);
    return;
  }
  // A child of this menu, so that it goes with it.
  QMenu* scope = scopeMenu(s.value(), this);
  // popup returns at once, so the submenu lives on the heap and is deleted when it closes.
  scope->setAttribute(Qt::WA_DeleteOnClose);
  scope->popup(QCursor::pos());
}

}  // namespace glossa

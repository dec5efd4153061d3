#include "forms/readings_menu.h"

#include <QInputDialog>
#include <algorithm>

#include "platform/qt/message_box.h"

namespace glossa {
namespace {

constexpr std::size_t kNeighbours = 3;

QString text(std::u16string_view units) { return QString::fromStdU16String(std::u16string(units)); }

std::u16string unitsOf(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

}  // namespace

std::optional<CellReadings> CellReadingsAt(
    const render::CellPages& pages, std::size_t index, std::size_t placedBefore,
    const std::function<std::u16string(char16_t)>& otherReadings) {
  if (index >= pages.cells.size() || pages.cells[index].character.empty()) return std::nullopt;
  // The filled cells, in reading order, and where the chosen one is.
  std::vector<std::size_t> filled;
  std::size_t at = 0;
  for (std::size_t i = 0; i < pages.cells.size(); ++i) {
    if (pages.cells[i].character.empty()) continue;
    if (i == index) at = filled.size();
    filled.push_back(i);
  }
  CellReadings cell;
  cell.placed = placedBefore + at;
  const std::size_t first = at - std::min(at, kNeighbours);
  const std::size_t end = std::min(filled.size(), at + kNeighbours + 1);
  for (std::size_t k = first; k < end; ++k) {
    const render::PageCell& c = pages.cells[filled[k]];
    const std::u16string character = QString::fromStdString(c.character).toStdU16String();
    if (character.size() != 1) continue;  // never: cells hold two-byte GBK characters
    if (k == at) cell.at = cell.characters.size();
    cell.characters += character;
    cell.keys.push_back(unitsOf(c.pinyin_keys));
  }
  if (cell.characters.empty()) return std::nullopt;
  if (std::optional<Syllable> current = SyllableOfKeys(cell.keys[cell.at])) {
    cell.readings.push_back(*current);
  }
  const std::u16string others = otherReadings ? otherReadings(cell.characters[cell.at]) : u"";
  for (const QString& other : text(others).split(u' ', Qt::SkipEmptyParts)) {
    Result<Syllable> s = ParseSyllable(other.toStdU16String());
    if (s.ok() &&
        std::find(cell.readings.begin(), cell.readings.end(), s.value()) == cell.readings.end()) {
      cell.readings.push_back(std::move(s).value());
    }
  }
  return cell;
}

ReadingsMenu::ReadingsMenu(CellReadings cell, QWidget* parent)
    : QMenu(parent), cell_(std::move(cell)) {
  setObjectName(QStringLiteral("readingsMenu"));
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
  const std::size_t n = cell_.characters.size();
  for (std::size_t length = 1; length <= std::min<std::size_t>(n, 2 * kNeighbours + 1); ++length) {
    for (std::size_t start = cell_.at + 1 > length ? cell_.at + 1 - length : 0;
         start <= cell_.at && start + length <= n; ++start) {
      ReadingCorrection c;
      c.placed = cell_.placed;
      c.reading = reading;
      c.everywhere = true;
      c.word = cell_.characters.substr(start, length);
      bool readable = true;
      for (std::size_t k = start; k < start + length; ++k) {
        std::optional<Syllable> s = k == cell_.at ? reading : SyllableOfKeys(cell_.keys[k]);
        readable = readable && s.has_value();
        if (s) c.readings.push_back(*s);
      }
      if (!readable) continue;  // a neighbour without a reading (a sign)
      QAction* action = everywhere->addAction(text(c.word));
      action->setObjectName(QStringLiteral("wordAction"));
      action->setProperty("word", text(c.word));
      connect(action, &QAction::triggered, this, [this, c] { emit correctionChosen(c); });
    }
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
  if (!ok || typed.trimmed().isEmpty()) return;
  Result<Syllable> s = ParseSyllable(typed.trimmed().toStdU16String());
  if (!s.ok()) {
    showMessage(owner, tr("“%1”不是普通话的音节。").arg(typed.trimmed()), MessageIcon::kWarning);
    return;
  }
  // A child of this menu, so that it goes with it.
  QMenu* scope = scopeMenu(s.value(), this);
  scope->setAttribute(Qt::WA_DeleteOnClose);
  scope->popup(QCursor::pos());
}

}  // namespace glossa

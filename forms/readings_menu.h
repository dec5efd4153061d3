// The readings menu of a cell of the preview: every reading the data knows
// for the cell's character, the current one checked, in tone marks, and
// 其他读音... to type one (checked against the table of Mandarin syllables);
// under each reading the scope: 只改这一处 (this cell only) or 以后都这样读
// (the character alone, or with up to three neighbours on either side, as a
// word of the user's list). Choosing one emits correctionChosen; the menu
// itself changes nothing.
//
// Object names: the menu "readingsMenu", each reading's submenu
// "readingMenu" (its property "reading" the reading in tone marks), in it
// "thisCellAction" and the submenu "everywhereMenu" with one "wordAction"
// for each word (property "word"); "otherReadingAction".
#pragma once

#include <QMenu>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/pinyin_syllables.h"
#include "job/cell_readings.h"

namespace glossa {

// A cell as the menu offers it, and how it is found (job/cell_readings.h).
using job::CellReadings;
using job::CellReadingsAt;

// What the user chose.
struct ReadingCorrection {
  std::size_t placed = 0;
  Syllable reading;
  bool everywhere = false;         // 以后都这样读: into the user's word list
  std::u16string word;             // the word chosen for the list
  std::vector<Syllable> readings;  // its readings, one a character
};

class ReadingsMenu : public QMenu {
  Q_OBJECT

 public:
  ReadingsMenu(CellReadings cell, QWidget* parent);

 signals:
  void correctionChosen(const ReadingCorrection& correction);

 private:
  // The scope submenu of `reading`.
  QMenu* scopeMenu(const Syllable& reading, QWidget* parent);
  void askOtherReading();

  CellReadings cell_;
};

}  // namespace glossa

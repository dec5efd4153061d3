// The readings a preview offers for one of its cells, so that every front
// end (the window's readings menu, the web page's) offers the same: the
// character's readings, the current one first, and the words around it that
// 以后都这样读 can put into the user's word list.
//
// A cell is known by its index in the pages of its document
// (render::CellPages) and by the characters placed before its document in
// the run; its place among the run's placed characters is what a
// correction names (WithReading, engine/reading_doubts.h).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/pinyin_syllables.h"
#include "render/cell_pages.h"

namespace glossa::job {

// The most neighbours on either side that a word of the list may take.
inline constexpr std::size_t kWordNeighbours = 3;

// A cell as a readings menu offers it.
struct CellReadings {
  std::size_t placed = 0;            // its character among the run's placed characters, from 0
  std::u16string characters;         // its character with up to three neighbours either side
  std::size_t at = 0;                // where its character stands in `characters`
  std::vector<std::u16string> keys;  // the current reading of each of `characters`, as keys
  std::vector<Syllable> readings;    // the character's readings, the current one first
};

// The cell `index` of `pages`, whose filled cells follow `placed_before`
// placed characters of the run; `other_readings` gives the readings the
// script knows for a character ("xíng háng hàng", spaces between;
// KnownReadings), which follow the current one. Nothing when the cell holds
// no character.
std::optional<CellReadings> CellReadingsAt(
    const render::CellPages& pages, std::size_t index, std::size_t placed_before,
    const std::function<std::u16string(char16_t)>& other_readings);

// A word of 以后都这样读: the cell's character alone or with neighbours, and
// the readings of its characters, the cell's own being the one chosen.
struct WordChoice {
  std::u16string word;
  std::vector<Syllable> readings;  // one a character
};

// The words `cell` offers with its character read `reading`: the character
// alone first, then the longer ones, each from its leftmost start; a word
// with a neighbour that has no reading (a sign) is left out.
std::vector<WordChoice> WordChoicesOf(const CellReadings& cell, const Syllable& reading);

// The indexes in pages.cells of the cells whose characters are the
// document's placed characters `places` (ascending, from 0), for marks.
std::vector<std::size_t> CellsOfPlaces(const render::CellPages& pages,
                                       const std::vector<std::size_t>& places);

}  // namespace glossa::job

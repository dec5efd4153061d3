/*
 * Works out what a readings menu can offer for one cell of a page, and finds the cells that belong
 * to given characters. CellReadingsAt collects the cell with its filled neighbours and its
 * readings; WordChoicesOf then takes that result and a chosen reading and forms the words around
 * the cell. Empty cells are passed over throughout, so places count filled cells while indexes
 * count all of them.
 */
#include "job/cell_readings.h"

#include <algorithm>

#include "base/user_text.h"

namespace glossa::job {
namespace {

std::u16string UnitsOf(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// The character of a cell, held as UTF-8.
std::u16string CharacterOf(const render::PageCell& cell) {
  Result<DecodedText> decoded = DecodeUserText(cell.character, EncodingChoice::kUtf8);
  return decoded.ok() ? std::move(decoded->text) : std::u16string();
}

}  // namespace

std::optional<CellReadings> CellReadingsAt(
    const render::CellPages& pages, std::size_t index, std::size_t placed_before,
    const std::function<std::u16string(char16_t)>& other_readings) {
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
  // With the cells [A, empty, B], index 2 gives at = 1, so B is placed at placed_before + 1.
  cell.placed = placed_before + at;
  // The min keeps the unsigned subtraction from wrapping near the start: at = 1 gives first = 0,
  // and at = 5 gives first = 2.
  const std::size_t first = at - std::min(at, kWordNeighbours);
  const std::size_t end = std::min(filled.size(), at + kWordNeighbours + 1);
  for (std::size_t k = first; k < end; ++k) {
    const render::PageCell& c = pages.cells[filled[k]];
    const std::u16string character = CharacterOf(c);
    if (character.size() != 1) continue;  // never: cells hold two-byte GBK characters
    if (k == at) cell.at = cell.characters.size();
    cell.characters += character;
    cell.keys.push_back(UnitsOf(c.pinyin_keys));
  }
  if (cell.characters.empty()) return std::nullopt;
  // The current reading goes in first. If its keys form no syllable, the list starts with the
  // other readings.
  if (std::optional<Syllable> current = SyllableOfKeys(cell.keys[cell.at])) {
    cell.readings.push_back(*current);
  }
  const std::u16string others = other_readings ? other_readings(cell.characters[cell.at]) : u"";
  for (std::u16string_view other : BlankSeparated(others)) {
    Result<Syllable> s = ParseSyllable(other);
    // Texts that do not parse are skipped, and so is a reading already listed, so the current one
    // does not appear twice.
    if (s.ok() &&
        std::find(cell.readings.begin(), cell.readings.end(), s.value()) == cell.readings.end()) {
      cell.readings.push_back(std::move(s).value());
    }
  }
  return cell;
}

std::vector<WordChoice> WordChoicesOf(const CellReadings& cell, const Syllable& reading) {
  std::vector<WordChoice> words;
  const std::size_t n = cell.characters.size();
  for (std::size_t length = 1; length <= std::min(n, 2 * kWordNeighbours + 1); ++length) {
    // The start runs over the positions whose word still covers the cell: with at = 3 and length 2
    // it is 2, then 3. For at = 1 and length 3 it begins at 0 instead of wrapping below zero.
    for (std::size_t start = cell.at + 1 > length ? cell.at + 1 - length : 0;
         start <= cell.at && start + length <= n; ++start) {
      WordChoice choice;
      choice.word = cell.characters.substr(start, length);
      bool readable = true;
      for (std::size_t k = start; k < start + length && readable; ++k) {
        // The chosen reading stands in for the cell's own keys; the neighbours keep their current
        // ones.
        std::optional<Syllable> s = k == cell.at ? reading : SyllableOfKeys(cell.keys[k]);
        readable = s.has_value();
        if (s) choice.readings.push_back(std::move(*s));
      }
      if (readable) words.push_back(std::move(choice));
    }
  }
  return words;
}

std::vector<std::size_t> CellsOfPlaces(const render::CellPages& pages,
                                       const std::vector<std::size_t>& places) {
  std::vector<std::size_t> cells;
  std::size_t place = 0;
  for (std::size_t i = 0; i < pages.cells.size(); ++i) {
    if (pages.cells[i].character.empty()) continue;
    // The binary search relies on `places` being in ascending order. `place` advances on filled
    // cells only.
    if (std::binary_search(places.begin(), places.end(), place)) cells.push_back(i);
    ++place;
  }
  return cells;
}

}  // namespace glossa::job

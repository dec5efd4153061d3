/*
 * Turns the cells of a document into lines of text and a summary that counts them by state.
 * FormatCellListing goes through the cells once in the order given, counting each and folding like
 * neighbours into a range. InspectDocument chains reading, layout and formatting, stops at the
 * first of them that fails, and then inserts the warnings ahead of the summary. For that it relies
 * on the summary being the listing's last line, ended by one newline.
 */
#include "pm6/cell_listing.h"

#include <cstdio>

#include "base/user_text.h"

namespace glossa::pm6 {

std::string FormatCellListing(const std::vector<Cell>& cells) {
  std::size_t filled = 0, empty = 0, placeholders = 0, lone = 0;
  std::string out;
  auto line = [&](std::size_t first, std::size_t last, const Cell& c, const std::string& what) {
    char head[64];
    if (first == last)
      std::snprintf(head, sizeof head, "%7zu  p%zu  ", first + 1, c.page + 1);
    else
      std::snprintf(head, sizeof head, "%zu-%zu  p%zu  ", first + 1, last + 1, c.page + 1);
    std::string h = head;
    // A single cell's head is 13 wide on pages 1 to 9 (7 + 2 + 2 + 2), so a shorter range head is
    // padded to match: "5-704  p1  " is 11 long and gets two spaces.
    if (h.size() < 13) h.insert(0, 13 - h.size(), ' ');
    out += h + what + "\n";
  };
  // A blank cell: no character and a blank or no pinyin; a placeholder cell:
  // both placeholders. Runs of two or more alike fold into one line.
  auto kind = [](const Cell& c) {
    if (c.state == CellState::kEmpty && c.pinyin.empty() && !c.pinyin_placeholder) return 1;
    if (c.state == CellState::kPlaceholder && (!c.has_pinyin_cell || c.pinyin_placeholder))
      return 2;
    return 0;
  };
  // A "囗" placed with its pinyin: its bytes are the placeholder's, but the
  // pinyin over it says a text put it there.
  auto state_of = [](const Cell& c) {
    const bool placed = c.state == CellState::kPlaceholder && c.has_pinyin_cell &&
                        !c.pinyin_placeholder && !c.pinyin.empty();
    return placed ? CellState::kFilled : c.state;
  };
  for (std::size_t i = 0; i < cells.size();) {
    const Cell& c = cells[i];
    switch (state_of(c)) {
      case CellState::kFilled:
        ++filled;
        break;
      case CellState::kEmpty:
        ++empty;
        break;
      case CellState::kPlaceholder:
        ++placeholders;
        break;
      case CellState::kNoCharacter:
        ++lone;
        break;
    }
    const int k = kind(c);
    std::size_t j = i + 1;
    if (k != 0) {
      // The switch above has already counted the run's first cell, so this loop counts from the
      // second on. A run stops at a page's end because its line names one page.
      while (j < cells.size() && kind(cells[j]) == k && cells[j].page == c.page) {
        k == 1 ? ++empty : ++placeholders;
        ++j;
      }
    }
    if (j - i > 1) {
      line(i, j - 1, c, k == 1 ? "(empty)" : "(placeholders)");
      i = j;
      continue;
    }
    std::string character;
    switch (state_of(c)) {
      case CellState::kFilled:
        character = ToUtf8(c.character);
        break;
      case CellState::kEmpty:
        character = "--";
        break;
      case CellState::kPlaceholder:
        character = ToUtf8(c.character) + " (placeholder)";
        break;
      case CellState::kNoCharacter:
        character = "(no character cell)";
        break;
    }
    std::string py;
    if (!c.has_pinyin_cell)
      py = "(no pinyin cell)";
    else if (c.pinyin_placeholder)
      py = c.pinyin + " (placeholder)";
    else
      py = c.pinyin;
    // A blank pinyin cell leaves py empty and adds nothing, which tells it apart from "(no pinyin
    // cell)".
    line(i, i, c, py.empty() ? character : character + "  " + py);
    ++i;
  }
  // Pinyin cells over no character are left out of the total but do take a number in the listing,
  // so the last number can be higher than the total.
  const std::size_t total = filled + empty + placeholders;
  out += std::to_string(total) + " cells: " + std::to_string(filled) + " filled, " +
         std::to_string(empty) + " empty";
  if (placeholders) out += ", " + std::to_string(placeholders) + " placeholders";
  if (lone == 1) out += "; 1 pinyin cell stands over no character";
  if (lone > 1) out += "; " + std::to_string(lone) + " pinyin cells stand over no character";
  out += "\n";
  return out;
}

Result<std::string> InspectDocument(std::string_view file_bytes, const TemplateLayout& layout) {
  Result<Document> doc = ReadDocument(file_bytes);
  if (!doc.ok()) return doc.status();
  Result<DocumentCells> cells = LayOutCells(doc.value(), layout);
  if (!cells.ok()) return cells.status();
  std::string listing = FormatCellListing(cells->cells);
  std::string warnings;
  for (const std::string& w : doc->warnings) warnings += "warning: " + w + "\n";
  // The search starts before the final newline and so finds the one that ends the line above the
  // summary. With no cells the summary is the only line, nothing is found, and the warnings go to
  // the very front.
  const std::size_t summary = listing.rfind('\n', listing.size() - 2);
  listing.insert(summary == std::string::npos ? 0 : summary + 1, warnings);
  return listing;
}

}  // namespace glossa::pm6

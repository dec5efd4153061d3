/*
 * Works out the rows of a template from its own pages and says what stands in the way when that
 * fails. FlowLayout supplies the byte offsets of the placeholders; the document is then read and
 * laid out, and each placeholder cell is matched by file offset to its number in those lists. A
 * failed check leaves through Unknown with the cells still in the layout. Row starts and the
 * centred flag are added after the last check.
 */
#include "pm6/derived_layout.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "pm6/cell_geometry.h"
#include "pm6/document.h"

namespace glossa::pm6 {
namespace {

DerivedLayout Unknown(TemplateLayout layout, RowsUnknown why, std::string detail) {
  return {std::move(layout), why, std::move(detail)};
}

// The number of the placeholder at `offset` among `offsets` (ascending).
std::optional<std::size_t> NumberOf(const std::vector<std::size_t>& offsets,
                                    std::optional<std::size_t> offset) {
  // A place with no file offset has no number either. The search needs ascending offsets: among
  // 100, 250 and 400, offset 250 is number 1, while 300 lands on 400, differs from it and gives
  // nothing.
  if (!offset) return std::nullopt;
  const auto it = std::lower_bound(offsets.begin(), offsets.end(), *offset);
  if (it == offsets.end() || *it != *offset) return std::nullopt;
  return static_cast<std::size_t>(it - offsets.begin());
}

// Pages and lines count from 0 in a cell and from 1 in messages.
std::string Where(const Cell& cell) {
  return "page " + std::to_string(cell.page + 1) + ", line " + std::to_string(cell.line + 1);
}

// The whole placeholder must lie in a single range: 4 bytes at 498 do not fit a range that ends at
// 500.
bool InRanges(const TemplateLayout& layout, std::size_t offset, std::size_t size) {
  return std::any_of(
      layout.filled_ranges.begin(), layout.filled_ranges.end(),
      [&](const ByteRange& r) { return r.contains(offset) && offset + size <= r.end; });
}

// The alignment of the paragraph that holds byte `at` of `story`.
std::uint8_t AlignmentAt(const Story& story, std::size_t at) {
  std::size_t end = 0;
  for (const Paragraph& p : story.paragraphs) {
    // `end` is the first byte after the paragraph. With lengths 10 and 5, byte 10 fails 10 < 10
    // and belongs to the second; a byte past the last paragraph counts as left aligned.
    end += p.length;
    if (at < end) return p.align;
  }
  return kAlignLeft;
}

}  // namespace

DerivedLayout DeriveLayout(std::string_view template_bytes, const TemplateLayout& forms) {
  TemplateLayout layout = FlowLayout(template_bytes, forms);
  const std::vector<std::size_t>& characters = layout.character_cells;
  const std::vector<std::size_t>& pinyin = layout.pinyin_cells;
  if (characters.empty())
    return Unknown(std::move(layout), RowsUnknown::kNoCells, "it has no character placeholder");
  for (std::size_t offset : characters) {
    if (!InRanges(layout, offset, layout.character_placeholder.size()))
      return Unknown(std::move(layout), RowsUnknown::kOutsideRanges,
                     "a character placeholder at byte " + std::to_string(offset) +
                         " lies outside the filled ranges");
  }
  for (std::size_t offset : pinyin) {
    if (!InRanges(layout, offset, layout.pinyin_placeholder.size()))
      return Unknown(std::move(layout), RowsUnknown::kOutsideRanges,
                     "a pinyin placeholder at byte " + std::to_string(offset) +
                         " lies outside the filled ranges");
  }

  Result<Document> doc = ReadDocument(template_bytes);
  if (!doc.ok())
    return Unknown(std::move(layout), RowsUnknown::kNotADocument, doc.status().message());
  Result<DocumentCells> laid = LayOutCells(doc.value(), forms);
  if (!laid.ok())
    return Unknown(std::move(layout), RowsUnknown::kNotADocument, laid.status().message());
  auto story_of = [&](std::size_t frame) -> const Story& {
    return doc->stories[doc->frames[frame].story];
  };

  // The placeholder cells in reading order, each with the number of its
  // placeholder, which must be the next in fill order.
  std::vector<const Cell*> cells;
  for (const Cell& cell : laid->cells) {
    if (cell.state != CellState::kPlaceholder) continue;  // text of the template's own
    const std::size_t frame = cell.character_place.frame;
    const std::optional<std::size_t> number =
        NumberOf(characters, doc->FileOffsetOf(story_of(frame), cell.story_byte));
    if (!number)
      return Unknown(std::move(layout), RowsUnknown::kNotInFrames,
                     "the placeholder on " + Where(cell) + " is not where the fill finds one");
    // `cells` holds the cells accepted so far, so its size is the number due next.
    if (*number != cells.size())
      return Unknown(std::move(layout), RowsUnknown::kOutOfOrder,
                     "the cell on " + Where(cell) + " is filled as cell " +
                         std::to_string(*number + 1) + ", not as cell " +
                         std::to_string(cells.size() + 1));
    // The pinyin placeholder is looked for at byte 0 of its frame's story. A cell without one
    // gives nothing here, which cannot equal `number`, known to be set by now.
    const std::optional<std::size_t> over =
        cell.has_pinyin_cell && cell.pinyin_placeholder
            ? NumberOf(pinyin, doc->FileOffsetOf(story_of(cell.pinyin_place.frame), 0))
            : std::nullopt;
    if (over != number)
      return Unknown(std::move(layout), RowsUnknown::kPinyinNotOver,
                     "the pinyin over the cell on " + Where(cell) + " is not its own");
    cells.push_back(&cell);
  }
  // The accepted numbers run from 0 without a gap, so what is missing can only be the last
  // placeholders.
  if (cells.size() < characters.size())
    return Unknown(std::move(layout), RowsUnknown::kNotInFrames,
                   std::to_string(characters.size() - cells.size()) +
                       " character placeholders are not set on any page");
  // Every cell has found its own pinyin by now, so unequal counts mean pinyin placeholders left
  // over.
  if (pinyin.size() != characters.size())
    return Unknown(std::move(layout), RowsUnknown::kPinyinNotOver,
                   std::to_string(pinyin.size()) + " pinyin placeholders for " +
                       std::to_string(characters.size()) + " cells");

  for (std::size_t k = 0; k < cells.size(); ++k) {
    // Baselines 100, 100, 100, 160 on one page give row starts 0 and 3. The page is compared too,
    // since the next page may repeat a baseline.
    if (k == 0 || cells[k]->page != cells[k - 1]->page ||
        cells[k]->character_place.baseline != cells[k - 1]->character_place.baseline)
      layout.row_starts.push_back(k);
  }
  layout.centres_first_line = AlignmentAt(story_of(cells.front()->character_place.frame),
                                          cells.front()->story_byte) == kAlignCentre;
  return {std::move(layout), RowsUnknown::kKnown, {}};
}

}  // namespace glossa::pm6

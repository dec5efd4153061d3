#include "pm6/template_design.h"

#include <algorithm>

#include "pm6/compound_file.h"

namespace glossa::pm6 {
namespace {

// The least room left around the cells on a page, in twips (a quarter inch).
constexpr int kLeastMargin = 360;

// Heights in twips, in tenths of a point of the face's size: the pinyin's
// line, the characters' line, and the gap under a row.
constexpr int kPinyinLineTenths = 3;
constexpr int kCharacterLineTenths = 5;  // halves: 2.5 times the size
constexpr int kRowGapQuarters = 3;       // quarters: 0.75 times the size

constexpr char kUnfit[] = "template: ";

Status Unfit(const std::string& why) { return Status::InvalidData(kUnfit + why); }

// What kTooManyColumns and kTooManyRows say: `what` the cells ("characters a
// row") or rows, `each` one of them ("character", "row") for a design where
// not one fits, `key` the design file's key.
std::string TooMany(const Status& status, const char* what, const char* each, const char* key) {
  std::string said = status.path().empty() ? std::string() : PathForMessage(status.path()) + ": ";
  said += status.detail();
  if (status.limit() == 0)
    return said + "not one " + each + " of this size fits the page (" + key + ")";
  return said + std::to_string(status.count()) + " " + what + " do not fit the page; at most " +
         std::to_string(status.limit()) + " do (" + key + ")";
}

Status TooMany(const ErrorKind& kind, std::size_t asked, int most) {
  ErrorFields fields;
  fields.detail = kUnfit;
  fields.count = asked;
  fields.limit = static_cast<std::size_t>(std::max(0, most));
  return Status::Of(kind, std::move(fields));
}

std::int16_t Twips(int v) { return static_cast<std::int16_t>(v); }

// A character's em, in twips.
int Em(const PageDesign& d) { return d.character_size * 2; }

// The spaces after each cell: how many, and the size (tenths of a point, so
// each is that many twips wide) of each, to make up the pitch.
struct Spacing {
  std::size_t count = 0;
  std::uint16_t size = 0;
};
Spacing SpacingOf(const PageDesign& d) {
  const int em = Em(d);
  const int pinyin_em = d.pinyin_size * 2;
  const int needed =
      ((kWidestPinyinUnits + kPinyinSpaceUnits) * pinyin_em + kPinyinUnitsPerEm - 1) /
      kPinyinUnitsPerEm;
  const int gap = std::max(0, needed - em);
  if (gap == 0 || em < 2) return {};
  // At most half an em a space: the width of a space in the character face.
  const int count = (gap + em / 2 - 1) / (em / 2);
  return {static_cast<std::size_t>(count), static_cast<std::uint16_t>((gap + count - 1) / count)};
}

int PinyinLine(const PageDesign& d) { return d.pinyin_size * kPinyinLineTenths; }
int CharacterLine(const PageDesign& d) { return d.character_size * kCharacterLineTenths / 2; }
int RowGap(const PageDesign& d) { return d.character_size * kRowGapQuarters / 4; }
int RowPitch(const PageDesign& d) {
  return PinyinLine(d) + d.pinyin_gap + CharacterLine(d) + RowGap(d);
}

// The room the cells may take: inside the margins, or a quarter inch in
// from every edge.
Margins RoomOf(const PageDesign& d) {
  return d.margins.value_or(Margins{kLeastMargin, kLeastMargin, kLeastMargin, kLeastMargin});
}
int RoomWidth(const PageDesign& d) {
  const Margins m = RoomOf(d);
  return d.page_width - m.left - m.right;
}
int RoomHeight(const PageDesign& d) {
  const Margins m = RoomOf(d);
  return d.page_height - m.top - m.bottom;
}

// The lines drawn for the design's grids, in twips around the page centre:
// for the cell whose character's line starts at `char_top` with its centre
// at `centre`, and for the row whose pinyin line starts at `top`.
// The sizes follow where the readers set a line's baseline (four fifths of
// a line of 1.2 em) and the look of the faces: a character's ink is centred
// about 0.42 em under its line's top, and a pinyin's x-height is 0.55 em.
constexpr int kRuleWidth = 3;       // fifths of a point: 0.6 pt
constexpr int kInnerRuleWidth = 2;  // 0.4 pt

void AddCellGrid(const PageDesign& d, int page, int centre, int char_top, int pitch,
                 std::vector<RuleSpec>& rules) {
  if (d.cell_style == CellStyle::kPlain) return;
  const int em = Em(d);
  const int side = std::min(pitch, em * 23 / 20);
  const int middle = char_top + em * 42 / 100;
  const int left = centre - side / 2, right = left + side;
  const int top = middle - side / 2, bottom = top + side;
  auto add = [&](bool box, int x1, int y1, int x2, int y2, int width, bool dashed) {
    rules.push_back({page, box, Twips(x1), Twips(y1), Twips(x2), Twips(y2),
                     static_cast<std::uint16_t>(width), dashed});
  };
  add(true, left, top, right, bottom, kRuleWidth, false);
  add(false, left, middle, right, middle, kInnerRuleWidth, true);
  add(false, centre, top, centre, bottom, kInnerRuleWidth, true);
  if (d.cell_style == CellStyle::kMi) {
    add(false, left, top, right, bottom, kInnerRuleWidth, true);
    add(false, right, top, left, bottom, kInnerRuleWidth, true);
  }
}

void AddPinyinLines(const PageDesign& d, int page, int left, int right, int top,
                    std::vector<RuleSpec>& rules) {
  if (!d.pinyin_lines) return;
  const int em = d.pinyin_size * 2;
  const int baseline = top + em * 4 / 5;
  const int band = em * 55 / 100;
  for (int line = -2; line <= 1; ++line) {
    const int y = baseline + line * band;
    rules.push_back({page, false, Twips(left), Twips(y), Twips(right), Twips(y),
                     static_cast<std::uint16_t>(kInnerRuleWidth), false});
  }
}

CellGrid GridOf(const PageDesign& d) {
  CellGrid grid;
  grid.columns = d.columns;
  grid.cell_bytes = SpliceLayout().character_placeholder.size() + SpacingOf(d).count;
  grid.rows = d.pages == 0 ? GridRowsThatFit(grid.columns, grid.cell_bytes) : d.pages * d.rows;
  return grid;
}

}  // namespace

const ErrorKind kTooManyColumns = {"too many columns",
                                   [](const Status& status) {
                                     return TooMany(status, "characters a row", "character",
                                                    "columns");
                                   },
                                   false};
const ErrorKind kTooManyRows = {
    "too many rows", [](const Status& status) { return TooMany(status, "rows", "row", "rows"); },
    false};

PageDesign StandardDesign() {
  PageDesign d;
  d.columns = kShippedColumns;
  d.rows = 22;
  d.character_font = "SimSun";
  d.character_size = 160;
  d.pinyin_size = 55;
  return d;
}

PageDesign LargePrintDesign() {
  PageDesign d;
  d.columns = 12;
  d.rows = 12;
  d.pages = 6;
  d.character_font = "KaiTi";
  d.character_size = 280;
  d.pinyin_size = 100;
  return d;
}

PageDesign ResolvedDesign(const PageDesign& design) {
  PageDesign d = design;
  if (d.character_size == 0 || d.pinyin_size == 0) return d;
  const int em = Em(d), pitch = CellPitch(d);
  if (d.columns == 0) {
    const int width = RoomWidth(d);
    d.columns = width < em ? 1 : static_cast<std::size_t>((width - em) / pitch + 1);
  }
  if (d.rows == 0) {
    const int height = RoomHeight(d) + RowGap(d);
    d.rows = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0, height) / RowPitch(d)));
  }
  return d;
}

int CellPitch(const PageDesign& design) {
  const Spacing spacing = SpacingOf(design);
  return Em(design) + static_cast<int>(spacing.count) * spacing.size;
}

TemplateLayout DesignLayout(const PageDesign& design) {
  return GridLayout(GridOf(ResolvedDesign(design)));
}

Result<DocumentSpec> TemplateDesign(const PageDesign& given) {
  if (given.character_size == 0 || given.pinyin_size == 0) return Unfit("the design has no sizes");
  if (given.pinyin_gap < 0 || given.pinyin_gap > 1440)
    return Unfit("the pinyin's gap is not between 0 and 1440 twips (an inch)");
  if (RoomWidth(given) <= 0 || RoomHeight(given) <= 0)
    return Unfit("the margins leave no room on the page");
  const PageDesign design = ResolvedDesign(given);
  const int em = Em(design);
  const int pitch = CellPitch(design);
  const int row_width = static_cast<int>(design.columns) * pitch - (pitch - em);
  const int block_height = static_cast<int>(design.rows) * RowPitch(design) - RowGap(design);
  if (const int room = RoomWidth(design); row_width > room)
    return TooMany(kTooManyColumns, design.columns, room < em ? 0 : (room - em) / pitch + 1);
  if (const int room = RoomHeight(design); block_height > room)
    return TooMany(kTooManyRows, design.rows, (room + RowGap(design)) / RowPitch(design));
  const TemplateLayout layout = DesignLayout(design);
  if (layout.row_starts.empty()) return Unfit("not one row fits the filled ranges");

  DocumentSpec spec;
  spec.page_width = design.page_width;
  spec.page_height = design.page_height;
  const std::size_t rows = layout.row_starts.size();
  spec.pages = static_cast<int>((rows + design.rows - 1) / design.rows);
  spec.fonts = {{design.character_font, kCharsetGb2312, 0x31, 256},
                {std::string(kPinyinFontName), kCharsetAnsi, 0x22, kPinyinUnitsPerEm}};
  // The stream starts right after the compound file's header.
  auto stream_offset = [](std::size_t file_offset) {
    return static_cast<std::uint32_t>(file_offset - kCompoundHeaderSize);
  };
  spec.free_from = stream_offset(layout.MinimumTemplateSize());

  const Spacing spacing = SpacingOf(design);
  // Centred on the page, or across the room inside the margins and from
  // their top.
  int row_left = -row_width / 2;
  int first_top = -block_height / 2;
  if (design.margins) {
    const Margins m = *design.margins;
    row_left = -design.page_width / 2 + m.left + (RoomWidth(design) - row_width) / 2;
    first_top = -design.page_height / 2 + m.top;
  }
  for (std::size_t r = 0; r < rows; ++r) {
    const std::size_t first = layout.row_starts[r];
    const std::size_t cells =
        (r + 1 < rows ? layout.row_starts[r + 1] : layout.character_cells.size()) - first;
    const int top = first_top + static_cast<int>(r % design.rows) * RowPitch(design);
    const int char_top = top + PinyinLine(design) + design.pinyin_gap;
    const int page = static_cast<int>(r / design.rows);
    AddPinyinLines(design, page, row_left - pitch / 4,
                   row_left + static_cast<int>(cells - 1) * pitch + em + pitch / 4, top,
                   spec.rules);

    FrameSpec row;
    row.page = page;
    row.left = Twips(row_left);
    row.top = Twips(char_top);
    // Half an em to spare, so that a reader that measures a little wider
    // still sets the row on one line.
    row.right = Twips(row_left + row_width + em / 2);
    row.bottom = Twips(char_top + CharacterLine(design));
    for (std::size_t c = 0; c < cells; ++c) {
      row.text += layout.character_placeholder;
      row.runs.push_back({static_cast<std::uint16_t>(layout.character_placeholder.size()), 0,
                          design.character_size});
      if (c + 1 < cells && spacing.count > 0) {
        row.text.append(spacing.count, ' ');
        row.runs.push_back({static_cast<std::uint16_t>(spacing.count), 0, spacing.size});
      }
    }
    row.align = kAlignLeft;
    if (design.centred_title && r == 0) {
      row.left = Twips(row_left - em / 4);
      row.right = Twips(row_left + row_width + em / 4);
      row.align = kAlignCentre;
    }
    row.text_offset = stream_offset(layout.character_cells[first]);
    spec.frames.push_back(row);

    for (std::size_t c = 0; c < cells; ++c) {
      // Three cells wide, centred on its cell, so that a six-letter syllable
      // stays on one line even where a reader pads the frame.
      const int centre = row_left + static_cast<int>(c) * pitch + em / 2;
      FrameSpec pinyin;
      pinyin.page = page;
      pinyin.left = Twips(centre - 3 * pitch / 2);
      pinyin.top = Twips(top);
      pinyin.right = Twips(centre + 3 * pitch / 2);
      pinyin.bottom = Twips(top + PinyinLine(design));
      pinyin.text = std::string(layout.pinyin_placeholder);
      pinyin.font = 1;
      pinyin.size = design.pinyin_size;
      pinyin.align = kAlignCentre;
      pinyin.text_offset = stream_offset(layout.pinyin_cells[first + c]);
      spec.frames.push_back(pinyin);
      AddCellGrid(design, page, centre, char_top, pitch, spec.rules);
    }
  }
  return spec;
}

Result<std::string> BuildTemplate(const PageDesign& design) {
  Result<DocumentSpec> spec = TemplateDesign(design);
  if (!spec.ok()) return spec.status();
  return BuildDocument(spec.value());
}

}  // namespace glossa::pm6

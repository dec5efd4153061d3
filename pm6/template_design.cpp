#include "pm6/template_design.h"

#include <algorithm>
#include <cstddef>

#include "pm6/compound_file.h"

namespace glossa::pm6 {
namespace {

// Geometry in twips, origin at the page centre.
constexpr std::int16_t kPageWidth = 11906;
constexpr std::int16_t kPageHeight = 16838;
constexpr int kCellWidth = kCharacterSize * 2;  // a full-width character is one em wide
constexpr int kRowPitch = 680;
constexpr int kFirstRowTop = -7480;
constexpr int kPinyinHeight = 160;
constexpr int kCharacterHeight = 400;
// Pinyin frames are three cells wide, centred on their cell, so that a
// six-letter syllable stays on one line even where a reader pads the frame
// (LibreOffice Draw leaves about 7 pt on either side).
constexpr int kPinyinOverhang = kCellWidth;

Status Unfit(const std::string& why) { return Status::InvalidData("template: " + why); }

std::int16_t Twips(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

Result<DocumentSpec> TemplateDesign(const TemplateLayout& layout, std::size_t rows_per_page) {
  const std::vector<std::size_t>& characters = layout.character_cells;
  const std::vector<std::size_t>& pinyin_cells = layout.pinyin_cells;
  const std::vector<std::size_t>& row_starts = layout.row_starts;
  if (characters.empty() || row_starts.empty() || rows_per_page == 0)
    return Unfit("the layout knows no cells, rows or pages");
  if (pinyin_cells.size() != characters.size())
    return Unfit("the pinyin cells do not match the character cells");
  for (std::size_t k = 0; k < characters.size(); ++k) {
    if (characters[k] < kCompoundHeaderSize || pinyin_cells[k] < kCompoundHeaderSize)
      return Unfit("the cells lie in the compound file's header");
  }
  if (layout.MinimumTemplateSize() < kCompoundHeaderSize)
    return Unfit("the cells lie in the compound file's header");
  std::size_t per_row = 0;
  for (std::size_t r = 0; r < row_starts.size(); ++r) {
    const std::size_t first = row_starts[r];
    const std::size_t end = r + 1 < row_starts.size() ? row_starts[r + 1] : characters.size();
    per_row = std::max(per_row, end - first);
    for (std::size_t k = first + 1; k < end; ++k) {
      if (characters[k] != characters[k - 1] + layout.character_placeholder.size())
        return Unfit("the character cells of a row do not follow each other");
    }
  }
  const int row_width = static_cast<int>(per_row) * kCellWidth;
  const int last_row_bottom = kFirstRowTop + static_cast<int>(rows_per_page - 1) * kRowPitch +
                              kPinyinHeight + kCharacterHeight;
  if (row_width > kPageWidth || last_row_bottom > kPageHeight / 2)
    return Unfit("the rows do not fit the page");

  DocumentSpec spec;
  spec.page_width = kPageWidth;
  spec.page_height = kPageHeight;
  const std::size_t rows = row_starts.size();
  spec.pages = static_cast<int>((rows + rows_per_page - 1) / rows_per_page);
  spec.fonts = {{std::string(kCharacterFontName), kCharsetGb2312, 0x31, 256},
                {std::string(kPinyinFontName), kCharsetAnsi, 0x22, 2048}};
  // The stream starts right after the compound file's header.
  auto stream_offset = [](std::size_t file_offset) {
    return static_cast<std::uint32_t>(file_offset - kCompoundHeaderSize);
  };
  spec.free_from = stream_offset(layout.MinimumTemplateSize());

  const int row_left = -row_width / 2;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::size_t first = row_starts[r];
    const std::size_t cells = (r + 1 < rows ? row_starts[r + 1] : characters.size()) - first;
    const int top = kFirstRowTop + static_cast<int>(r % rows_per_page) * kRowPitch;
    const int char_top = top + kPinyinHeight;
    const int page = static_cast<int>(r / rows_per_page);

    FrameSpec row;
    row.page = page;
    row.left = Twips(row_left);
    row.top = Twips(char_top);
    row.right = Twips(row_left + row_width);
    row.bottom = Twips(char_top + kCharacterHeight);
    for (std::size_t c = 0; c < cells; ++c) row.text += layout.character_placeholder;
    row.font = 0;
    row.size = kCharacterSize;
    row.align = kAlignLeft;
    row.text_offset = stream_offset(characters[first]);
    spec.frames.push_back(row);

    for (std::size_t c = 0; c < cells; ++c) {
      const int cell_left = row_left + static_cast<int>(c) * kCellWidth;
      FrameSpec pinyin;
      pinyin.page = page;
      pinyin.left = Twips(cell_left - kPinyinOverhang);
      pinyin.top = Twips(top);
      pinyin.right = Twips(cell_left + kCellWidth + kPinyinOverhang);
      pinyin.bottom = Twips(char_top);
      pinyin.text = std::string(layout.pinyin_placeholder);
      pinyin.font = 1;
      pinyin.size = kPinyinSize;
      pinyin.align = kAlignCentre;
      pinyin.text_offset = stream_offset(pinyin_cells[first + c]);
      spec.frames.push_back(pinyin);
    }
  }
  return spec;
}

Result<std::string> BuildTemplate(const TemplateLayout& layout, std::size_t rows_per_page) {
  Result<DocumentSpec> spec = TemplateDesign(layout, rows_per_page);
  if (!spec.ok()) return spec.status();
  return BuildDocument(spec.value());
}

}  // namespace glossa::pm6

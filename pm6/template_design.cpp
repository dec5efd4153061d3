#include "pm6/template_design.h"

#include <algorithm>

#include "engine/template_layout.h"
#include "pm6/compound_file.h"

namespace glossa::pm6 {
namespace {

// Geometry in twips, origin at the page centre.
constexpr int kCellWidth = kCharacterSize * 2;  // a full-width character is one em wide
constexpr int kRowLeft = -static_cast<int>(kCellsPerRow) * kCellWidth / 2;
constexpr int kRowPitch = 680;
constexpr int kFirstRowTop = -7480;
constexpr int kPinyinHeight = 160;
constexpr int kCharacterHeight = 400;
// Pinyin frames are three cells wide, centred on their cell, so that a
// six-letter syllable stays on one line even where a reader pads the frame
// (LibreOffice Draw leaves about 7 pt on either side).
constexpr int kPinyinOverhang = kCellWidth;

std::uint32_t StreamOffset(std::size_t file_offset) {
  return static_cast<std::uint32_t>(file_offset - kCompoundHeaderSize);
}

std::int16_t Twips(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

DocumentSpec TemplateDesign() {
  DocumentSpec spec;
  spec.page_width = 11906;
  spec.page_height = 16838;
  const std::size_t rows = (kCellCount + kCellsPerRow - 1) / kCellsPerRow;
  spec.pages = static_cast<int>((rows + kRowsPerPage - 1) / kRowsPerPage);
  spec.fonts = {{std::string(kCharacterFontName), kCharsetGb2312, 0x31, 256},
                {std::string(kPinyinFontName), kCharsetAnsi, 0x22, 2048}};
  spec.free_from = StreamOffset(ShippedLayout().MinimumTemplateSize());

  for (std::size_t r = 0; r < rows; ++r) {
    const std::size_t first = r * kCellsPerRow;
    const std::size_t cells = std::min(kCellsPerRow, kCellCount - first);
    const int top = kFirstRowTop + static_cast<int>(r % kRowsPerPage) * kRowPitch;
    const int char_top = top + kPinyinHeight;
    const int page = static_cast<int>(r / kRowsPerPage);

    FrameSpec row;
    row.page = page;
    row.left = Twips(kRowLeft);
    row.top = Twips(char_top);
    row.right = Twips(kRowLeft + static_cast<int>(kCellsPerRow) * kCellWidth);
    row.bottom = Twips(char_top + kCharacterHeight);
    for (std::size_t c = 0; c < cells; ++c) row.text += "\xE0\xED";
    row.font = 0;
    row.size = kCharacterSize;
    row.align = kAlignLeft;
    row.text_offset = StreamOffset(kCharacterRowsAt + 2 * first);
    spec.frames.push_back(row);

    for (std::size_t c = 0; c < cells; ++c) {
      const int cell_left = kRowLeft + static_cast<int>(c) * kCellWidth;
      FrameSpec pinyin;
      pinyin.page = page;
      pinyin.left = Twips(cell_left - kPinyinOverhang);
      pinyin.top = Twips(top);
      pinyin.right = Twips(cell_left + kCellWidth + kPinyinOverhang);
      pinyin.bottom = Twips(char_top);
      pinyin.text = std::string("\x06\x00rubeta", 8);
      pinyin.font = 1;
      pinyin.size = kPinyinSize;
      pinyin.align = kAlignCentre;
      pinyin.text_offset = StreamOffset(kPinyinCellsAt + kPinyinCellPitch * (first + c));
      spec.frames.push_back(pinyin);
    }
  }
  return spec;
}

Result<std::string> BuildTemplate() { return BuildPm6Document(TemplateDesign()); }

}  // namespace glossa::pm6

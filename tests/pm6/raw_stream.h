// PageMaker streams written entry by entry, for the documents the library's
// own writer never makes: records that share bytes, groups, stories of many
// runs and paragraphs, streams too small for anything but a mini stream.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pm6/document.h"

namespace glossa::pm6_test {

class RawStream {
 public:
  // Puts `bytes` at the next multiple of 64 past what is there; returns their
  // stream offset.
  std::uint32_t Place(std::string_view bytes);
  // A table-of-contents entry; returns its sequence number.
  std::uint16_t Entry(std::uint8_t type, std::uint16_t count, std::uint32_t offset);
  // A group of records of `type` under one sequence number, each member
  // (count, offset).
  std::uint16_t Group(std::uint8_t type,
                      const std::vector<std::pair<std::uint16_t, std::uint32_t>>& members);
  // The stream, once: header, what was placed, the table of contents; padded
  // to a multiple of 1024 bytes unless `pad` is false.
  std::string Finish(bool pad = true);

 private:
  std::string bytes_ = std::string(64, '\0');
  std::string toc_;
};

// Elements of the records the reader reads, their other fields zero.
std::string GlobalInfoElement(int page_width, int page_height);
std::string FontElement(std::string_view name, std::uint8_t charset);
std::string PageElement(std::uint16_t shapes_seq);
std::string TextShapeElement(const pm6::Box& box, std::uint32_t text_block_id);
std::string TextBlockElement(std::uint16_t text_seq, std::uint16_t runs_seq,
                             std::uint16_t paragraphs_seq, std::uint32_t id);
std::string CharacterRunElement(std::uint16_t length, std::uint16_t font, std::uint16_t size,
                                std::uint16_t leading = 0xFFFF);
std::string ParagraphElement(std::uint16_t length, std::uint8_t align);

// The pinyin record of `letters` (at most the shipped layout's most).
std::string PinyinRecord(std::string_view letters);

// A document built to invite quadratic work: one column story of
// `text_parts` text records of 60000 bytes (30000 two-byte characters each)
// under `run_parts` groups of 20000 one-byte character runs (one run when 0),
// and `pinyin` one-cell pinyin stories, a hundred of them over the column's
// top cells and the rest over nothing.
std::string CrowdedColumnDocument(std::size_t text_parts, std::size_t run_parts,
                                  std::size_t pinyin);

}  // namespace glossa::pm6_test

// Template documents made by the tests: `length` arbitrary bytes (zero bytes,
// 06, CR, LF, bytes of 80 and above) with placeholders where the layout
// takes the filled text, so that every byte that is not a cell has to come
// through a run unchanged. Character cell i stands at the start of the i-th
// 64-byte row of the layout's first filled range; pinyin cell i where the
// layout puts pinyin cell i. Inside the filled ranges the bytes between cells
// stay below 80, so that no lead byte joins a cell's first byte into another
// character.
#pragma once

#include <cstddef>
#include <string>

#include "engine/template_layout.h"

namespace glossa::testing {

std::string MakeTemplateBytes(std::size_t length, std::size_t character_cells,
                              std::size_t pinyin_cells, unsigned seed = 1,
                              const TemplateLayout& layout = ShippedLayout());

// The same bytes with `cells` cells of each kind where the layout's own cell
// arrays put them, as in a real template.
std::string MakeLaidOutTemplateBytes(std::size_t length, std::size_t cells, unsigned seed = 1,
                                     const TemplateLayout& layout = ShippedLayout());

// `template_bytes` as a compound file whose PageMaker stream holds every byte
// from the 512th on, at the same offsets (the compound file's header takes the
// first 512, its tables follow the stream): a template that the template
// check takes, with the cells where `template_bytes` has them.
std::string AsPageMakerFile(const std::string& template_bytes);

// The character cells of `document` in the layout's order, each as its two
// bytes, or "_" for a blank cell (00 00): what a test of rows compares.
std::string ShownCells(const std::string& document, const TemplateLayout& layout);

}  // namespace glossa::testing

// The fill on arbitrary marked-up text and template text, held to the plain
// algorithm, and the byte length of a template read from bytes kept.
// The second byte says where the marked-up text ends; the bits of the first
// choose how the two parts become text (GBK decoding, or raw UTF-16 units,
// which reach lone surrogates and characters outside GBK) and the rows: none,
// or a row every one to three cells, whether line breaks count, whether the
// fill stops when the cells run out, and a first row carried over.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/gbk_codec.h"
#include "engine/template_fill.h"
#include "tests/engine/literal_algorithms.h"

namespace {

std::u16string AsText(const std::uint8_t* data, std::size_t size, bool raw) {
  if (!raw) return glossa::gbk::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glossa;
  if (size < 2) return 0;
  const std::uint8_t mode = data[0];
  const std::size_t cut = 2 + (size - 2) * data[1] / 256;
  const std::u16string marked_up = AsText(data + 2, cut - 2, mode & 1);
  const bool template_from_bytes = (mode & 2) == 0;
  const std::u16string template_text = AsText(data + cut, size - cut, !template_from_bytes);

  TemplateLayout layout = ShippedLayout();
  layout.row_starts.clear();
  if (const std::size_t per_row = (mode >> 2) & 3; per_row > 0) {
    for (std::size_t start = 0; start < 64; start += per_row) layout.row_starts.push_back(start);
  }
  FillRules rules;
  rules.line_breaks = (mode & 0x10) != 0;
  rules.stop_when_full = (mode & 0x20) != 0;
  rules.first_row = mode >> 6;

  FillResult got = FillTemplate(marked_up, template_text, layout, rules, nullptr);
  literal::FillOutcome want =
      literal::FillTemplate(marked_up, template_text, {layout.row_starts, rules});
  const FillCounts& g = got.counts;
  const FillCounts& w = want.counts;
  if (got.image_text != want.image_text || g.triples != w.triples ||
      g.characters_placed != w.characters_placed || g.characters_dropped != w.characters_dropped ||
      g.triples_skipped != w.triples_skipped || g.pinyin_blanked != w.pinyin_blanked ||
      g.malformed_end != w.malformed_end || g.dropped != w.dropped || g.skipped != w.skipped ||
      g.characters_unmarked != w.characters_unmarked || g.unmarked != w.unmarked ||
      got.rest != want.rest || got.next_first_row != want.next_first_row) {
    std::abort();
  }
  if (template_from_bytes) {
    Result<std::string> filled = gbk::Encode(got.image_text);
    if (!filled.ok() || filled.value().size() != size - cut) std::abort();
  }
  return 0;
}

// The fill on arbitrary marked-up text and template bytes, held to the plain
// algorithm (the whole template decoded, filled, encoded and spliced). The
// bits of the first byte choose how the marked-up text becomes text (GBK
// decoding, or raw UTF-16 units, which reach lone surrogates and characters
// outside GBK) and the rows: none, or a row every one to three cells,
// whether line breaks count, whether the fill stops when the cells run out,
// and a first row carried over. The second byte says where the marked-up
// text ends, the third where the one filled range begins and the fourth how
// much of the rest it takes.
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
  if (size < 4) return 0;
  const std::uint8_t mode = data[0];
  const std::size_t cut = 4 + (size - 4) * data[1] / 256;
  const std::u16string marked_up = AsText(data + 4, cut - 4, mode & 1);
  const std::string template_bytes(reinterpret_cast<const char*>(data + cut), size - cut);
  TemplateLayout layout = ShippedLayout();
  const std::size_t first = template_bytes.size() * data[2] / 256;
  layout.filled_ranges = {{first, first + (template_bytes.size() - first) * data[3] / 255}};
  layout.row_starts.clear();
  if (const std::size_t per_row = (mode >> 2) & 3; per_row > 0) {
    for (std::size_t start = 0; start < 64; start += per_row) layout.row_starts.push_back(start);
  }
  FillRules rules;
  rules.line_breaks = (mode & 0x10) != 0;
  rules.stop_when_full = (mode & 0x20) != 0;
  rules.first_row = mode >> 6;

  FillResult got = FillTemplate(marked_up, template_bytes, layout,
                                FindPlaceholders(template_bytes, layout), rules, nullptr);
  literal::DocumentOutcome want = literal::FillDocument(marked_up, template_bytes, layout, rules);
  const FillCounts& g = got.counts;
  const FillCounts& w = want.counts;
  if (got.document != want.document || g.triples != w.triples ||
      g.characters_placed != w.characters_placed || g.characters_dropped != w.characters_dropped ||
      g.triples_skipped != w.triples_skipped || g.pinyin_blanked != w.pinyin_blanked ||
      g.malformed_end != w.malformed_end || g.dropped != w.dropped || g.skipped != w.skipped ||
      g.characters_unmarked != w.characters_unmarked || g.unmarked != w.unmarked ||
      got.rest != want.rest || got.next_first_row != want.next_first_row) {
    std::abort();
  }
  return 0;
}

// Arbitrary bytes read as the kept index of a template, as a damaged, cut or
// foreign cache file would be. When the first byte is odd, the checksum at
// the end is put right before it is read, so that the checks behind it are
// reached too, as a forged file would reach them. An index that is accepted
// is then used as a run uses it: the large-print template filled through its
// places and rows; nothing may be written outside the template.
#include <cstdint>
#include <string>

#include "engine/content_hash.h"
#include "engine/template_fill.h"
#include "pm6/loaded_template.h"
#include "pm6/template_design.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glossa;
  static const std::string* const kTemplate =
      new std::string(pm6::BuildTemplate(pm6::LargePrintDesign()).value());
  static const ContentHash kHash = HashOf(*kTemplate);
  if (size == 0) return 0;
  std::string index(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) != 0 && index.size() >= 8) {
    const std::uint64_t sum = ChecksumOf(std::string_view(index).substr(0, index.size() - 8));
    for (int i = 0; i < 8; ++i) index[index.size() - 8 + i] = static_cast<char>(sum >> (8 * i));
  }
  Result<pm6::DerivedLayout> derived = pm6::ReadTemplateIndex(index, *kTemplate, kHash);
  if (!derived.ok()) return 0;
  const PlaceholderOffsets places{derived->layout.character_cells, derived->layout.pinyin_cells};
  FillRules rules;
  rules.line_breaks = true;
  rules.first_row = 1;
  const FillResult fill = FillTemplate(u"[F]银[C]yin2[HK]\r\n[F]行[C]hang2[HK]", *kTemplate,
                                       derived->layout, places, rules, nullptr);
  if (fill.document.size() != kTemplate->size()) __builtin_trap();
  return 0;
}

// Arbitrary bytes read as a compiled script, as a damaged, cut or foreign
// cache file would be. When the first byte is odd, the image's size and
// checksums are put right before it is read, so that the tables behind them
// are reached too, as a forged file would reach them. An image that is
// accepted is then used as the pass uses it: every section's texts and
// marker line, its keys, and a short pass; nothing may read outside the
// image, fail or take longer than the image is long.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/content_hash.h"
#include "engine/reading_doubts.h"
#include "engine/script.h"
#include "engine/script_format.h"
#include "engine/script_pass.h"
#include "engine/section_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glossa;
  if (size == 0) return 0;
  std::string image(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) != 0 && image.size() >= sizeof(script_format::Header)) {
    script_format::SealImage(image);
  }
  Result<Script> script = Script::FromImage(image, nullptr);
  if (!script.ok()) return 0;
  std::u16string find, replacement;
  for (std::size_t i = 0; i < script->size(); ++i) {
    script->Texts(i, &find, &replacement);
    (void)script->MarkerLine(i);
    (void)script->KeepsNonAscii(i);
  }
  for (char16_t unit : {u'a', u'[', u'银', u'行'}) (void)script->SectionsKeyedBy(UnitKey(unit));
  (void)script->SectionsKeyedBy(PairKey(u'银', u'行'));
  ScriptPassResult pass =
      RunScriptPass(script.value(), u"银行a[F]银[C]yin2[HK] 行", nullptr, 1 << 12);
  // The doubt tables, read with their bounds checked.
  for (char16_t unit : {u'\0', u'a', u'银', u'行', u'\xFFFF'}) (void)script->OtherReadings(unit);
  (void)FindReadingDoubts(script.value(), pass.work_text, 1 << 12);
  return 0;
}

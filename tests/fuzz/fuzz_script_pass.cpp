// The pass on arbitrary scripts and working texts, held to the plain
// algorithm. The first byte says where the script ends and the text begins;
// when it is odd, each further byte stands for one of a few tokens (markers,
// line ends, characters), so that whole sections are common, and otherwise
// the bytes are decoded as GBK.
// Inputs whose sections could grow the text past a bound are passed over, as
// "a" to "aa" repeated doubles it with every section.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "base/gbk_codec.h"
#include "base/text_file.h"
#include "engine/script_pass.h"
#include "tests/engine/literal_algorithms.h"

namespace {

// An upper bound of the text's length after the script: a section multiplies
// it by at most |replacement| / |find|.
bool MayGrowPast(std::u16string_view script, double length, double bound) {
  glossa::LineCursor lines(script);
  while (!lines.AtEnd()) {
    std::u16string_view line = lines.Next();
    while (!line.empty() && line.front() == u' ') line.remove_prefix(1);
    while (!line.empty() && line.back() == u' ') line.remove_suffix(1);
    if (line != u"[Found]") continue;
    const std::u16string_view find = lines.Next();
    lines.Next();
    const std::u16string_view replacement = lines.Next();
    if (!find.empty() && replacement.size() > find.size()) {
      length *= static_cast<double>(replacement.size()) / static_cast<double>(find.size());
    }
    if (length > bound) return true;
  }
  return false;
}

std::u16string Tokens(const std::uint8_t* data, std::size_t size) {
  static const char16_t* const kTokens[] = {
      u"[Found]", u"\r\n", u"\r",  u"\n",  u" ",    u"a",          u"b",  u"ab",
      u"银",      u"行",   u"[F]", u"[C]", u"[HK]", u"  [Found] ", u"\t", u"\xD83D"};
  std::u16string text;
  for (std::size_t i = 0; i < size; ++i) text += kTokens[data[i] % std::size(kTokens)];
  return text;
}

std::u16string AsText(const std::uint8_t* data, std::size_t size, bool tokens) {
  if (tokens) return Tokens(data, size);
  return glossa::gbk::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glossa;
  if (size == 0) return 0;
  const std::size_t cut = 1 + (size - 1) * data[0] / 256;
  const bool tokens = (data[0] & 1) != 0;
  const std::u16string script = AsText(data + 1, cut - 1, tokens);
  const std::u16string text = AsText(data + cut, size - cut, tokens);
  if (MayGrowPast(script, static_cast<double>(text.size()) + 1, 4000)) return 0;

  ScriptPassResult got = RunScriptPassOnText(script, text, nullptr);
  literal::PassOutcome want = literal::RunScriptPass(script, text);
  if (got.work_text != want.work_text || got.sections != want.sections ||
      got.incomplete_section != want.incomplete_section) {
    std::abort();
  }
  return 0;
}

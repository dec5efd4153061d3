// The pass on arbitrary scripts and working texts, held to the plain
// algorithm. The first byte says where the script ends and the text begins;
// when it is odd, each further byte stands for one of a few tokens (markers,
// line ends, characters), so that whole sections are common, and otherwise
// the bytes are decoded as GBK.
// Both run with a limit of 4000 units on the working text, which scripts that
// grow it ("a" to "aa" repeated doubles it with every section) reach.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "base/gbk_codec.h"
#include "engine/script_pass.h"
#include "tests/engine/literal_algorithms.h"

namespace {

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
  constexpr std::size_t kLimit = 4000;

  ScriptPassResult got = RunScriptPassOnText(script, text, nullptr, kLimit);
  literal::PassOutcome want = literal::RunScriptPass(script, text, kLimit);
  if (got.work_text != want.work_text || got.sections != want.sections ||
      got.incomplete_section != want.incomplete_section ||
      got.overflow_section != want.overflow_section) {
    std::abort();
  }
  return 0;
}

// Generated inputs of the size of a real request: a Chinese text of the text
// limit, a dictionary-like replacement script and a template with the fixed
// layout of the splice.
#pragma once

#include <cstddef>
#include <string>

namespace glossa::bench {

struct Inputs {
  std::u16string text;       // the user's text
  std::string script_bytes;  // GBK
  std::string template_bytes;
  std::size_t sections = 0;
};

// `sections` sections: one per GB2312 first-level character with a reading,
// then word sections on the marked-up forms that change a reading, as a real
// script is laid out. The text mixes single characters, drawn with a skewed
// frequency, and words of the script.
Inputs MakeInputs(std::size_t text_length, std::size_t sections, std::size_t template_length,
                  unsigned seed);

// `sections` sections of the same kinds as MakeInputs' script, over the
// second level of GB2312, which no text of MakeInputs holds: their keys are
// never in such a text. GBK, to be put after a script of MakeInputs.
std::string PaddingSections(std::size_t sections, unsigned seed);

}  // namespace glossa::bench

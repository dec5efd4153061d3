// Compiles a replacement script's decoded text into the image the pass reads
// (engine/script_format.h): the sections parsed as engine/script.h says, their
// texts cut into shared pieces, each filed under its key
// (engine/section_keys.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "engine/content_hash.h"

namespace glossa {

// A section added to a script as it is compiled.
struct AddedSection {
  std::u16string find;
  std::u16string replacement;
};

// Sections a caller adds to a script as it is compiled (the user's word
// lists, engine/user_words.h), each given marker line 0. The compiler calls
// Before with each of the script's sections in file order and then AtEnd
// once, which leaves the additions ready for another compilation.
class SectionAdditions {
 public:
  virtual ~SectionAdditions() = default;
  // Names what is added, for the image's header and the cache: equal
  // additions give equal hashes.
  virtual ContentHash hash() const = 0;
  // Called before a compilation with the additions, which only a script
  // that is not in the cache with them needs: what they need to be made
  // (a list parsed) is done here, and a failure fails the load.
  virtual Status Prepare() { return Status::Ok(); }
  // Appends to `added` the sections to go before the script's section
  // (`find`, `replacement`).
  virtual void Before(std::u16string_view find, std::u16string_view replacement,
                      std::vector<AddedSection>& added) = 0;
  // Appends the sections to go after the script's last.
  virtual void AtEnd(std::vector<AddedSection>& added) = 0;
};

// The image of the script `text`, of fewer than 2^31 units. `source_size` and `source_hash` name
// the file it was decoded from (0 and {} for a text from no file), `damaged_line` the line of its
// first damaged byte (0: none). Takes time linear in the text, and besides the text a little more
// than the image's size in memory while it works.
std::string CompileScript(std::u16string_view text, std::uint64_t source_size,
                          const ContentHash& source_hash, std::size_t damaged_line,
                          SectionAdditions* additions = nullptr);

// The same image for a script file's bytes as CompileScript gives for their DecodeDataText
// (base/text_file.h), with their size and HashOf as the source's. A GBK script, as the shipped
// ones are, is compiled without ever holding the decoded text: each section's
// lines are decoded as they are read, and the bytes are let go once they are read, before the
// image is laid out. A script of 100 MB, whose text would take 200 MB, compiles in under 200 MB.
std::string CompileScriptBytes(std::string&& bytes, SectionAdditions* additions = nullptr);

}  // namespace glossa

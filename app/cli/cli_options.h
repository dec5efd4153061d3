// The command line of glossa-annotate, parsed into values.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/status.h"
#include "base/user_text.h"
#include "engine/known_characters.h"
#include "render/pinyin_marks.h"

namespace glossa::cli {

enum class Mode { kAnnotate, kMarkup, kInspect, kRender, kHelp, kVersion };

// How many exports the command line knows: the rows of the exporter table.
std::size_t ExportCount();

struct Options {
  Mode mode = Mode::kAnnotate;
  std::vector<std::filesystem::path> inputs;  // "-" is standard input; none means standard input
  std::filesystem::path output;               // -o: a file (one input) or a folder (several)
  std::filesystem::path script;               // --script; empty: the default
  std::filesystem::path template_path;        // --template; empty: the default
  bool quiet = false;
  // The exports of the pages (--pdf, --html, ...), one path for each row of
  // the exporter table (job/exporters.h), in its order; empty: not written.
  // With several inputs, folders. --render exports the documents given as
  // inputs; --no-pm6 exports only.
  std::vector<std::filesystem::path> exports = std::vector<std::filesystem::path>(ExportCount());
  bool write_document = true;
  // How the text goes into rows and documents: --flow runs line breaks on;
  // --single writes one document of the first 4700 characters; --break-mark
  // and --break-after are the line-break marks (UTF-8).
  bool line_breaks = true;
  bool single_document = false;
  std::string break_mark;
  std::string break_after;
  EncodingChoice encoding = EncodingChoice::kDetect;  // --encoding
  bool template_check = true;                         // false with --no-template-check
  // --design: a named design (data/designs) or a design file, whose template
  // is made in the cache folder (pm6/design_template.h); excludes --template.
  std::string design;
  // --tones: how the exports show the tones (render/pinyin_marks.h).
  render::ToneStyle tones = render::ToneStyle::kMarks;
  // --known: the characters the pupils know, whose cells get no pinyin
  // (engine/known_characters.h).
  std::filesystem::path known;
  // Its characters, read by the run before its jobs (not by ParseOptions).
  std::shared_ptr<const KnownCharacters> known_characters;
  // --doubts: list the characters read by their doubtful default (one line
  // each on standard output, after the documents).
  bool list_doubts = false;
  // --explain: print each character's reading and what decided it, instead
  // of writing a document.
  bool explain = false;
  // The word lists applied over the script: the user's own words.txt unless
  // --no-user-words, then each --words FILE in order.
  std::vector<std::filesystem::path> word_lists;
  bool user_words = true;

  bool any_export() const;
};

// Parses argv[1..]. Fails with a message that says what is wrong.
Result<Options> ParseOptions(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

}  // namespace glossa::cli

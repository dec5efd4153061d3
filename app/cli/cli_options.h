// The command line of glossa-annotate, parsed into values.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/status.h"
#include "base/user_text.h"

namespace glossa::cli {

enum class Mode { kAnnotate, kMarkup, kInspect, kRender, kHelp, kVersion };

struct Options {
  Mode mode = Mode::kAnnotate;
  std::vector<std::filesystem::path> inputs;  // "-" is standard input; none means standard input
  std::filesystem::path output;               // -o: a file (one input) or a folder (several)
  std::filesystem::path script;               // --script; empty: the default
  std::filesystem::path template_path;        // --template; empty: the default
  bool quiet = false;
  // --pdf and --html: the exports of the pages; with several inputs, folders.
  // --render exports the documents given as inputs; --no-pm6 exports only.
  std::filesystem::path pdf;
  std::filesystem::path html;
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
};

// Parses argv[1..]. Fails with a message that says what is wrong.
Result<Options> ParseOptions(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

}  // namespace glossa::cli

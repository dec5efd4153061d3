// The jobs of one command line: which input goes to which document, planned
// whole before anything is read or written, so that a bad combination fails
// without half a batch done.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/cli_options.h"
#include "base/status.h"
#include "job/job.h"

namespace glossa::cli {

// Where one input's documents and its exports go.
struct Job {
  std::filesystem::path input;   // "-" for standard input
  std::filesystem::path output;  // the first document; empty in markup mode and with --no-pm6
  std::vector<job::ExportTarget> exports;  // in the exporter table's order
};

// The script and the template a run reads.
struct DataPaths {
  std::filesystem::path script;
  std::filesystem::path template_path;
};

// The files a run reads besides its inputs, each with what it is read as
// ("the script"): the script, the template, the list of known characters
// and the design file, which no document or export may replace.
std::vector<std::pair<std::filesystem::path, std::string>> DataFilesRead(const Options& options,
                                                                         const DataPaths& data);

// One job for each input of `options` (standard input when there is none).
// A document goes to -o (a file for one input, an existing folder for
// several), else beside its input as INPUT.pm6; standard input and inputs that
// are no regular file (a pipe, /dev/stdin, <(cat poem.txt)) give PMOUTPUT.pm6
// in the current folder. The exports (--pdf, --html, ...) go where ExportPath
// says. Fails (kInvalidData, detail() in English) when -o names no usable
// place, when two outputs would be one file, and when an output would replace
// a file the run reads: an input or one of DataFilesRead. Looks at the
// file system, writes nothing.
Result<std::vector<Job>> PlanJobs(const Options& options, const DataPaths& data);

// The export of `input` that an export option (`option`, naming `path`) asks
// for: `path` itself, or INPUT`extension` in `path` when it is a folder, as
// it must be with several inputs (`input_count`).
Result<std::filesystem::path> ExportPath(const std::filesystem::path& path,
                                         const std::string& option,
                                         const std::filesystem::path& input,
                                         std::size_t input_count, const char* extension);

}  // namespace glossa::cli

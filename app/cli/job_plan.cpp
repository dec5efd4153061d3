/*
 * Turns the parsed command line into a list of jobs, or into the first reason it cannot be carried
 * out. PlanJobs checks the -o path, collects the files the run will read, gives each input its
 * document, and last plans the exports through ExportPath. Two maps keyed by normalised path keep
 * outputs from replacing a read file or one another: one holds the files read, the other the
 * outputs planned so far. The file system is queried but not changed, so a failure here leaves
 * nothing half written.
 */
#include "app/cli/job_plan.h"

#include <map>
#include <string>
#include <system_error>
#include <tuple>

#include "pm6/design_file.h"

namespace glossa::cli {
namespace fs = std::filesystem;

namespace {

std::string Quote(const fs::path& p) { return PathForMessage(p); }

// Standard input, or a pipe or device named as a file: no name to go by.
bool IsStream(const fs::path& input) {
  std::error_code ec;
  return input == "-" ||
         (fs::exists(input, ec) && !fs::is_regular_file(input, ec) && !fs::is_directory(input, ec));
}

// Swaps just the last extension: poem.txt becomes poem.pm6 and a.b.txt becomes a.b.pm6. An input
// already called poem.pm6 keeps its name, and PlanJobs refuses it if the document would land on
// the input.
fs::path DefaultDocumentName(const fs::path& input) {
  if (IsStream(input)) return "PMOUTPUT.pm6";
  fs::path name = input.filename();
  name.replace_extension(".pm6");
  return name;
}

// "-" stands for standard input among the inputs; as an output it would be
// a file of that name, which is never what was meant.
Status RefuseStandardOutput(const fs::path& path, const std::string& option) {
  if (path != "-") return Status::Ok();
  return Status::InvalidData(option + " - would write a file named \"-\": documents and " +
                             "exports go to files (name ./- for that one)");
}

}  // namespace

Result<fs::path> ExportPath(const fs::path& path, const std::string& option, const fs::path& input,
                            std::size_t input_count, const char* extension) {
  if (Status refused = RefuseStandardOutput(path, option); !refused.ok()) return refused;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    // The document name is the base, so poem.txt with extension .html gives poem.html and a stream
    // gives PMOUTPUT.html.
    fs::path name = DefaultDocumentName(input);
    name.replace_extension(extension);
    return path / name;
  }
  if (input_count > 1) {
    return Status::InvalidData("with several inputs, " + option +
                               " must name an existing folder: " + Quote(path));
  }
  if (!path.has_filename()) return Status::InvalidData("no such folder: " + Quote(path));
  // A bare name such as poem.pdf has an empty parent path, which is_directory would not accept, so
  // the current folder stands in for it.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) {
    return Status::InvalidData("the folder of " + Quote(path) +
                               " does not exist: " + Quote(folder));
  }
  return path;
}

std::vector<std::pair<fs::path, std::string>> DataFilesRead(const Options& options,
                                                            const DataPaths& data) {
  std::vector<std::pair<fs::path, std::string>> files = {{data.script, "the script"},
                                                         {data.template_path, "the template"}};
  if (!options.known.empty()) files.emplace_back(options.known, "the list of known characters");
  // A design given by its path (a folder part or the design extension), not
  // by its name.
  const fs::path design(options.design);
  if (!options.design.empty() &&
      (design.has_parent_path() || design.extension() == pm6::kDesignExtension)) {
    files.emplace_back(design, "the design");
  }
  return files;
}

Result<std::vector<Job>> PlanJobs(const Options& options, const DataPaths& data) {
  std::vector<fs::path> inputs = options.inputs;
  if (inputs.empty()) inputs.emplace_back("-");
  std::vector<Job> jobs;
  if (Status refused = RefuseStandardOutput(options.output, "-o"); !refused.ok()) return refused;
  std::error_code ec;
  const bool output_is_dir = !options.output.empty() && fs::is_directory(options.output, ec);
  if (inputs.size() > 1 && !options.output.empty() && !output_is_dir) {
    return Status::InvalidData("with several inputs, -o must name an existing folder: " +
                               Quote(options.output));
  }
  if (!options.output.empty() && !output_is_dir) {
    // "out/" names a folder; any other -o a document in a folder that must exist.
    if (!options.output.has_filename()) {
      return Status::InvalidData("no such folder: " + Quote(options.output));
    }
    const fs::path folder =
        options.output.has_parent_path() ? options.output.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
      return Status::InvalidData("the folder of " + Quote(options.output) +
                                 " does not exist: " + Quote(folder));
    }
  }
  std::map<fs::path, std::string> read_files;  // normalised path -> what the run reads it as
  if (options.mode == Mode::kAnnotate) {
    for (const auto& [path, what] : DataFilesRead(options, data)) {
      // weakly_canonical resolves links in the part of a path that exists and tidies the rest, so
      // two spellings of one file share a key even if the file is yet to be made. emplace keeps
      // the first entry: a file that is both script and input is reported as the script.
      read_files.emplace(fs::weakly_canonical(path, ec), what);
    }
    for (const fs::path& input : inputs) {
      if (input != "-") read_files.emplace(fs::weakly_canonical(input, ec), "an input");
    }
  }
  // Shared by documents and exports. The documents of all inputs are entered before the first
  // export is planned, so an export that clashes with a later input's document is found as well.
  std::map<fs::path, fs::path> seen;  // normalised output -> input
  for (const fs::path& input : inputs) {
    Job job{input, {}, {}};
    if (options.mode == Mode::kAnnotate && options.write_document) {
      if (output_is_dir) {
        job.output = options.output / DefaultDocumentName(input);
      } else if (!options.output.empty()) {
        job.output = options.output;
      } else if (IsStream(input)) {
        job.output = DefaultDocumentName(input);
      } else {
        job.output = input.parent_path() / DefaultDocumentName(input);
      }
      const fs::path key = fs::weakly_canonical(job.output, ec);
      // Tested before the general lookup, which also holds this input, so that the message can say
      // it is the document's own input.
      if (input != "-" && key == fs::weakly_canonical(input, ec)) {
        return Status::InvalidData("the document would replace its own input: " + Quote(input));
      }
      if (auto it = read_files.find(key); it != read_files.end()) {
        return Status::InvalidData("the document would replace " + it->second + ": " +
                                   Quote(job.output));
      }
      // With -o out, a/poem.txt and b/poem.txt both give out/poem.pm6; the second fails here, and
      // the map supplies the first input for the message.
      if (auto it = seen.find(key); it != seen.end()) {
        return Status::InvalidData(Quote(it->second) + " and " + Quote(input) +
                                   " would both be written to " + Quote(job.output));
      }
      seen.emplace(key, input);
    }
    jobs.push_back(std::move(job));
  }
  // The exports, planned as the documents are: none may replace a file the
  // run reads, a document or another export.
  if (options.mode == Mode::kAnnotate) {
    const auto exporters = job::Exporters();
    for (Job& job : jobs) {
      for (std::size_t e = 0; e < exporters.size(); ++e) {
        // Row e of the table and entry e of options.exports belong together, so the two must keep
        // the same length and order.
        const fs::path* path = &options.exports[e];
        const std::string option(exporters[e].option);
        const std::string extension(exporters[e].extension);
        if (path->empty()) continue;
        Result<fs::path> planned =
            ExportPath(*path, option, job.input, inputs.size(), extension.c_str());
        if (!planned.ok()) return planned.status();
        const fs::path key = fs::weakly_canonical(planned.value(), ec);
        if (auto it = read_files.find(key); it != read_files.end()) {
          return Status::InvalidData("the " + option + " export would replace " + it->second +
                                     ": " + Quote(planned.value()));
        }
        if (auto it = seen.find(key); it != seen.end()) {
          return Status::InvalidData(Quote(planned.value()) + " would be written twice");
        }
        seen.emplace(key, job.input);
        // The target keeps the address of its table row, so the rows must outlive the returned
        // jobs. planned is moved from here, after its last use.
        job.exports.push_back({&exporters[e], std::move(planned).value()});
      }
    }
  }
  return jobs;
}

}  // namespace glossa::cli

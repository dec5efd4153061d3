// The command line's options and the planning of its jobs, from any words
// (the input split at NUL bytes): parsing either fails with a message or
// gives options, and a plan, when there is one, never writes a document or an
// export over an input, the script, the template or another output. The plan
// only looks at the file system.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli/cli_options.h"
#include "app/cli/job_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  using namespace glossa::cli;
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size && args.size() <= 32; ++i) {
    if (data[i] == '\0') {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  glossa::Result<Options> options = ParseOptions(args);
  if (!options.ok()) {
    if (options.status().message().empty()) std::abort();
    return 0;
  }
  if (options->mode != Mode::kAnnotate && options->mode != Mode::kMarkup) return 0;
  const DataPaths data_paths{"fuzz-data/RUBETA.DAT", "fuzz-data/RUBETA.PRO"};
  glossa::Result<std::vector<Job>> jobs = PlanJobs(options.value(), data_paths);
  if (!jobs.ok()) {
    if (jobs.status().message().empty()) std::abort();
    return 0;
  }
  std::error_code ec;
  std::set<fs::path> read = {fs::weakly_canonical(data_paths.script, ec),
                             fs::weakly_canonical(data_paths.template_path, ec)};
  for (const Job& job : jobs.value()) {
    if (job.input != "-") read.insert(fs::weakly_canonical(job.input, ec));
  }
  std::set<fs::path> written;
  for (const Job& job : jobs.value()) {
    std::vector<fs::path> outputs = {job.output};
    for (const glossa::job::ExportTarget& target : job.exports) outputs.push_back(target.path);
    for (const fs::path& output : outputs) {
      if (output.empty()) continue;
      const fs::path key = fs::weakly_canonical(output, ec);
      if (read.count(key) > 0 || !written.insert(key).second) std::abort();
    }
  }
  return 0;
}

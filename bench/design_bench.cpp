// The template of a page design: made the first time it is asked for (the
// generator and the write into the cache folder), and read back and checked
// after (nothing generated). Target: at most 300 ms the first time. The two
// are alternated round by round on this shared machine, for each named
// design; the figures are printed, nothing is gated.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pm6/design_file.h"
#include "pm6/design_template.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  constexpr int kRounds = 21;
  const fs::path data = GLOSSA_SOURCE_DATA_DIR;
  const fs::path cache =
      fs::temp_directory_path() / ("glossa-design-bench-" + std::to_string(::getpid()));
  int status = 0;
  for (const char* file :
       {"standard.design", "grade1-large.design", "grade2.design", "compact.design"}) {
    glossa::Result<glossa::pm6::NamedDesign> named =
        glossa::pm6::LoadDesignFile(data / "designs" / file);
    if (!named.ok()) {
      std::fprintf(stderr, "%s\n", named.status().message().c_str());
      return 1;
    }
    std::vector<double> first, after;
    for (int round = 0; round < kRounds; ++round) {
      fs::remove_all(cache);
      Clock::time_point start = Clock::now();
      glossa::Result<fs::path> made = glossa::pm6::DesignTemplateFile(named->design, cache);
      first.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      start = Clock::now();
      glossa::Result<fs::path> again = glossa::pm6::DesignTemplateFile(named->design, cache);
      after.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      if (!made.ok() || !again.ok() || made.value() != again.value()) {
        std::fprintf(stderr, "%s: the template was not kept\n", file);
        status = 1;
      }
    }
    const double worst_first = *std::max_element(first.begin(), first.end());
    std::printf(
        "%-20s %-12s first time: median %6.2f ms, worst %6.2f ms (target at most 300 ms); "
        "after, read back: median %5.2f ms\n",
        file, named->name.c_str(), 1000 * Median(first), 1000 * worst_first, 1000 * Median(after));
  }
  fs::remove_all(cache);
  return status;
}

// A batch through the command line: N texts of 500 characters each in one
// call of glossa-annotate, for N of 100, 1000 and 5000, alternated, best of
// three each. Prints the files a second and the peak memory of the process:
// the jobs run one after another, so the peak must not grow with N. Beside
// each batch, alternated with it, its write floor: as many files of the
// template's size written as a job writes its document (a temporary file
// written and flushed, renamed over the target, the folder flushed).
//
//   build/bin/bench_batch [ROUNDS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/gbk_codec.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct Run {
  double seconds = 0;
  long max_rss_kb = 0;
};

// Runs `args` (args[0] the program) and waits for it; exits on a failure.
Run Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.max_rss_kb = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", args[0].c_str());
    std::exit(1);
  }
  return run;
}

// Writes `count` files of `bytes` into `folder` durably, one after another,
// and gives the seconds it took.
double WriteFloor(const fs::path& folder, const std::string& bytes, std::size_t count) {
  const auto start = std::chrono::steady_clock::now();
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  for (std::size_t i = 0; i < count; ++i) {
    const fs::path target = folder / ("floor-" + std::to_string(i) + ".pm6");
    const fs::path temporary = folder / ".floor.tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0 ||
        ::fsync(dir) != 0) {
      std::perror("the write floor");
      std::exit(1);
    }
  }
  ::close(dir);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  if (argc > 2 || rounds < 1) {
    std::fprintf(stderr, "usage: bench_batch [ROUNDS]  (ROUNDS at least 1; 3 if not given)\n");
    return 2;
  }
  const fs::path program = fs::canonical("/proc/self/exe").parent_path() / "glossa-annotate";
  const fs::path folder = fs::temp_directory_path() / "glossa-bench-batch";
  fs::remove_all(folder);
  fs::create_directories(folder / "out");
  // 500 characters of the sample text, GBK as the shipped sample is.
  std::ifstream sample(fs::path(GLOSSA_SOURCE_DATA_DIR) / "sample.txt", std::ios::binary);
  std::string gbk((std::istreambuf_iterator<char>(sample)), {});
  std::u16string text = glossa::gbk::Decode(gbk);
  while (text.size() < 500) text += text;
  text.resize(500);
  const std::string bytes = glossa::gbk::Encode(text).value();
  const std::vector<std::size_t> sizes = {100, 1000, 5000};
  std::vector<std::vector<std::string>> commands;
  for (std::size_t n : sizes) {
    std::vector<std::string> args = {program.string(), "-q", "-o", (folder / "out").string()};
    for (std::size_t i = 0; i < n; ++i) {
      const fs::path input = folder / ("text-" + std::to_string(i) + ".txt");
      if (!fs::exists(input)) std::ofstream(input, std::ios::binary) << bytes;
      args.push_back(input.string());
    }
    commands.push_back(std::move(args));
  }
  Spawn(commands[0]);  // the compiled script and the template's index in the cache
  std::ifstream template_file(fs::path(GLOSSA_SOURCE_DATA_DIR) / "RUBETA.PRO", std::ios::binary);
  const std::string template_bytes((std::istreambuf_iterator<char>(template_file)), {});
  fs::create_directories(folder / "floor");
  std::vector<Run> best(sizes.size(), Run{1e9, 0});
  std::vector<double> floor(sizes.size(), 1e9);
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < sizes.size(); ++k) {
      const Run run = Spawn(commands[k]);
      best[k].seconds = std::min(best[k].seconds, run.seconds);
      best[k].max_rss_kb = std::max(best[k].max_rss_kb, run.max_rss_kb);
      floor[k] = std::min(floor[k], WriteFloor(folder / "floor", template_bytes, sizes[k]));
    }
  }
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    std::printf(
        "batch of %5zu files: %7.2f s, %6.0f files/s, peak %6.1f MiB; write floor %7.2f s, "
        "%6.0f files/s: %.2fx the floor\n",
        sizes[k], best[k].seconds, static_cast<double>(sizes[k]) / best[k].seconds,
        static_cast<double>(best[k].max_rss_kb) / 1024.0, floor[k],
        static_cast<double>(sizes[k]) / floor[k], best[k].seconds / floor[k]);
  }
  std::printf("target: at least 600 files/s on this machine, the peak flat\n");
  fs::remove_all(folder);
  return 0;
}

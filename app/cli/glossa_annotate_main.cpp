// glossa-annotate: annotates text files into PageMaker documents without a
// window, with the same engine as the window program.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli/annotate_cli.h"

namespace {

std::filesystem::path ProgramDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  return exe.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  glossa::cli::Environment env{ProgramDir(argv[0]),
                               GLOSSA_SOURCE_DATA_DIR,
                               glossa::UserFoldersFromEnvironment(),
                               &std::cin,
                               &std::cout,
                               &std::cerr};
  const int status = glossa::cli::RunCli(args, env);
  std::cout.flush();
  return status;
}

// glossa-annotate as a function: the command line's whole behaviour with its
// streams and folders passed in, so that tests can run it in-process.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace glossa::cli {

struct Environment {
  std::filesystem::path program_dir;      // the folder of the program file
  std::filesystem::path source_data_dir;  // data/ of the source tree, used from a build tree
  std::istream* in;
  std::ostream* out;
  std::ostream* err;
};

// The data folder: `data` beside the program when it holds the script, else
// the source tree's when that exists, else `data` beside the program (whose
// files the error messages then name).
std::filesystem::path FindDataDir(const Environment& env);

// Runs the command line `args` (without the program name). Returns the exit
// status: 0 success, 1 a file failed, 2 a usage error. Every error is one
// line on env.err starting with "glossa-annotate: ".
int RunCli(const std::vector<std::string>& args, const Environment& env);

}  // namespace glossa::cli

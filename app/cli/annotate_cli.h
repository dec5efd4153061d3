// glossa-annotate as a function: the command line's whole behaviour with its
// streams and folders passed in, so that tests can run it in-process.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "base/data_location.h"

namespace glossa::cli {

struct Environment {
  std::filesystem::path program_dir;      // the folder of the program file
  std::filesystem::path source_data_dir;  // data/ of the source tree, used from a build tree
  UserFolders user;                       // the user's folders; empty fields: none
  std::istream* in;
  std::ostream* out;
  std::ostream* err;
};

// Where the default script and template are found: the shipped data folder
// of the program (base/data_location.h), with the user's edited copies first.
DataLocations FindDataDir(const Environment& env);

// Runs the command line `args` (without the program name). Returns the exit
// status: 0 success, 1 a file failed, 2 a usage error. Every error is one
// line on env.err starting with "glossa-annotate: ".
int RunCli(const std::vector<std::string>& args, const Environment& env);

}  // namespace glossa::cli

#pragma once
// Runs a built program of the kit for end-to-end tests.
#include <string>
#include <vector>

#include "platform/test_files.h"

namespace qvr {

struct ProgramResult {
  int exit_code = -1;
  std::string out;  ///< standard output
  std::string err;  ///< standard error
};

/// Runs `argv` (argv[0] a program of the build directory, such as "qvrinst", or an absolute
/// path) in the directory `cwd`, with standard input from /dev/null and the build directory
/// first on PATH, and waits for it. `env` holds settings ("NAME=value") made after that.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::vector<std::string>& env = {});

}  // namespace qvr

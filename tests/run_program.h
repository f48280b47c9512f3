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

/// Runs `argv` in the directory `cwd`, with standard input from /dev/null and the build
/// directory first on PATH, and waits for it. argv[0] is a program of the build directory
/// ("qvrinst"), or a path, absolute or from `cwd` ("./QVRINST.EXE", as a user starts a
/// package's own installer). `env` holds settings ("NAME=value") made after that.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::vector<std::string>& env = {});

}  // namespace qvr

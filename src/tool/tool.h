#pragma once
#include <string>
#include <vector>

namespace qvr {

/// One qvrtool command: its name, a line of help, and the function that runs it with the
/// arguments after the command name; the result is the exit code.
struct ToolCommand {
  const char* name;
  const char* usage;
  int (*run)(const std::vector<std::string>& args);
};

/// Every qvrtool command, in the order the help lists them.
const std::vector<ToolCommand>& ToolCommands();

}  // namespace qvr

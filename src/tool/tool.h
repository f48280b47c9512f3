#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

/// The exit codes of every qvrtool command, one rule for all.
enum ToolExit : int {
  kToolDone = 0,     ///< the work is done; notes on standard error may come with it
  kToolFailed = 1,   ///< a file given is damaged or holds nothing to show, or the output
                     ///< cannot be written
  kToolRefused = 2,  ///< bad usage, arguments that cannot be taken, or an input that cannot
                     ///< be read; nothing was done
};

/// One qvrtool command: its name, its arguments as the usage line shows them, a line for the
/// help, and the function that runs it with the arguments after the command name and gives
/// the exit code.
struct ToolCommand {
  const char* name;
  const char* arguments;
  const char* what;
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

/// Every qvrtool command, in the order the help lists them.
const std::vector<ToolCommand>& ToolCommands();

/// "usage: qvrtool COMMAND ARGUMENTS" of the named command on `err`; kToolRefused.
int UsageError(std::ostream& err, std::string_view command);
/// "qvrtool: PATH: cannot read: WHY" on `err`; kToolRefused.
int CannotRead(std::ostream& err, const std::string& path, const std::string& why);

/// "qvrtool: PATH: cannot write: WHY" on `err`; kToolFailed.
int CannotWrite(std::ostream& err, const std::string& path, const std::string& why);

}  // namespace qvr

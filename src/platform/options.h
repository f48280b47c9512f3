#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qvr {

/// The command line of the kit's programs.
struct Options {
  std::string program = "qvr";       ///< the program's name, for messages
  std::map<char, std::string> drives;  ///< --drive X=DIR
  char lastdrive = 0;                  ///< --lastdrive X
  bool mono = false;                   ///< --mono, or NO_COLOR set
  std::optional<std::string> keys;     ///< --keys SCRIPT (the script text, @FILE read)
  bool headless = false;               ///< --headless, or implied by --keys
  std::string screen_file;             ///< --screen FILE
  std::string screen_raw_file;         ///< --screen-raw FILE
  std::string printer;                 ///< --printer TARGET (empty: the default)
  std::string run_with;                ///< --run-with CMD
  bool help = false;
  bool version = false;
  std::vector<std::string> arguments;  ///< the arguments that are not options
};

/// Which options a program takes.
enum class OptionSet { kInstaller, kConverter };

/// Parses argv; on a fault returns false with a one-line message in `error`.
bool ParseOptions(int argc, char** argv, OptionSet set, Options& options, std::string& error);

/// The start of every kit program: parses the command line and answers --help and --version
/// on standard output. Returns the exit code when the program has nothing more to do (0 after
/// help or version, 2 after a one-line error on standard error), nothing when it should run.
std::optional<int> StartCommandLine(int argc, char** argv, OptionSet set,
                                    const std::string& version_line, Options& options);

/// The --help text of a program.
std::string UsageText(OptionSet set, const std::string& program);

/// The kit's version, as --version prints it.
inline constexpr const char* kKitVersion = "1.10";

}  // namespace qvr

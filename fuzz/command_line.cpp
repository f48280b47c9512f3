// The command line of each program from outside bytes, split into arguments at zero bytes:
// qvrinst's and qvrconv's options (then the drives they map, the key script they name and
// the menu letter), and qvrtool's commands. qvrtool runs in a scratch directory of its own
// and only on arguments without a slash, so that whatever it writes stays there.
#include <unistd.h>

#include <filesystem>

#include "app/app.h"
#include "fuzz/fuzz_support.h"
#include "platform/options.h"
#include "shell/shell.h"
#include "tool/tool.h"

namespace qvr::fuzz {
namespace {

namespace fs = std::filesystem;

// What a program does with its options before its first screen.
void UseOptions(const Options& options, OptionSet set) {
  UsageText(set, options.program);
  if (options.keys) {
    std::string error;
    ScriptKeys::Parse(*options.keys, error);
  }
  HeadlessMachine host;
  if (!host.machine.dos.Configure({options.drives, options.lastdrive, options.run_with}).empty())
    return;
  if (set != OptionSet::kInstaller) return;
  App app(host.machine);
  InitShell(app, options.arguments);
  const char choice = app.shell.MenuChoice;
  Check(choice == 0 || (choice >= 'A' && choice <= 'D'), "the pre-selection is a menu entry");
}

void StartProgram(std::vector<std::string> args, OptionSet set) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  Options options;
  std::optional<int> done;
  {
    Silenced quiet;
    done = StartCommandLine(static_cast<int>(args.size()), argv.data(), set, "version", options);
  }
  Check(!done || *done == 0 || *done == 2, "the command line ends with 0 or 2");
  if (!done) UseOptions(options, set);
}

// qvrtool's command table, as its main runs it, in a directory emptied after every run.
void RunTool(const std::vector<std::string>& args) {
  if (args.empty()) return;
  for (const std::string& arg : args)
    if (arg.find('/') != std::string::npos) return;
  // libFuzzer names its corpus and artifacts relative to where it started.
  const std::string home = fs::current_path();
  // One level below a directory that is emptied too, so that ".." stays in the scratch area.
  const std::string work = FreshDir("tool") + "/work";
  fs::create_directory(work);
  Check(chdir(work.c_str()) == 0, "the work directory is entered");
  NullStream out, err;
  for (const ToolCommand& command : ToolCommands())
    if (args[0] == command.name) command.run({args.begin() + 1, args.end()}, out, err);
  Check(chdir(home.c_str()) == 0, "the work directory is left");
}

}  // namespace
}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qvr::fuzz;
  const std::vector<std::string> args = Split(AsText(data, size), '\0', 24);
  StartProgram(args, qvr::OptionSet::kInstaller);
  StartProgram(args, qvr::OptionSet::kConverter);
  RunTool({args.begin() + 1, args.end()});
  return 0;
}

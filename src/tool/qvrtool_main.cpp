// qvrtool: the maker's side of the kit and a window into its files.
#include <csignal>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/quote.h"
#include "tool/tool.h"

namespace {

constexpr const char* kUsage = "usage: qvrtool COMMAND ...   (qvrtool --help lists the commands)\n";

std::string CommandLine(const qvr::ToolCommand& command) {
  return std::string("qvrtool ") + command.name + " " + command.arguments;
}

void PrintHelp(std::ostream& out) {
  out << "usage: qvrtool COMMAND ...\n\nCommands:\n";
  for (const auto& command : qvr::ToolCommands())
    out << "  " << CommandLine(command) << "\n      " << command.what << "\n";
  out << "\n  qvrtool --help | --version\n  qvrtool COMMAND --help\n\n"
      << "Exit codes: 0 done (notes may come on standard error); 1 a file given is\n"
      << "damaged or holds nothing to show, or the output cannot be written; 2 bad usage\n"
      << "or a file that cannot be read, and nothing done.\n";
}

int RunCommand(const qvr::ToolCommand& command, const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << "usage: " << CommandLine(command) << "\n  " << command.what << "\n";
    return qvr::kToolDone;
  }
  try {
    return command.run(args, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "qvrtool: out of memory\n";
    return qvr::kToolFailed;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit a write fails with EFBIG and the half file is removed, instead
  // of the signal ending the program with the half file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kUsage;
    return qvr::kToolRefused;
  }
  if (args[0] == "--help" || args[0] == "help") {
    PrintHelp(std::cout);
    return qvr::kToolDone;
  }
  if (args[0] == "--version") {
    std::cout << "qvrtool v" << qvr::kKitVersion << " (Basalt Ridge Software)\n";
    return qvr::kToolDone;
  }
  for (const auto& command : qvr::ToolCommands())
    if (args[0] == command.name) return RunCommand(command, {args.begin() + 1, args.end()});
  std::cerr << "qvrtool: unknown command '" << qvr::QuoteInput(args[0]) << "'\n" << kUsage;
  return qvr::kToolRefused;
}

// qvrtool: the maker's side of the kit and a window into its files.
#include <iostream>
#include <string>
#include <vector>

#include "platform/options.h"
#include "tool/tool.h"

namespace {

void PrintUsage(std::ostream& out) {
  out << "Usage: qvrtool COMMAND ...\n\nCommands:\n";
  for (const auto& command : qvr::ToolCommands()) out << "  " << command.usage << "\n";
  out << "\n  qvrtool --help | --version\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintUsage(std::cerr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "help") {
    PrintUsage(std::cout);
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << "qvrtool v" << qvr::kKitVersion << " (Basalt Ridge Software)\n";
    return 0;
  }
  for (const auto& command : qvr::ToolCommands()) {
    if (args[0] == command.name) return command.run({args.begin() + 1, args.end()});
  }
  std::cerr << "qvrtool: unknown command '" << args[0] << "'\n";
  PrintUsage(std::cerr);
  return 2;
}

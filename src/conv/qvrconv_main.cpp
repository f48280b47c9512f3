// qvrconv: converts the old phone directory SUPP\QVR.P of the current directory into
// SUPP\QVRHST.FON. A console program: its messages go to standard output (and to the screen
// that --screen writes), a run-time error report to standard error.
#include <iostream>

#include "platform/options.h"
#include "conv/convert.h"

int main(int argc, char** argv) {
  using namespace qvr;
  Options options;
  std::string version = std::string("qvrconv v") + kKitVersion + " (Basalt Ridge Software)";
  if (auto done = StartCommandLine(argc, argv, OptionSet::kConverter, version, options))
    return *done;
  // The converter works on fixed names; a name given to it would be silently passed over.
  if (!options.arguments.empty()) {
    std::cerr << options.program << ": takes no arguments (see --help)\n";
    return 2;
  }
  return RunConvertDirectory(options, std::cout);
}

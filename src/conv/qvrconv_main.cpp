// qvrconv: converts the old phone directory SUPP\QVR.P of the current directory into
// SUPP\QVRHST.FON. A console program: its messages go to standard output (and to the screen
// that --screen writes), a run-time error report to standard error.
#include <iostream>

#include "common/options.h"
#include "conv/convert.h"

int main(int argc, char** argv) {
  using namespace qvr;
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, OptionSet::kConverter, options, error)) {
    std::cerr << options.program << ": " << error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << UsageText(OptionSet::kConverter, options.program);
    return 0;
  }
  if (options.version) {
    std::cout << "qvrconv v" << kKitVersion << " (Basalt Ridge Software)\n";
    return 0;
  }
  return RunConvertDirectory(options, std::cout);
}

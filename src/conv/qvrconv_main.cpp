// qvrconv: converts the old phone directory SUPP\QVR.P into SUPP\QVRHST.FON.
#include <iostream>

#include "common/options.h"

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
  std::cout << "QVRCONV v" << kKitVersion << " (Basalt Ridge Software)\n";
  return 0;
}

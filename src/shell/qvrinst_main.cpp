// qvrinst: the QVR HST installer.
#include <iostream>

#include "common/host.h"
#include "common/options.h"
#include "drivetable/drive_table.h"
#include "info/info_pages.h"
#include "install/install.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  using namespace qvr;
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, OptionSet::kInstaller, options, error)) {
    std::cerr << options.program << ": " << error << " (see --help)\n";
    return 2;
  }
  if (options.help) {
    std::cout << UsageText(OptionSet::kInstaller, options.program);
    return 0;
  }
  if (options.version) {
    std::cout << "QVRINST v" << kKitVersion << " (Basalt Ridge Software)\n";
    return 0;
  }
  const MenuActions actions{InstallPackage, BuildDriveTable, InformationPages};
  return RunOnHost(options, [&](Host& host) {
    App app(host);
    return RunInstaller(app, options.arguments, actions);
  });
}

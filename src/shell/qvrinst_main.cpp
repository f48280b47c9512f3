// qvrinst: the QVR HST installer.
#include "platform/end_request.h"
#include "platform/options.h"
#include "platform/run_on_machine.h"
#include "platform/terminal.h"
#include "drivetable/drive_table.h"
#include "info/info_pages.h"
#include "install/install.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  using namespace qvr;
  Options options;
  std::string version = std::string("QVRINST v") + kKitVersion + " (Basalt Ridge Software)";
  if (auto done = StartCommandLine(argc, argv, OptionSet::kInstaller, version, options))
    return *done;
  const MenuActions actions{InstallPackage, BuildDriveTable, InformationPages};
  // Headless runs too: an installation ended by a signal unwinds and cleans up after itself.
  EndRequestHandlers end_request_handlers;
  return RunOnMachine(options, [&](Machine& machine) {
    App app(machine);
    return RunInstaller(app, options.arguments, actions);
  }, [](bool mono, std::string& error) -> std::unique_ptr<Frontend> {
    return Terminal::Open(mono, error);
  });
}

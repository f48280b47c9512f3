#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace qvr {

/// qvrtool settings FILE: prints the settings block of a main program or transfer driver
/// field by field. Exit code 0, 1 when the file holds no block, 2 for bad usage or a file
/// that cannot be read.
int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// SettingsCommand on standard output and standard error, for the command table.
int RunSettingsCommand(const std::vector<std::string>& args);

}  // namespace qvr

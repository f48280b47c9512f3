#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace qvr {

/// `qvrtool settings FILE`: prints the settings block of a main program or transfer driver
/// field by field, reading only the search windows. kToolFailed when the file holds no
/// block, kToolRefused for bad usage or a file that cannot be read.
int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qvr

#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace qvr {

/// `qvrtool demo DIR`: a ready package to try the installer on: the master file
/// QUIVER_R.HST with stand-in program files that carry valid settings blocks, and the
/// installer itself as QVRINST.EXE. DIR is created when missing. kToolRefused for bad
/// usage, kToolFailed when the package cannot be written.
int Demo(const std::vector<std::string>& args, const std::string& installer_path,
         std::ostream& out, std::ostream& err);

/// The command, with the installer found beside the running qvrtool.
int DemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qvr

#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace qvr {

/// `qvrtool demo DIR`: a ready package to try the installer on: the master file
/// QUIVER_R.HST with stand-in program files that carry valid settings blocks, the installer
/// itself as QVRINST.EXE, and an old phone directory SUPP/QVR.P for the converter. The
/// stand-in QVRHST.EXE is a shell script that runs `qvrtool stand-in` from `kit_dir` (where
/// the built qvrinst and qvrtool lie). DIR is created when missing. kToolRefused for bad
/// usage, kToolFailed when the package cannot be written.
int Demo(const std::vector<std::string>& args, const std::string& kit_dir, std::ostream& out,
         std::ostream& err);

/// The command, with the kit found beside the running qvrtool.
int DemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qvr

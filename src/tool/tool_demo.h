#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace qvr {

/// `qvrtool demo DIR`: a ready package to try the installer on: the master file
/// QUIVER_R.HST with stand-in program files that carry valid settings blocks, the installer
/// itself (from `kit_dir`, where the built qvrinst lies) as QVRINST.EXE, and an old phone
/// directory SUPP/QVR.P for the converter. The stand-in QVRHST.EXE is a shell script that
/// runs `qvrtool stand-in` with the qvrtool on PATH. DIR is created when missing; it may
/// hold anything but the demo's files, unless it is a demo package made before, whose files
/// are replaced. kToolRefused for bad usage or a DIR where one of the demo's files is
/// someone else's (then nothing is written), kToolFailed when the package cannot be written.
int Demo(const std::vector<std::string>& args, const std::string& kit_dir, std::ostream& out,
         std::ostream& err);

/// The command, with the kit found beside the running qvrtool.
int DemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qvr

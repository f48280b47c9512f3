#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace qvr {

/// `qvrtool pack OUT FILE... [--into DIR]`: builds a master file from 1 to 10 machine files,
/// each under its own name upper-cased (DIR\NAME with --into) and with its own time stamp,
/// their data copied in steps. OUT is written whole or not at all, and never over one of
/// the files. kToolRefused for bad usage, a file that cannot be read or packed, or OUT among
/// the files; kToolFailed when OUT cannot be written.
int PackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qvr

#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace qvr {

/// `qvrtool pack OUT FILE... [--into DIR]`: builds a master file from 1 to 10 machine files,
/// each under its own name upper-cased (DIR\NAME with --into) and with its own time stamp.
/// OUT is written whole or not at all. Exit code 0, 2 for bad usage or input, 1 when OUT
/// cannot be written.
int Pack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// `qvrtool list MASTER`: the member table; a damaged master file (one the installer refuses)
/// is described and gives exit code 1, a file that cannot be read exit code 2. Odd entries
/// that install all the same get notes on `err` and leave the exit code 0.
int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The two commands on standard output and standard error, for the command table.
int PackCommand(const std::vector<std::string>& args);
int ListCommand(const std::vector<std::string>& args);

}  // namespace qvr

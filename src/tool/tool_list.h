#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace qvr {

/// `qvrtool list MASTER`: the member table. A file the installer refuses (a damaged
/// directory or entry, a name no file can take) or one that cannot be a master file (no
/// member, yet bytes behind the directory) is described and gives kToolFailed. Entries that
/// install all the same, names written twice and bytes no member covers get notes on `err`.
int ListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qvr

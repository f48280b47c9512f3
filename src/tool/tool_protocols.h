#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace qvr {

/// `qvrtool protocols FILE`: a protocol list as a table, read record by record;
/// `qvrtool protocols --write-default FILE` writes the default list that a plain
/// installation writes. kToolFailed for a file that is not a list of whole entries or
/// cannot be written.
int ProtocolsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qvr

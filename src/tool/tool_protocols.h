#pragma once
#include <string>
#include <vector>

namespace qvr {

/// `qvrtool protocols FILE`: a protocol list as a table; `qvrtool protocols --write-default
/// FILE` writes the default list that a plain installation writes. Returns the exit code.
int RunProtocolsCommand(const std::vector<std::string>& args);

}  // namespace qvr

#pragma once
#include <string>
#include <vector>

namespace qvr {

/// `qvrtool phonebook FILE`: an old (SUPP\QVR.P, 81-byte entries) or new (SUPP\QVRHST.FON,
/// 98-byte entries) phone directory as a table, told apart by the file's name, else by its
/// size. Returns the exit code.
int RunPhonebookCommand(const std::vector<std::string>& args);

}  // namespace qvr

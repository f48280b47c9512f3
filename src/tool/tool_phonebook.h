#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace qvr {

/// `qvrtool phonebook FILE`: an old (SUPP\QVR.P, 81-byte entries) or new (SUPP\QVRHST.FON,
/// 98-byte entries) phone directory as a table, read record by record, told apart by the
/// file's name, else by its size. kToolFailed for a file that is empty, of neither kind or
/// not of whole entries.
int PhonebookCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qvr

#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "formats/master_table.h"

namespace qvr {

/// "1 member", "3 members".
std::string MemberCountText(size_t count);

/// The member table of a master file as a table: number, name, size, offset, date, time.
void PrintMemberTable(std::ostream& out, const std::vector<MemberEntry>& entries);

}  // namespace qvr

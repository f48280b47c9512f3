#pragma once
#include <string>

#include "app/app.h"
#include "formats/master_table.h"

namespace qvr {

/// Reads the master file's directory and prints the member count line; a master file that
/// cannot be opened or holds too many members ends the program with the install error screen.
MemberTable ReadMemberTable(App& app);
/// Copies member `index` (1-based) to InstallDir + its name and gives it the entry's stamp.
void ExtractMember(App& app, const MemberTable& table, int index);
/// Unpacks every member with a progress line each, then copies the installer beside them.
void InstallMembers(App& app, const std::string& StartDir);
/// Copies the installer's own file into InstallDir unless that is the directory it runs from.
void CopyInstaller(App& app, const std::string& StartDir);
/// Copies a file of the current directory to InstallDir under the same name and stamp.
void CopyToInstallDir(App& app, const std::string& fileName);

}  // namespace qvr

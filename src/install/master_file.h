#pragma once
#include <string>

#include "app/app.h"
#include "formats/master_table.h"
#include "install/staged_files.h"

namespace qvr {

/// Reads the master file's directory and prints the member count line; a master file that
/// cannot be opened or holds too many members ends the program with the install error screen.
MemberTable ReadMemberTable(App& app);
/// Copies member `index` (1-based), staged for InstallDir + its name, with the entry's stamp.
void ExtractMember(App& app, const MemberTable& table, int index, StagedFiles& staged);
/// Unpacks every member with a progress line each and stages the installer's copy beside
/// them, then puts them all in place at once. A failure on the way leaves the install
/// directory as it was; the caller's `staged` can still take the new files back until it is
/// finished.
void InstallMembers(App& app, const std::string& StartDir, StagedFiles& staged);
/// Copies the installer's own file into InstallDir unless that is the directory it runs from.
void CopyInstaller(App& app, const std::string& StartDir, StagedFiles& staged);
/// Copies a file of the current directory, staged for InstallDir under the same name, with
/// the source's stamp.
void CopyToInstallDir(App& app, const std::string& fileName, StagedFiles& staged);

}  // namespace qvr

#pragma once
// Member names as the installer will use them: appended to the install directory and read
// by DOS, in which the install flow has made only the folders SUPP and LOGS.
#include <string>
#include <vector>

namespace qvr {

/// Whether the file layer can create a file under a member name that stays inside the
/// install directory: every step a name DOS reads (a longer one cut to 8.3, as DOS cuts it)
/// or ".", and a file name last.
bool DosCanCreate(const std::string& name);

/// The file a creatable member name lands on, relative to the install directory, as DOS
/// reads it: steps upper-cased and cut to 8.3, "." steps dropped, joined by backslashes.
/// Two names with the same target are one file.
std::string MemberTarget(const std::string& name);

/// Why the installer cannot create a member under a creatable name in any install
/// directory (it names a folder the install flow makes); empty when it can.
std::string FolderNameProblem(const std::string& name);

/// What to know about a creatable member name that installs all the same: not a strict 8.3
/// path; a folder the install flow does not make (the install stops there unless the folder
/// is in the install directory already); the installer's own name, which its copy replaces.
std::vector<std::string> MemberNameNotes(const std::string& name);

}  // namespace qvr

#pragma once
// The master file QUIVER_R.HST: a directory of 26-byte member records, then the members' data.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pstring.h"

namespace qvr {

/// The package file that the installer unpacks, looked up in the current directory.
inline constexpr const char* kMasterFileName = "QUIVER_R.HST";
/// The installer's own program file, copied beside the package.
inline constexpr const char* kInstallerFileName = "QVRINST.EXE";
/// The most members a master file may hold (`MaxMembers`).
inline constexpr int kMaxMembers = 10;
/// One directory record of the master file in bytes.
inline constexpr int kMemberEntrySize = 26;

/// One member's directory record: where its data lies in the master file, what it is called
/// once unpacked and the stamp it gets there.
struct MemberEntry {
  PString<12> Name;
  int32_t Size = 0;
  int32_t Offset = 0;
  uint32_t Time = 0;  ///< packed DOS date and time
  uint8_t Count = 0;  ///< the number of members; meaningful in record 1 only
};

/// The master file's directory as read for one run of InstallMembers.
struct MemberTable {
  std::array<MemberEntry, kMaxMembers> Slots;
  uint8_t MemberCount = 0;
};

using MemberRecord = std::array<uint8_t, kMemberEntrySize>;

/// A directory record from its 26 stored bytes (little-endian numbers).
MemberEntry DecodeMemberEntry(const MemberRecord& record);
/// The 26 stored bytes of a directory record.
MemberRecord EncodeMemberEntry(const MemberEntry& entry);
/// The first `count` directory records of a master file's head, which holds at least
/// `count` records' bytes.
std::vector<MemberEntry> DecodeDirectory(std::string_view head, int count);

/// Empty when a member name stays inside the install directory once appended to it; else
/// why it does not (a drive, a leading backslash, a ".." step).
std::string MemberNameProblem(const std::string& name);
/// Whether an entry's data is a run of bytes that lies wholly inside a file of that size.
bool MemberDataInside(const MemberEntry& entry, int64_t file_size);

}  // namespace qvr

#pragma once
// Test helpers: master files laid out as the packer lays them out, and the DOS time stamps
// of host files.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/dos_time.h"
#include "platform/test_files.h"
#include "install/master_file.h"

namespace qvr {

/// One file to pack: its member name, its bytes and the stamp its entry carries.
struct Member {
  std::string name;
  std::string data;
  uint32_t time = PackDosTime({1994, 7, 15, 13, 45, 30});
};

/// A master file: the directory of the members, then their data back to back; `count` is
/// the MemberCount stored in record 1.
inline std::string PackMembers(const std::vector<Member>& members, int count) {
  std::string directory, data;
  int32_t offset = static_cast<int32_t>(members.size()) * kMemberEntrySize;
  for (const Member& m : members) {
    MemberEntry entry;
    entry.Name.SetPadded(m.name);
    entry.Size = static_cast<int32_t>(m.data.size());
    entry.Offset = offset + static_cast<int32_t>(data.size());
    entry.Time = m.time;
    MemberRecord record = EncodeMemberEntry(entry);
    directory.append(record.begin(), record.end());
    data += m.data;
  }
  if (!directory.empty()) directory[25] = static_cast<char>(count);
  return directory + data;
}

/// A host file's modification time as a DOS stamp.
inline uint32_t DosStampOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return DosTimeFromHost(st.st_mtime);
}

}  // namespace qvr

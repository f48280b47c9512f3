#pragma once
// Test helpers: master files laid out as the packer lays them out, and host files with DOS
// time stamps.
#include <fcntl.h>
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

/// Writes a host file and gives it a DOS stamp (0: the stamp of the write).
inline void WriteStampedFile(const std::string& path, const std::string& bytes, uint32_t stamp) {
  WriteFile(path, bytes);
  if (stamp == 0) return;
  timespec times[2] = {{HostTimeFromDos(stamp), 0}, {HostTimeFromDos(stamp), 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

/// A host file's modification time as a DOS stamp.
inline uint32_t DosStampOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return DosTimeFromHost(st.st_mtime);
}

}  // namespace qvr

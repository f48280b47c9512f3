#pragma once
// Test helpers for injected disk faults: the faults every file-writing step must survive, a
// run repeated with the n-th call of a kind failing for every n of a clean run, and a look at
// a whole directory tree to prove what a failed run left alone.
#include <gtest/gtest.h>
#include <utime.h>

#include <cerrno>
#include <filesystem>
#include <ctime>
#include <map>
#include <string>

#include "platform/dos_errors.h"
#include "platform/faulty_file_system.h"
#include "platform/test_files.h"

namespace qvr {

/// A call kind failing with an errno, and the DOS error number the program then reports.
struct DiskFault {
  FileCall call;
  int error;
  int dos_error;
  const char* name;
};

/// A full disk, a lost write and a refusal, for each call that puts bytes or names on a disk.
inline constexpr DiskFault kDiskFaults[] = {
    {FileCall::kWrite, ENOSPC, kDiskWriteError, "write ENOSPC"},
    {FileCall::kWrite, EIO, kAccessDenied, "write EIO"},
    {FileCall::kWrite, EACCES, kAccessDenied, "write EACCES"},
    {FileCall::kCreate, ENOSPC, kDiskWriteError, "create ENOSPC"},
    {FileCall::kCreate, EIO, kAccessDenied, "create EIO"},
    {FileCall::kCreate, EACCES, kAccessDenied, "create EACCES"},
    {FileCall::kRename, ENOSPC, kDiskWriteError, "rename ENOSPC"},
    {FileCall::kRename, EIO, kAccessDenied, "rename EIO"},
    {FileCall::kRename, EACCES, kAccessDenied, "rename EACCES"},
    {FileCall::kClose, ENOSPC, kDiskWriteError, "close ENOSPC"},
    {FileCall::kClose, EIO, kAccessDenied, "close EIO"},
    {FileCall::kClose, EACCES, kAccessDenied, "close EACCES"},
};

/// Runs `run` (which sets the disk up afresh, runs the step on the file system it is given and
/// returns an outcome) once cleanly to count the calls of the fault's kind, then once for each
/// n up to that count with the n-th call failing, handing the outcome to `check(n, outcome)`.
/// Returns the count, so that a test can insist that the step makes such calls at all.
template <class Run, class Check>
int ForEachFailingCall(const DiskFault& fault, Run run, Check check) {
  FaultyFileSystem clean;
  run(clean);
  const int count = clean.Calls(fault.call);
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE(std::string(fault.name) + ", call " + std::to_string(n) + " of " +
                 std::to_string(count));
    FaultyFileSystem files;
    files.FailCall(fault.call, n, fault.error);
    auto outcome = run(files);
    check(n, outcome);
  }
  return count;
}

/// What a directory tree holds: each entry's path below the root with its bytes and time of
/// last change (directories as "/"), for proving that a failed run left it as it was.
inline std::map<std::string, std::string> TreeContents(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    std::string relative = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      contents[relative] = "/";
      continue;
    }
    auto stamp = fs::last_write_time(entry.path()).time_since_epoch().count();
    contents[relative] = ReadFile(entry.path()) + "@" + std::to_string(stamp);
  }
  return contents;
}

/// Writes a file with a fixed old time of last change, so that a file made afresh for every
/// run of a step looks the same in TreeContents each time.
inline void WriteStampedFile(const std::filesystem::path& path, const std::string& bytes,
                             std::time_t modified = 700000000) {
  WriteFile(path, bytes);
  utimbuf times{modified, modified};
  utime(path.c_str(), &times);
}

/// The tree without the named entries: what a step must not touch beyond its targets.
inline std::map<std::string, std::string> Without(std::map<std::string, std::string> contents,
                                                  std::initializer_list<std::string> names) {
  for (const std::string& name : names) contents.erase(name);
  return contents;
}

}  // namespace qvr

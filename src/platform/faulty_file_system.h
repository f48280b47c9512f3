#pragma once
#include <array>
#include <atomic>

#include "platform/file_system.h"

namespace qvr {

/// A file system for tests: passes every call on to another one (the machine's, by default)
/// and counts the calls of each kind, except those chosen to fail. A failing call returns its
/// errno at once and touches nothing (a failing Close still closes), so that a test can make
/// the third write meet a full disk (ENOSPC), a create be refused (EACCES) or a close report
/// a lost write (EIO), and then look at what the program left on the real disk.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner = MachineFiles()) : inner_(inner) {}

  /// Makes the `nth` call of kind `call` from now on fail with `error` (1: the very next
  /// one); with `from_then_on` every later call of that kind fails as well, as a full disk
  /// stays full. Replaces an earlier plan for that kind.
  void FailCall(FileCall call, int nth, int error, bool from_then_on = false);
  /// Drops every planned failure; the calls go through again.
  void Heal();
  /// The calls of a kind made so far, failed ones included.
  int Calls(FileCall call) const { return calls_[Index(call)]; }

  int Open(const std::string& path, OpenMode mode, int& fd) override;
  int Create(const std::string& path, bool must_be_new, int& fd) override;
  int Read(int fd, void* buffer, size_t count, size_t& got) override;
  int Write(int fd, const void* buffer, size_t count, size_t& written) override;
  int Copy(int from_fd, int to_fd, size_t count, size_t& copied) override;
  int Seek(int fd, int64_t position) override;
  int Tell(int fd, int64_t& position) override;
  int Truncate(int fd, int64_t size) override;
  int StatOpen(int fd, FileStatus& status) override;
  int SetTime(int fd, std::time_t modified) override;
  int Close(int fd) override;
  int Stat(const std::string& path, bool follow_link, FileStatus& status) override;
  int List(const std::string& dir, std::vector<ListedName>& names) override;
  int RealPath(const std::string& path, std::string& real) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int MakeDir(const std::string& path) override;
  int RemoveDir(const std::string& path) override;

 private:
  struct Plan {
    int at = 0;  ///< the count of the call that fails; 0: none
    int error = 0;
    bool from_then_on = false;
  };

  static size_t Index(FileCall call) { return static_cast<size_t>(call); }
  /// Counts a call; the errno it is to fail with, else 0.
  int Fault(FileCall call);

  FileSystem& inner_;
  /// Counted from any thread (the converter writes on one of its own).
  std::array<std::atomic<int>, kFileCallKinds> calls_{};
  std::array<Plan, kFileCallKinds> plans_{};
};

}  // namespace qvr

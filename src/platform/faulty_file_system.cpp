/*
 * Wraps another FileSystem so that a test can make chosen calls fail without touching the disk.
 * Each public call first goes through Fault, which adds one to that kind's counter and checks the
 * kind's Plan. A nonzero result is returned at once, with the out-parameters already reset, and
 * the inner file system never sees the call. Close differs: it always reaches the inner file
 * system. Counters never go back to zero, so FailCall plans relative to the calls made so far, and
 * Heal clears the plans but keeps the counts.
 */
#include "platform/faulty_file_system.h"

namespace qvr {

void FaultyFileSystem::FailCall(FileCall call, int nth, int error, bool from_then_on) {
  // The plan holds an absolute count. With three writes already counted and `nth` 2, `at` becomes
  // 5, so the fifth write overall (the second from now) fails.
  plans_[Index(call)] = Plan{calls_[Index(call)] + nth, error, from_then_on};
}

void FaultyFileSystem::Heal() { plans_.fill(Plan{}); }

int FaultyFileSystem::Fault(FileCall call) {
  // The call is counted before the plan is checked, so failed calls show up in Calls as well.
  int count = ++calls_[Index(call)];
  const Plan& plan = plans_[Index(call)];
  // An `at` of 0 is the empty plan that Heal restores.
  if (plan.at == 0) return 0;
  // With `at` 5, only call 5 fails; with `from_then_on`, calls 5, 6, 7 and on fail.
  bool fails = count == plan.at || (plan.from_then_on && count > plan.at);
  return fails ? plan.error : 0;
}

int FaultyFileSystem::Open(const std::string& path, OpenMode mode, int& fd) {
  // Set before the fault check, so a failed Open leaves -1 and never a stale descriptor.
  fd = -1;
  if (int error = Fault(FileCall::kOpen)) return error;
  return inner_.Open(path, mode, fd);
}

int FaultyFileSystem::Create(const std::string& path, bool must_be_new, int& fd) {
  fd = -1;
  if (int error = Fault(FileCall::kCreate)) return error;
  return inner_.Create(path, must_be_new, fd);
}

int FaultyFileSystem::Read(int fd, void* buffer, size_t count, size_t& got) {
  got = 0;
  if (int error = Fault(FileCall::kRead)) return error;
  return inner_.Read(fd, buffer, count, got);
}

int FaultyFileSystem::Write(int fd, const void* buffer, size_t count, size_t& written) {
  written = 0;
  if (int error = Fault(FileCall::kWrite)) return error;
  return inner_.Write(fd, buffer, count, written);
}

int FaultyFileSystem::Copy(int from_fd, int to_fd, size_t count, size_t& copied) {
  copied = 0;
  if (int error = Fault(FileCall::kCopy)) return error;
  return inner_.Copy(from_fd, to_fd, count, copied);
}

int FaultyFileSystem::Seek(int fd, int64_t position) {
  if (int error = Fault(FileCall::kSeek)) return error;
  return inner_.Seek(fd, position);
}

int FaultyFileSystem::Tell(int fd, int64_t& position) {
  if (int error = Fault(FileCall::kTell)) return error;
  return inner_.Tell(fd, position);
}

int FaultyFileSystem::Truncate(int fd, int64_t size) {
  if (int error = Fault(FileCall::kTruncate)) return error;
  return inner_.Truncate(fd, size);
}

int FaultyFileSystem::StatOpen(int fd, FileStatus& status) {
  if (int error = Fault(FileCall::kStatOpen)) return error;
  return inner_.StatOpen(fd, status);
}

int FaultyFileSystem::SetTime(int fd, std::time_t modified) {
  if (int error = Fault(FileCall::kSetTime)) return error;
  return inner_.SetTime(fd, modified);
}

int FaultyFileSystem::Close(int fd) {
  // The descriptor goes whatever the close reports, as on the machine.
  int error = Fault(FileCall::kClose);
  // The inner close runs even when a failure is planned, so the descriptor is released. The
  // planned error then wins over the inner result.
  int inner_error = inner_.Close(fd);
  return error != 0 ? error : inner_error;
}

int FaultyFileSystem::Stat(const std::string& path, bool follow_link, FileStatus& status) {
  if (int error = Fault(FileCall::kStat)) return error;
  return inner_.Stat(path, follow_link, status);
}

int FaultyFileSystem::List(const std::string& dir, std::vector<ListedName>& names) {
  // Cleared first so that a planned failure leaves an empty list.
  names.clear();
  if (int error = Fault(FileCall::kList)) return error;
  return inner_.List(dir, names);
}

int FaultyFileSystem::RealPath(const std::string& path, std::string& real) {
  if (int error = Fault(FileCall::kRealPath)) return error;
  return inner_.RealPath(path, real);
}

int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  if (int error = Fault(FileCall::kRename)) return error;
  return inner_.Rename(from, to);
}

int FaultyFileSystem::Remove(const std::string& path) {
  if (int error = Fault(FileCall::kRemove)) return error;
  return inner_.Remove(path);
}

int FaultyFileSystem::MakeDir(const std::string& path) {
  if (int error = Fault(FileCall::kMakeDir)) return error;
  return inner_.MakeDir(path);
}

int FaultyFileSystem::RemoveDir(const std::string& path) {
  if (int error = Fault(FileCall::kRemoveDir)) return error;
  return inner_.RemoveDir(path);
}

}  // namespace qvr

#include "conv/temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "formats/phone_directory.h"
#include "platform/dos.h"
#include "platform/run_error.h"

namespace qvr {
namespace {

constexpr const char* kBaseName = "C:\\SUPP\\QVRHST.";
constexpr int kNames = 100;

std::string Extension(int attempt) {
  if (attempt == 0) return "$$$";
  return {'$', static_cast<char>('0' + attempt / 10), static_cast<char>('0' + attempt % 10)};
}

// The file holds the mark alone from here on; written before it is cut, so that the file ends
// in the mark at every moment.
bool MarkEmpty(int fd) {
  ssize_t put = pwrite(fd, kTemporaryMark.data(), kTemporaryMark.size(), 0);
  return put == static_cast<ssize_t>(kTemporaryMark.size()) &&
         ftruncate(fd, static_cast<off_t>(kTemporaryMark.size())) == 0;
}

bool EndsInMark(int fd, const struct stat& info) {
  uint64_t size = static_cast<uint64_t>(info.st_size);
  if (size < kTemporaryMark.size() || (size - kTemporaryMark.size()) % sizeof(DirectoryEntry) != 0)
    return false;
  char tail[kTemporaryMark.size()];
  off_t at = static_cast<off_t>(size - kTemporaryMark.size());
  return pread(fd, tail, sizeof tail, at) == static_cast<ssize_t>(sizeof tail) &&
         std::string_view(tail, sizeof tail) == kTemporaryMark;
}

// Opens an existing file under `path` when it is a leftover of an earlier run and locks it;
// -1 otherwise. Devices and links are never opened.
int OpenLeftover(const std::string& path) {
  struct stat named, opened;
  if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid())
    return -1;
  int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  bool ours = fstat(fd, &opened) == 0 && opened.st_ino == named.st_ino &&
              opened.st_dev == named.st_dev && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
              EndsInMark(fd, opened);
  if (ours) return fd;
  close(fd);
  return -1;
}

// Creates a file under `path`, which must not exist in any form; -1 otherwise.
int CreateNew(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  // A file system without locks leaves the file unlocked; no run takes over a file it
  // cannot lock, so it is still safe from other runs.
  if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

// The run-time error for a failed machine call, from its errno, reported where it was made.
[[noreturn]] void ThrowHostError(SourceLocation loc = SourceLocation::Current()) {
  throw RunError(DosErrorFromErrno(errno), loc);
}

}  // namespace

TemporaryFile::~TemporaryFile() {
  // Removed while still locked, so that no other run takes it over in between.
  if (!path_.empty()) Release();
  if (fd_ >= 0) close(fd_);
}

bool TemporaryFile::Open(Dos& dos) {
  for (int attempt = 0; attempt < kNames; ++attempt) {
    std::string path;
    if (dos.NativePath(kBaseName + Extension(attempt), path) != kDosOk) return false;
    Outcome outcome = Take(path);
    if (outcome != Outcome::kNameHeld) return outcome == Outcome::kTaken;
  }
  return false;
}

// Creates the file under `path` or takes over the leftover there, and registers it for
// removal in the same step.
TemporaryFile::Outcome TemporaryFile::Take(const std::string& path) {
  SignalsHeld held;
  int fd = CreateNew(path);
  bool created = fd >= 0;
  if (fd < 0 && errno != EEXIST) return Outcome::kFailed;
  if (fd < 0) fd = OpenLeftover(path);
  if (fd < 0) return Outcome::kNameHeld;
  if (!MarkEmpty(fd)) {
    if (created) unlink(path.c_str());
    close(fd);
    return Outcome::kFailed;
  }
  fd_ = fd;
  path_ = path;
  remove_on_signal_.emplace(path_);
  return Outcome::kTaken;
}

void TemporaryFile::PlaceMark(uint64_t size) {
  ssize_t put = pwrite(fd_, kTemporaryMark.data(), kTemporaryMark.size(), static_cast<off_t>(size));
  if (put < 0) ThrowHostError();
  if (put != static_cast<ssize_t>(kTemporaryMark.size())) throw RunError(kDiskWriteError);
}

void TemporaryFile::Commit(uint64_t size, const std::string& target) {
  if (ftruncate(fd_, static_cast<off_t>(size)) != 0) ThrowHostError();
  if (close(std::exchange(fd_, -1)) != 0) ThrowHostError();
  SignalsHeld held;
  if (rename(path_.c_str(), target.c_str()) != 0) ThrowHostError();
  path_.clear();
  remove_on_signal_.reset();
}

// Removes the file and lets its registration go as one step.
void TemporaryFile::Release() {
  SignalsHeld held;
  unlink(path_.c_str());
  path_.clear();
  remove_on_signal_.reset();
}

}  // namespace qvr

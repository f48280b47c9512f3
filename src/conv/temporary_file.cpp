#include "conv/temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Writes the mark at `offset`; the errno of a failed step, else 0.
int WriteMark(FileSystem& files, int fd, uint64_t offset) {
  size_t written = 0;
  int error = files.Seek(fd, static_cast<int64_t>(offset));
  if (error == 0) error = files.Write(fd, kTemporaryMark.data(), kTemporaryMark.size(), written);
  return error;
}

// The file holds the mark alone from here on; written before it is cut, so that the file ends
// in the mark at every moment.
bool MarkEmpty(FileSystem& files, int fd) {
  return WriteMark(files, fd, 0) == 0 &&
         files.Truncate(fd, static_cast<int64_t>(kTemporaryMark.size())) == 0;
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

// Creates a file under `path`, which must not exist in any form (a link under the name
// included); the errno of the failure, EEXIST when the name is taken.
int CreateNew(FileSystem& files, const std::string& path, int& fd) {
  int error = files.Create(path, true, fd);
  // A file system without locks leaves the file unlocked; no run takes over a file it
  // cannot lock, so it is still safe from other runs.
  if (error == 0) flock(fd, LOCK_EX | LOCK_NB);
  return error;
}

// The run-time error for a failed machine call, from its errno, reported where it was made.
void CheckHost(int error, SourceLocation loc = SourceLocation::Current()) {
  if (error != 0) throw RunError(DosErrorFromErrno(error), loc);
}

}  // namespace

TemporaryFile::~TemporaryFile() {
  // Removed while still locked, so that no other run takes it over in between.
  if (!path_.empty()) Release();
  if (fd_ >= 0) files_->Close(fd_);
}

bool TemporaryFile::Open(Dos& dos) {
  files_ = &dos.Files();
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
  int fd = -1;
  int error = CreateNew(*files_, path, fd);
  bool created = error == 0;
  if (!created && error != EEXIST) return Outcome::kFailed;
  if (!created) fd = OpenLeftover(path);
  if (fd < 0) return Outcome::kNameHeld;
  if (!MarkEmpty(*files_, fd)) {
    if (created) files_->Remove(path);
    files_->Close(fd);
    return Outcome::kFailed;
  }
  fd_ = fd;
  path_ = path;
  remove_on_signal_.emplace(path_);
  return Outcome::kTaken;
}

void TemporaryFile::PlaceMark(uint64_t size) { CheckHost(WriteMark(*files_, fd_, size)); }

void TemporaryFile::Commit(uint64_t size, const std::string& target) {
  CheckHost(files_->Truncate(fd_, static_cast<int64_t>(size)));
  CheckHost(files_->Close(std::exchange(fd_, -1)));
  SignalsHeld held;
  CheckHost(files_->Rename(path_, target));
  path_.clear();
  remove_on_signal_.reset();
}

// Removes the file and lets its registration go as one step.
void TemporaryFile::Release() {
  SignalsHeld held;
  files_->Remove(path_);
  path_.clear();
  remove_on_signal_.reset();
}

}  // namespace qvr

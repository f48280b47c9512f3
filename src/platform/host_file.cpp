#include "platform/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_system.h"

namespace qvr {

namespace {

// Why a name that exists cannot be read as a file; empty for a regular file.
std::string KindProblem(mode_t mode) {
  if (S_ISREG(mode)) return "";
  return S_ISDIR(mode) ? std::strerror(EISDIR) : "not a regular file";
}

std::string Reason() { return std::strerror(errno); }

}  // namespace

HostInput::~HostInput() {
  if (fd_ >= 0) ::close(fd_);
}

bool HostInput::Open(const std::string& path, std::string& why) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    why = Reason();
    return false;
  }
  why = KindProblem(info.st_mode);
  if (!why.empty()) return false;
  // Without O_NONBLOCK a FIFO put in the file's place after the check would wait for a writer.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
    why = Reason();
    return false;
  }
  why = KindProblem(info.st_mode);
  size_ = info.st_size;
  modified_ = info.st_mtime;
  device_ = info.st_dev;
  inode_ = info.st_ino;
  return why.empty();
}

bool HostInput::ReadAt(int64_t offset, size_t count, std::string& bytes, std::string& why) {
  bytes.resize(count);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(fd_, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Reason();
      return false;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return true;
}

bool HostInput::Read(size_t count, std::string& bytes, std::string& why) {
  if (!ReadAt(position_, count, bytes, why)) return false;
  position_ += static_cast<int64_t>(bytes.size());
  return true;
}

bool ReadHostFile(const std::string& path, std::string& bytes, std::string& why,
                  size_t max_bytes) {
  HostInput input;
  if (!input.Open(path, why)) return false;
  if (static_cast<uint64_t>(input.Size()) > max_bytes) {
    why = "larger than " + std::to_string(max_bytes) + " bytes";
    return false;
  }
  // A file that grows while it is read is taken as it was when opened, so never past the limit.
  return input.ReadAt(0, static_cast<size_t>(input.Size()), bytes, why);
}

HostOutput::~HostOutput() { Abandon(); }

void HostOutput::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  SignalsHeld held;
  ::unlink(temp_path_.c_str());
  remove_on_signal_.reset();
  fd_ = -1;
}

bool HostOutput::Begin(const std::string& path, std::string& why) {
  struct stat info {};
  // rename() would put the new file inside a directory of that name, or fail late.
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    why = std::strerror(EISDIR);
    return false;
  }
  path_ = path;
  temp_path_ = path + ".XXXXXX";
  {
    // Made and registered for removal as one step, so that no signal finds it unregistered.
    SignalsHeld held;
    fd_ = ::mkstemp(temp_path_.data());
    if (fd_ < 0) {
      why = Reason();
      return false;
    }
    remove_on_signal_.emplace(temp_path_);
  }
  // mkstemp makes the file for its owner only; the result gets what any new file gets.
  mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd_, 0666 & ~mask) != 0) {
    why = Reason();
    Abandon();
    return false;
  }
  return true;
}

bool HostOutput::Write(const std::string& bytes, std::string& why) {
  size_t written = 0;
  int error = MachineFiles().Write(fd_, bytes.data(), bytes.size(), written);
  if (error != 0) why = std::strerror(error);
  return error == 0;
}

bool HostOutput::Commit(std::string& why) {
  int fd = fd_;
  fd_ = -1;
  SignalsHeld held;
  bool done = ::close(fd) == 0 && ::rename(temp_path_.c_str(), path_.c_str()) == 0;
  if (!done) {
    why = Reason();
    ::unlink(temp_path_.c_str());
  }
  remove_on_signal_.reset();
  return done;
}

}  // namespace qvr

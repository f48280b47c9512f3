/*
 * Printer opens its target lazily on the first WriteLine, either appending to a file in binary
 * mode or starting a shell command through popen, and maps each failure to a RunError carrying a
 * DOS error number. Close ends the job and reports a failed close, while the destructor only
 * closes.
 */
#include "platform/printer.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/dos.h"
#include "platform/run_error.h"

namespace qvr {

Printer::~Printer() {
  // The destructor closes without checking the result, since it cannot throw a report.
  if (!stream_) return;
  if (piped_)
    pclose(stream_);
  else
    std::fclose(stream_);
}

void Printer::OpenIfNeeded() {
  if (stream_) return;
  piped_ = !target_.empty() && target_[0] == '|';
  // A file without write permission is read-only to DOS, for root as well.
  struct stat info {};
  if (!piped_ && ::stat(target_.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      (info.st_mode & 0222) == 0)
    throw RunError(kAccessDenied);
  // errno is cleared first so that a failed open that sets no errno falls back to EACCES below.
  errno = 0;
  stream_ = piped_ ? popen(target_.c_str() + 1, "w") : std::fopen(target_.c_str(), "ab");
  if (!stream_) {
    int native_errno = errno != 0 ? errno : EACCES;
    std::filesystem::path parent = std::filesystem::path(target_).parent_path();
    bool parent_missing = !piped_ && !parent.empty() && !std::filesystem::exists(parent);
    throw RunError(DosErrorFromErrno(native_errno, parent_missing));
  }
}

void Printer::WriteLine(const std::string& text) {
  OpenIfNeeded();
  std::string line = text + "\r\n";
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), stream_) != line.size() ||
      std::fflush(stream_) != 0)
    throw RunError(errno == ENOSPC || errno == 0 ? kDiskWriteError : DosErrorFromErrno(errno));
}

void Printer::Close() {
  if (!stream_) return;
  // pclose returns the command's wait status, so a command that exits non-zero is also reported as
  // a disk write error.
  int status = piped_ ? pclose(stream_) : std::fclose(stream_);
  stream_ = nullptr;
  if (status != 0) throw RunError(kDiskWriteError);
}

}  // namespace qvr

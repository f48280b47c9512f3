// The machine's file system through POSIX calls.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/file_system.h"

namespace qvr {
namespace {

// Must be called right after the failing call, before anything else can overwrite errno.
int ErrnoOr0(bool ok) { return ok ? 0 : errno; }

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kFile;
  if (S_ISDIR(mode)) return FileKind::kDirectory;
  // Any other type, such as a FIFO, device or socket, becomes kOther. A link shows up here only
  // from an lstat or fstatat that did not follow it.
  return S_ISLNK(mode) ? FileKind::kLink : FileKind::kOther;
}

FileStatus StatusOf(const struct stat& info) {
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits.
  return FileStatus{KindOfMode(info.st_mode), static_cast<uint32_t>(info.st_mode & 07777),
                    static_cast<int64_t>(info.st_size), info.st_mtime};
}

// The kind a directory entry names, from the listing where the file system tells it.
FileKind KindOfEntry(int dir_fd, const dirent& item) {
  // Only some file systems fill in d_type. DT_UNKNOWN falls through to ask the file system
  // directly.
  switch (item.d_type) {
    case DT_REG:
      return FileKind::kFile;
    case DT_DIR:
      return FileKind::kDirectory;
    case DT_LNK:
      return FileKind::kLink;
    case DT_UNKNOWN:
      break;
    default:
      return FileKind::kOther;
  }
  struct stat info;
  // With AT_SYMLINK_NOFOLLOW a link is reported as a link, as the listing does. An entry that
  // vanished since readdir becomes kOther rather than an error.
  if (fstatat(dir_fd, item.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return FileKind::kOther;
  return KindOfMode(info.st_mode);
}

// Copies inside the kernel, file position to file position. False when the kernel cannot
// copy between these two files (another file system, an old kernel) before any byte moved.
bool KernelCopy(int from_fd, int to_fd, size_t count, size_t& copied, int& error) {
  error = 0;
#ifdef __linux__
  // Loops because copy_file_range may move fewer bytes than asked.
  while (copied < count) {
    ssize_t n = copy_file_range(from_fd, nullptr, to_fd, nullptr, count - copied, 0);
    if (n < 0 && errno == EINTR) continue;
    // The buffer fallback is chosen only while nothing has moved. After some bytes have moved,
    // both positions have advanced, so an error is reported instead.
    if (n < 0 && copied == 0 &&
        (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
      return false;
    if (n < 0) error = errno;
    // A return of 0 means the source has ended.
    if (n <= 0) break;
    copied += static_cast<size_t>(n);
  }
  // Returns true even with `error` set; Copy returns that error along with the partial `copied`.
  return true;
#else
  (void)from_fd, (void)to_fd, (void)count, (void)copied;
  return false;
#endif
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

class PosixFileSystem : public FileSystem {
 public:
  int Open(const std::string& path, OpenMode mode, int& fd) override {
    int flags = mode == OpenMode::kRead ? O_RDONLY : mode == OpenMode::kWrite ? O_WRONLY : O_RDWR;
    // O_CLOEXEC keeps the descriptor from being inherited across exec.
    fd = open(path.c_str(), flags | O_CLOEXEC);
    return ErrnoOr0(fd >= 0);
  }

  int Create(const std::string& path, bool must_be_new, int& fd) override {
    // With O_EXCL the machine refuses a symbolic link under the name, wherever it leads.
    int flags = O_RDWR | O_CREAT | O_CLOEXEC | (must_be_new ? O_EXCL : O_TRUNC);
    // The mode 0666 is further reduced by the process umask.
    fd = open(path.c_str(), flags, 0666);
    return ErrnoOr0(fd >= 0);
  }

  int Read(int fd, void* buffer, size_t count, size_t& got) override {
    for (got = 0; got < count;) {
      ssize_t n = read(fd, static_cast<char*>(buffer) + got, count - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    return 0;
  }

  int Write(int fd, const void* buffer, size_t count, size_t& written) override {
    for (written = 0; written < count;) {
      ssize_t n = write(fd, static_cast<const char*>(buffer) + written, count - written);
      if (n < 0 && errno == EINTR) continue;
      // A write that takes 0 bytes of a nonzero count is treated as a full disk.
      if (n <= 0) return n < 0 ? errno : ENOSPC;
      written += static_cast<size_t>(n);
    }
    return 0;
  }

  int Copy(int from_fd, int to_fd, size_t count, size_t& copied) override {
    copied = 0;
    int error = 0;
    // KernelCopy returns false only with `copied` still 0, so the buffer loop starts from the
    // beginning.
    if (KernelCopy(from_fd, to_fd, count, copied, error)) return error;
    // Through a buffer of this process, step by step.
    char buffer[16384];
    while (copied < count) {
      // For a `count` of 40000 this reads chunks of 16384, 16384 and 7232 bytes.
      size_t want = std::min(sizeof buffer, count - copied), got = 0, written = 0;
      error = Read(from_fd, buffer, want, got);
      if (error == 0 && got > 0) error = Write(to_fd, buffer, got, written);
      // Only bytes actually written are counted, so a partial write still reports what landed.
      copied += written;
      // A short read means the source ended.
      if (error != 0 || got < want) break;
    }
    return error;
  }

  int Seek(int fd, int64_t position) override {
    return ErrnoOr0(lseek(fd, static_cast<off_t>(position), SEEK_SET) >= 0);
  }

  int Tell(int fd, int64_t& position) override {
    position = lseek(fd, 0, SEEK_CUR);
    return ErrnoOr0(position >= 0);
  }

  int Truncate(int fd, int64_t size) override {
    return ErrnoOr0(ftruncate(fd, static_cast<off_t>(size)) == 0);
  }

  int StatOpen(int fd, FileStatus& status) override {
    struct stat info;
    if (fstat(fd, &info) != 0) return errno;
    status = StatusOf(info);
    return 0;
  }

  int SetTime(int fd, std::time_t modified) override {
    // The first entry, access time, is UTIME_OMIT so it stays unchanged. The second sets the
    // modification time in whole seconds.
    struct timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
    return ErrnoOr0(futimens(fd, times) == 0);
  }

  int Close(int fd) override { return ErrnoOr0(close(fd) == 0); }

  int Stat(const std::string& path, bool follow_link, FileStatus& status) override {
    struct stat info;
    if ((follow_link ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) return errno;
    status = StatusOf(info);
    return 0;
  }

  int List(const std::string& dir, std::vector<ListedName>& names) override {
    names.clear();
    // DirCloser closes the directory on every return path.
    std::unique_ptr<DIR, DirCloser> listing(opendir(dir.c_str()));
    if (!listing) return errno;
    while (const dirent* item = readdir(listing.get())) {
      std::string name = item->d_name;
      if (name == "." || name == "..") continue;
      // dirfd lets fstatat resolve the name relative to the directory being listed.
      names.push_back({std::move(name), KindOfEntry(dirfd(listing.get()), *item)});
    }
    return 0;
  }

  int RealPath(const std::string& path, std::string& real) override {
    // Given a null buffer, realpath allocates the result, which std::free releases.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved) return errno;
    real = resolved.get();
    return 0;
  }

  int Rename(const std::string& from, const std::string& to) override {
    return ErrnoOr0(rename(from.c_str(), to.c_str()) == 0);
  }

  int Remove(const std::string& path) override { return ErrnoOr0(unlink(path.c_str()) == 0); }

  int MakeDir(const std::string& path) override {
    return ErrnoOr0(mkdir(path.c_str(), 0777) == 0);
  }

  int RemoveDir(const std::string& path) override { return ErrnoOr0(rmdir(path.c_str()) == 0); }
};

}  // namespace

FileSystem& MachineFiles() {
  // Built on first use and shared by every caller until the process ends.
  static PosixFileSystem files;
  return files;
}

}  // namespace qvr

#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace qvr {

/// How an existing file is opened.
enum class OpenMode { kRead, kWrite, kReadWrite };

/// What a name in a machine directory stands for. A listing reports a symbolic link as a
/// link; Stat follows it unless told not to.
enum class FileKind : uint8_t { kFile, kDirectory, kLink, kOther };

/// One name of a machine directory as a listing gives it.
struct ListedName {
  std::string name;
  FileKind kind = FileKind::kOther;
};

/// What the DOS layer reads of a machine entry's status.
struct FileStatus {
  FileKind kind = FileKind::kOther;
  uint32_t permissions = 0;  ///< the permission bits of the mode (07777)
  int64_t size = 0;
  std::time_t modified = 0;
};

/// The kinds of calls of a FileSystem, one per member function, for counting them and
/// making them fail in tests.
enum class FileCall : uint8_t {
  kOpen, kCreate, kRead, kWrite, kCopy, kSeek, kTell, kTruncate, kStatOpen, kSetTime, kClose,
  kStat, kList, kRealPath, kRename, kRemove, kMakeDir, kRemoveDir,
};
inline constexpr size_t kFileCallKinds = static_cast<size_t>(FileCall::kRemoveDir) + 1;

/// The machine's files and directories, the only way the DOS layer reaches them. Every call
/// returns 0 or the errno value of its failure (the caller maps it to a DOS error); open
/// files are the machine's descriptors. A failed call changes nothing, except that Close
/// always gives the descriptor up, as the machine does.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Opens an existing file (symbolic links followed).
  virtual int Open(const std::string& path, OpenMode mode, int& fd) = 0;
  /// Creates a file open for reading and writing. With `must_be_new` a name already taken
  /// by anything, a symbolic link included, fails with EEXIST; otherwise an existing file is
  /// emptied.
  virtual int Create(const std::string& path, bool must_be_new, int& fd) = 0;
  /// Reads until `count` bytes are in or the file ends; `got` says how many came.
  virtual int Read(int fd, void* buffer, size_t count, size_t& got) = 0;
  /// Writes all `count` bytes, again after an interrupting signal; a machine that takes no
  /// more bytes is a full disk (ENOSPC). `written` says how many went out.
  virtual int Write(int fd, const void* buffer, size_t count, size_t& written) = 0;
  /// Copies from the position of one open file to that of another until `count` bytes are
  /// over or the source ends, both positions moving on; `copied` says how many went. The
  /// bytes stay inside the machine where it can copy between the two files itself.
  virtual int Copy(int from_fd, int to_fd, size_t count, size_t& copied) = 0;
  /// Moves to an absolute byte position.
  virtual int Seek(int fd, int64_t position) = 0;
  virtual int Tell(int fd, int64_t& position) = 0;
  /// Cuts or stretches the file to `size` bytes.
  virtual int Truncate(int fd, int64_t size) = 0;
  virtual int StatOpen(int fd, FileStatus& status) = 0;
  /// Sets the time of last change (the time of last access stays).
  virtual int SetTime(int fd, std::time_t modified) = 0;
  virtual int Close(int fd) = 0;

  /// The status of a name; `follow_link` false reports a symbolic link itself.
  virtual int Stat(const std::string& path, bool follow_link, FileStatus& status) = 0;
  /// The names in a directory, without "." and "..", in the machine's order.
  virtual int List(const std::string& dir, std::vector<ListedName>& names) = 0;
  /// The absolute path without symbolic links, "." and "..".
  virtual int RealPath(const std::string& path, std::string& real) = 0;
  /// Renames an entry, replacing what the machine replaces (the DOS layer checks first).
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  /// Removes a file (or a symbolic link itself).
  virtual int Remove(const std::string& path) = 0;
  virtual int MakeDir(const std::string& path) = 0;
  /// Removes an empty directory.
  virtual int RemoveDir(const std::string& path) = 0;
};

/// The machine's own file system, through POSIX calls; one for the whole process.
FileSystem& MachineFiles();

}  // namespace qvr

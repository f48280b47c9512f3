#pragma once
// Machine files outside the DOS drives: the files a tool inspects or packs, a key script,
// and a file a tool writes whole or not at all.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "platform/remove_on_signal.h"

namespace qvr {

/// A machine file opened for reading, known to be a regular file: a name that is a FIFO,
/// a device or a directory is refused before anything could wait on it.
class HostInput {
 public:
  HostInput() = default;
  HostInput(const HostInput&) = delete;
  HostInput& operator=(const HostInput&) = delete;
  ~HostInput();

  /// False with `why` set ("Is a directory", "not a regular file" or the system's reason).
  bool Open(const std::string& path, std::string& why);
  /// The size in bytes when it was opened.
  int64_t Size() const { return size_; }
  /// The time of the last change when it was opened.
  time_t Modified() const { return modified_; }
  /// Device and inode, to tell whether two names are one file.
  dev_t Device() const { return device_; }
  ino_t Inode() const { return inode_; }
  /// Reads up to `count` bytes at `offset` into `bytes` (fewer at the end of the file);
  /// false with `why` set on a read error.
  bool ReadAt(int64_t offset, size_t count, std::string& bytes, std::string& why);
  /// Reads the next up to `count` bytes from where the last Read ended; empty at the end.
  bool Read(size_t count, std::string& bytes, std::string& why);

 private:
  int fd_ = -1;
  int64_t size_ = 0;
  int64_t position_ = 0;
  time_t modified_ = 0;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

/// Reads a whole machine file (a key script). False with `why` set as HostInput::Open sets
/// it, or to "larger than N bytes" when it has more than `max_bytes` (then nothing beyond
/// that is read).
bool ReadHostFile(const std::string& path, std::string& bytes, std::string& why,
                  size_t max_bytes = SIZE_MAX);

/// A machine file written whole or not at all: the bytes go to a new file beside it, which
/// takes the name only at Commit; dropped without Commit, or when INT, TERM or HUP ends the
/// program first, the new file goes again and a file already under the name stays as it was.
class HostOutput {
 public:
  HostOutput() = default;
  HostOutput(const HostOutput&) = delete;
  HostOutput& operator=(const HostOutput&) = delete;
  ~HostOutput();

  /// False with `why` set when the file cannot be written there (the name is a directory,
  /// the directory is missing or not writable).
  bool Begin(const std::string& path, std::string& why);
  bool Write(const std::string& bytes, std::string& why);
  /// Gives the new file its name; false with `why` set, the old file untouched.
  bool Commit(std::string& why);

 private:
  void Abandon();

  int fd_ = -1;
  std::string path_;
  std::string temp_path_;
  std::optional<RemoveOnSignal> remove_on_signal_;
};

}  // namespace qvr

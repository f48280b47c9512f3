#pragma once
// The file that the new phone directory is written to before it takes its name, so that a
// failure midway leaves an existing SUPP\QVRHST.FON as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/remove_on_signal.h"

namespace qvr {

class Dos;
class FileSystem;

/// Stands behind the place of the last record from the start of the writing until the file is
/// complete, and so marks a file that an earlier run left behind (killed beyond catching) as
/// the converter's own.
inline constexpr std::string_view kTemporaryMark =
    "\r\n; QVRCONV: an unfinished SUPP\\QVRHST.FON; the next run takes it over\r\n\x1a";

/// SUPP\QVRHST.$$$, or .$01 to .$99 when that name holds something else. The file is locked
/// while open and ends in kTemporaryMark until it is complete; INT, TERM and HUP remove it.
/// A file under one of the names is taken over only when it is a regular file of this user
/// that nobody holds locked, that ends in the mark and whose size is whole 98-byte records and
/// the mark: a file of the user's is never truncated, removed or written through.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();  ///< closes the file and removes it unless it was committed
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  /// Creates the file, or takes over a leftover of an earlier run, holding just the mark,
  /// through the file system DOS works on. False when no name can be had.
  bool Open(Dos& dos);
  int Descriptor() const { return fd_; }
  /// Puts the mark behind the `size` bytes of records the file is to hold, where no record
  /// write reaches it. Throws the RunError of a failed write (a full disk, a size limit).
  void PlaceMark(uint64_t size);
  /// Cuts the file to its `size` bytes of records, closes it and renames it to `target`.
  /// Throws the RunError of a failed step; the file is then removed.
  void Commit(uint64_t size, const std::string& target);

 private:
  enum class Outcome { kTaken, kNameHeld, kFailed };
  Outcome Take(const std::string& path);
  void Release();

  FileSystem* files_ = nullptr;  ///< set by Open
  int fd_ = -1;
  std::string path_;  ///< machine path of the file while it is this run's
  std::optional<RemoveOnSignal> remove_on_signal_;
};

}  // namespace qvr

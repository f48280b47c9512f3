#pragma once
// The second thread of a conversion: while the main thread reads and converts one block of
// the phone directory, this one finishes converting the block before and writes it.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

#include "formats/phone_directory.h"
#include "platform/file_system.h"

namespace qvr {

/// A block handed to the writer: `count` bytes at `data` for the file at `offset`, of which
/// `records` entries are still to be converted from `old` into `converted` first.
struct PendingBlock {
  const uint8_t* data = nullptr;
  size_t count = 0;
  uint64_t offset = 0;
  const OldDirectoryEntry* old = nullptr;
  size_t records = 0;
  DirectoryEntry* converted = nullptr;
};

/// Converts what is left of each block and writes it to a machine file, on a thread of its
/// own, one block at a time. The thread never takes INT, TERM or HUP: those stay with the
/// thread that made the writer.
class BlockWriter {
 public:
  explicit BlockWriter(int fd, FileSystem& files = MachineFiles());
  ~BlockWriter();  ///< waits for the block in flight
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  /// Hands a block over. Returns once the block handed over before is written, so that a
  /// caller taking turns with two sets of buffers may refill that one's. Throws the RunError
  /// of a write that failed before.
  void Write(const PendingBlock& block);

  /// Waits until every block handed over is written; throws the RunError of a failed write.
  void Finish();

 private:
  void Run();
  void WaitIdle(std::unique_lock<std::mutex>& lock);

  int fd_;
  FileSystem& files_;
  std::mutex mutex_;
  std::condition_variable changed_;
  PendingBlock block_;
  bool busy_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;  ///< of the first failed write; nothing is written after it
  std::thread thread_;
};

}  // namespace qvr

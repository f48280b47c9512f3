#pragma once
// The second thread of a conversion: while the main thread reads and converts the blocks of
// the phone directory, this one finishes converting the blocks before and writes them.
#include <array>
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
/// own, in the order the blocks come. Blocks wait in a line of kDepth, and a thread that has
/// to wait for the other sleeps until half a line is ready for it: waking a thread takes
/// long next to a block, and two threads that met at every block would spend their time
/// waiting for each other. The thread never takes INT, TERM or HUP: those stay with the
/// thread that made the writer.
class BlockWriter {
 public:
  /// The blocks that may be handed over and not yet written: the buffer sets a caller takes
  /// turns with.
  static constexpr size_t kDepth = 4;

  explicit BlockWriter(int fd, FileSystem& files = MachineFiles());
  ~BlockWriter();  ///< waits for the block being written; those still in line are dropped
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  /// Hands a block over. Returns once fewer than kDepth blocks wait, so that a caller taking
  /// turns with kDepth sets of buffers may refill the set of the block handed over kDepth - 1
  /// blocks before. Throws the RunError of a write that failed before.
  void Write(const PendingBlock& block);

  /// Waits until every block handed over is written; throws the RunError of a failed write.
  void Finish();

 private:
  static constexpr size_t kHalf = kDepth / 2;
  static constexpr size_t kNobody = SIZE_MAX;  ///< no caller waits for room

  void Run();
  void WaitForRoom(std::unique_lock<std::mutex>& lock, size_t most);
  void BlockDone(std::exception_ptr failure);

  int fd_;
  FileSystem& files_;
  std::mutex mutex_;
  std::condition_variable work_;  ///< the writer sleeps here while too few blocks wait
  std::condition_variable room_;  ///< the caller sleeps here while too many blocks wait
  std::array<PendingBlock, kDepth> line_;
  size_t first_ = 0;    ///< where in line_ the oldest block not yet written stands
  size_t waiting_ = 0;  ///< blocks handed over and not yet written, the one in hand included
  size_t caller_wants_ = kNobody;  ///< the caller sleeps until at most this many wait
  bool writer_asleep_ = false;
  bool finishing_ = false;  ///< no more blocks come: the writer takes even a single one
  bool stopping_ = false;
  std::exception_ptr failure_;  ///< of the first failed write; nothing is written after it
  std::thread thread_;
};

}  // namespace qvr

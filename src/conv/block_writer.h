#pragma once
// Writing a large file on a second thread, so that preparing the next block overlaps writing
// the one before it.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

namespace qvr {

/// Writes blocks to a machine file on a thread of its own, one block in flight at a time.
/// The thread never takes INT, TERM or HUP: those stay with the thread that made the writer.
class BlockWriter {
 public:
  explicit BlockWriter(int fd);
  ~BlockWriter();  ///< waits for the block in flight
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  /// Hands over `count` bytes to be written at `offset`. Returns once the block handed over
  /// before is written, so that a caller taking turns with two buffers may refill that one.
  /// Throws the RunError of a write that failed before.
  void Write(const uint8_t* data, size_t count, uint64_t offset);

  /// Waits until every block handed over is written; throws the RunError of a failed write.
  void Finish();

 private:
  void Run();
  void WaitIdle(std::unique_lock<std::mutex>& lock);

  int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const uint8_t* data_ = nullptr;  ///< the block in flight; null when the thread is idle
  size_t count_ = 0;
  uint64_t offset_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;  ///< of the first failed write; nothing is written after it
  std::thread thread_;
};

}  // namespace qvr

#include "conv/block_writer.h"

#include "conv/remove_on_signal.h"
#include "platform/dos.h"
#include "platform/run_error.h"

namespace qvr {
namespace {

void WriteFully(FileSystem& files, int fd, const uint8_t* data, size_t count, uint64_t offset) {
  size_t written = 0;
  int error = files.Seek(fd, static_cast<int64_t>(offset));
  if (error == 0) error = files.Write(fd, data, count, written);
  if (error != 0) throw RunError(DosErrorFromErrno(error));
}

}  // namespace

BlockWriter::BlockWriter(int fd, FileSystem& files) : fd_(fd), files_(files) {
  // The new thread starts with the signals held and keeps them so.
  SignalsHeld held;
  thread_ = std::thread([this] { Run(); });
}

BlockWriter::~BlockWriter() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BlockWriter::WaitIdle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !busy_; });
  if (failure_) std::rethrow_exception(failure_);
}

void BlockWriter::Write(const PendingBlock& block) {
  {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    block_ = block;
    busy_ = true;
  }
  changed_.notify_all();
}

void BlockWriter::Finish() {
  std::unique_lock lock(mutex_);
  WaitIdle(lock);
}

void BlockWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (!busy_) return;
    PendingBlock block = block_;
    lock.unlock();
    std::exception_ptr failure;
    try {
      ConvertEntries(block.old, block.records, block.converted);
      WriteFully(files_, fd_, block.data, block.count, block.offset);
    } catch (const RunError&) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace qvr

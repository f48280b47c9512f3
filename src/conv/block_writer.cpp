#include "conv/block_writer.h"

#include <unistd.h>

#include <cerrno>

#include "conv/remove_on_signal.h"
#include "platform/dos.h"
#include "platform/run_error.h"

namespace qvr {
namespace {

void WriteFully(int fd, const uint8_t* data, size_t count, uint64_t offset) {
  if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) throw RunError(DosErrorFromErrno(errno));
  size_t done = 0;
  while (done < count) {
    ssize_t put = ::write(fd, data + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw RunError(DosErrorFromErrno(errno));
    if (put == 0) throw RunError(kDiskWriteError);
    done += static_cast<size_t>(put);
  }
}

}  // namespace

BlockWriter::BlockWriter(int fd) : fd_(fd) {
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
      WriteFully(fd_, block.data, block.count, block.offset);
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

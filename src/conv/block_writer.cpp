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
    changed_.wait(lock, [this] { return data_ == nullptr; });
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BlockWriter::WaitIdle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return data_ == nullptr; });
  if (failure_) std::rethrow_exception(failure_);
}

void BlockWriter::Write(const uint8_t* data, size_t count, uint64_t offset) {
  {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    data_ = data;
    count_ = count;
    offset_ = offset;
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
    changed_.wait(lock, [this] { return data_ != nullptr || stopping_; });
    if (data_ == nullptr) return;
    const uint8_t* data = data_;
    size_t count = count_;
    uint64_t offset = offset_;
    lock.unlock();
    std::exception_ptr failure;
    try {
      WriteFully(fd_, data, count, offset);
    } catch (const RunError&) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    data_ = nullptr;
    changed_.notify_all();
  }
}

}  // namespace qvr

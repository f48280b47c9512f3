#include "conv/block_writer.h"

#include "platform/remove_on_signal.h"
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

// Finishes one block; returns the RunError of a failed write, null when it went out.
std::exception_ptr ConvertAndWrite(FileSystem& files, int fd, const PendingBlock& block) {
  try {
    ConvertEntries(block.old, block.records, block.converted);
    WriteFully(files, fd, block.data, block.count, block.offset);
  } catch (const RunError&) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

BlockWriter::BlockWriter(int fd, FileSystem& files) : fd_(fd), files_(files) {
  // The new thread starts with the signals held and keeps them so.
  SignalsHeld held;
  thread_ = std::thread([this] { Run(); });
}

BlockWriter::~BlockWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_one();
  thread_.join();
}

void BlockWriter::WaitForRoom(std::unique_lock<std::mutex>& lock, size_t most) {
  caller_wants_ = most;
  room_.wait(lock, [this, most] { return waiting_ <= most; });
  caller_wants_ = kNobody;
  if (failure_) std::rethrow_exception(failure_);
}

void BlockWriter::Write(const PendingBlock& block) {
  std::unique_lock lock(mutex_);
  if (failure_) std::rethrow_exception(failure_);
  line_[(first_ + waiting_) % kDepth] = block;
  ++waiting_;
  if (writer_asleep_ && waiting_ >= kHalf) work_.notify_one();
  if (waiting_ == kDepth) WaitForRoom(lock, kDepth - kHalf);
}

void BlockWriter::Finish() {
  std::unique_lock lock(mutex_);
  finishing_ = true;
  if (writer_asleep_) work_.notify_one();
  WaitForRoom(lock, 0);
}

// Called with the lock held once the oldest block is through.
void BlockWriter::BlockDone(std::exception_ptr failure) {
  first_ = (first_ + 1) % kDepth;
  --waiting_;
  if (failure && !failure_) failure_ = failure;
  // The blocks behind a failed one are dropped: the file is lost anyway.
  if (failure_) waiting_ = 0;
  if (caller_wants_ != kNobody && waiting_ <= caller_wants_) room_.notify_one();
}

void BlockWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    writer_asleep_ = true;
    work_.wait(lock, [this] {
      return stopping_ || waiting_ >= kHalf || (finishing_ && waiting_ > 0);
    });
    writer_asleep_ = false;
    if (stopping_) return;
    PendingBlock block = line_[first_];
    lock.unlock();
    std::exception_ptr failure = ConvertAndWrite(files_, fd_, block);
    lock.lock();
    BlockDone(failure);
  }
}

}  // namespace qvr

/*
 * Serves records from a buffer, requesting whole records again only when too few buffered bytes
 * remain.
 */
#include "tool/record_reader.h"

#include <algorithm>

namespace qvr {

namespace {

constexpr size_t kBufferBytes = 64 * 1024;

}  // namespace

const char* RecordReader::Next(std::string& why) {
  if (used_ + record_size_ > buffer_.size()) {
    // At least one record, even past 64 KiB.
    size_t records = std::max<size_t>(1, kBufferBytes / record_size_);
    if (!input_.Read(records * record_size_, buffer_, why)) return nullptr;
    used_ = 0;
    if (buffer_.size() < record_size_) return nullptr;
  }
  const char* record = buffer_.data() + used_;
  used_ += record_size_;
  return record;
}

}  // namespace qvr

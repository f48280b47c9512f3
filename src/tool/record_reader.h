#pragma once
#include <cstddef>
#include <string>

#include "platform/host_file.h"

namespace qvr {

/// Hands out the fixed-size records of an open file one by one, reading a buffer of them at
/// a time, so that a file of any size takes the same little memory.
class RecordReader {
 public:
  RecordReader(HostInput& input, size_t record_size) : input_(input), record_size_(record_size) {}

  /// The next whole record, or nullptr at the end of the file (a part record there is not
  /// handed out) or after a read error, with `why` set.
  const char* Next(std::string& why);

 private:
  HostInput& input_;
  size_t record_size_;
  std::string buffer_;
  size_t used_ = 0;
};

}  // namespace qvr

#include "conv/block_writer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/dos_errors.h"
#include "platform/run_error.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

TEST(BlockWriterTest, WritesEachBlockAtItsOffsetInTurn) {
  TempDir dir;
  int fd = open((dir / "OUT").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // Each block ends in a mark that the next block overwrites, as the converter writes.
  const std::string blocks[] = {"first+", "second+", "third+MARK"};
  {
    BlockWriter writer(fd);
    uint64_t offset = 0;
    for (const std::string& block : blocks) {
      writer.Write(Bytes(block), block.size(), offset);
      offset += block.size() - 1;
    }
    writer.Finish();
  }
  close(fd);
  EXPECT_EQ(ReadFile(dir / "OUT"), "firstsecondthird+MARK");
}

TEST(BlockWriterTest, FailedWriteIsTheRunTimeErrorAtTheNextCall) {
  int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'x');
  BlockWriter writer(fd);
  int code = 0;
  try {
    writer.Write(Bytes(block), block.size(), 0);
    writer.Write(Bytes(block), block.size(), block.size());
    writer.Finish();
  } catch (const RunError& error) {
    code = error.code;
  }
  EXPECT_EQ(code, kDiskWriteError);
  close(fd);
}

}  // namespace
}  // namespace qvr

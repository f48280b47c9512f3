/*
 * Tests BlockWriter on real files and on a file system that fails chosen calls. Blocks land at
 * their offsets whatever their order. Buffers refilled after Write returns are still written
 * intact. Entries left pending in a block are converted before it is written. A failed write comes
 * back as a RunError at a later call, with nothing written after it.
 */
#include "conv/block_writer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/dos_errors.h"
#include "platform/faulty_file_system.h"
#include "platform/run_error.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

// The pointer is into the string, which must stay unchanged until the block is written.
const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

TEST(BlockWriterTest, WritesEachBlockAtItsOffset) {
  TempDir dir;
  int fd = open((dir / "OUT").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // The offsets, not the order, place the blocks.
  const std::string blocks[] = {"second", "first", "third"};
  // "first" fills bytes 0 to 4, "second" 5 to 10 and "third" starts at 11, giving
  // "firstsecondthird".
  const uint64_t offsets[] = {5, 0, 11};
  {
    BlockWriter writer(fd);
    for (size_t i = 0; i < std::size(blocks); ++i)
      writer.Write({Bytes(blocks[i]), blocks[i].size(), offsets[i]});
    writer.Finish();
  }
  close(fd);
  EXPECT_EQ(ReadFile(dir / "OUT"), "firstsecondthird");
}

// Blocks come faster than a disk takes them and refill the buffers the line has let go: each
// block must go out whole, at its place, before its buffer is used again.
TEST(BlockWriterTest, BlocksBeyondTheLengthOfTheLineReuseTheirBuffersSafely) {
  TempDir dir;
  int fd = open((dir / "OUT").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // 21 blocks send the four buffers round five times and once more, so each buffer is refilled
  // while later blocks may still wait.
  constexpr size_t kBlocks = 5 * BlockWriter::kDepth + 1, kBlockBytes = 4096;
  std::string buffers[BlockWriter::kDepth], expected;
  {
    BlockWriter writer(fd);
    for (size_t n = 0; n < kBlocks; ++n) {
      std::string& buffer = buffers[n % BlockWriter::kDepth];
      buffer.assign(kBlockBytes, static_cast<char>('a' + n % 26));
      expected += buffer;
      writer.Write({Bytes(buffer), buffer.size(), n * kBlockBytes});
    }
    writer.Finish();
  }
  close(fd);
  EXPECT_EQ(ReadFile(dir / "OUT"), expected);
}

TEST(BlockWriterTest, ConvertsWhatIsLeftOfABlockBeforeWritingIt) {
  TempDir dir;
  int fd = open((dir / "OUT").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  OldDirectoryEntry old[3];
  for (int n = 0; n < 3; ++n) {
    std::string text = " BBS " + std::to_string(n) + std::string(81, ' ');
    std::memcpy(&old[n], text.data(), sizeof old[n]);
  }
  DirectoryEntry converted[3];
  // Entry 0 is converted here as the caller's half; the writer converts entries 1 and 2 from old +
  // 1 into converted + 1.
  converted[0] = ConvertEntry(old[0]);
  {
    BlockWriter writer(fd);
    writer.Write({reinterpret_cast<const uint8_t*>(converted), sizeof converted, 0, old + 1, 2,
                  converted + 1});
    writer.Finish();
  }
  close(fd);
  std::string expected;
  for (const OldDirectoryEntry& entry : old) {
    DirectoryEntry record = ConvertEntry(entry);
    expected.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  EXPECT_EQ(ReadFile(dir / "OUT"), expected);
}

TEST(BlockWriterTest, FailedWriteIsTheRunTimeErrorAtTheNextCall) {
  int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'x');
  BlockWriter writer(fd);
  int code = 0;
  try {
    writer.Write({Bytes(block), block.size(), 0});
    // The first Write cannot throw, so the failure shows at this Write or at Finish; either way
    // the catch gets it.
    writer.Write({Bytes(block), block.size(), block.size()});
    writer.Finish();
  } catch (const RunError& error) {
    code = error.code;
  }
  EXPECT_EQ(code, kDiskWriteError);
  close(fd);
}

// A write that fails is the last: the blocks still in line are dropped, the error comes back.
TEST(BlockWriterTest, NothingIsWrittenAfterAFailedWrite) {
  TempDir dir;
  int fd = open((dir / "OUT").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  FaultyFileSystem files;
  // Only the second write call fails; kAccessDenied is the code this test expects for EIO.
  files.FailCall(FileCall::kWrite, 2, EIO);
  const std::string block(4096, 'x');
  int code = 0;
  try {
    BlockWriter writer(fd, files);
    for (size_t n = 0; n < 2 * BlockWriter::kDepth; ++n)
      writer.Write({Bytes(block), block.size(), n * block.size()});
    writer.Finish();
  } catch (const RunError& error) {
    code = error.code;
  }
  close(fd);
  EXPECT_EQ(code, kAccessDenied);
  // Eight blocks were handed over but only two write calls were made: the rest of the line was
  // dropped, and the file holds just the first block.
  EXPECT_EQ(files.Calls(FileCall::kWrite), 2);
  EXPECT_EQ(ReadFile(dir / "OUT"), block);
}

}  // namespace
}  // namespace qvr

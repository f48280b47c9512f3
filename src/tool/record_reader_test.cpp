#include "tool/record_reader.h"

#include <gtest/gtest.h>

#include "platform/test_files.h"

namespace qvr {
namespace {

// Records that straddle the reader's buffer come out whole, and a part record at the end
// is not handed out.
TEST(RecordReaderTest, HandsOutWholeRecordsAcrossBuffers) {
  TempDir dir;
  std::string bytes;
  for (int k = 0; k < 2000; ++k) bytes += std::string(97, static_cast<char>('a' + k % 26)) + "|";
  WriteFile(dir / "records", bytes + "part");
  HostInput input;
  std::string why;
  ASSERT_TRUE(input.Open(dir / "records", why)) << why;
  RecordReader reader(input, 98);
  int count = 0;
  while (const char* record = reader.Next(why)) {
    ASSERT_EQ(std::string(record, 98), bytes.substr(count * 98, 98)) << count;
    ++count;
  }
  EXPECT_EQ(count, 2000);
  EXPECT_EQ(why, "");
}

}  // namespace
}  // namespace qvr

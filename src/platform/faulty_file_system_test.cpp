#include "platform/faulty_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/test_files.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

class FaultyFileSystemTest : public ::testing::Test {
 protected:
  // Writes "ab" one byte per call; the errors of the two writes.
  std::pair<int, int> WriteTwice(int fd) {
    size_t written = 0;
    int first = files_.Write(fd, "a", 1, written);
    int second = files_.Write(fd, "b", 1, written);
    return {first, second};
  }

  TempDir temp_;
  FaultyFileSystem files_;
};

TEST_F(FaultyFileSystemTest, FailsTheChosenCallOfItsKindOnlyAndTouchesNothing) {
  int fd = -1;
  files_.FailCall(FileCall::kCreate, 1, EACCES);
  EXPECT_EQ(files_.Create(temp_ / "F", false, fd), EACCES);
  EXPECT_EQ(fd, -1);
  EXPECT_FALSE(fs::exists(temp_ / "F"));
  ASSERT_EQ(files_.Create(temp_ / "F", false, fd), 0);  // the next one goes through

  files_.FailCall(FileCall::kWrite, 2, ENOSPC);
  EXPECT_EQ(WriteTwice(fd), std::make_pair(0, ENOSPC));
  EXPECT_EQ(WriteTwice(fd), std::make_pair(0, 0));
  files_.FailCall(FileCall::kWrite, 2, ENOSPC, true);  // a disk that stays full
  EXPECT_EQ(WriteTwice(fd), std::make_pair(0, ENOSPC));
  EXPECT_EQ(WriteTwice(fd), std::make_pair(ENOSPC, ENOSPC));
  files_.Heal();
  EXPECT_EQ(WriteTwice(fd), std::make_pair(0, 0));
  EXPECT_EQ(files_.Calls(FileCall::kWrite), 10);
  EXPECT_EQ(files_.Calls(FileCall::kCreate), 2);
  EXPECT_EQ(files_.Calls(FileCall::kRead), 0);

  // A failing close reports its error and still gives the descriptor up.
  files_.FailCall(FileCall::kClose, 1, EIO);
  EXPECT_EQ(files_.Close(fd), EIO);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(ReadFile(temp_ / "F"), "aabaab");
}

}  // namespace
}  // namespace qvr

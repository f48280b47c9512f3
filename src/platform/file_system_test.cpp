/*
 * Exercises MachineFiles inside a fresh TempDir for each test. It checks the kinds a listing
 * reports and how Stat treats links, Create's two modes together with the descriptor calls on one
 * file, and the errno values of failing calls.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/test_files.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

class MachineFilesTest : public ::testing::Test {
 protected:
  TempDir temp_;
  FileSystem& files_ = MachineFiles();
};

TEST_F(MachineFilesTest, ListingTellsKindsWithoutFollowingLinks) {
  WriteFile(temp_ / "file", "x");
  fs::create_directory(temp_ / "dir");
  fs::create_symlink(temp_ / "dir", temp_ / "link");
  // A FIFO is neither a file, a directory nor a link, so it checks the kOther case.
  ASSERT_EQ(mkfifo((temp_ / "fifo").c_str(), 0644), 0);
  std::vector<ListedName> names;
  ASSERT_EQ(files_.List(temp_.path, names), 0);
  // Sorted because List returns names in the machine's order.
  std::sort(names.begin(), names.end(),
            [](const ListedName& a, const ListedName& b) { return a.name < b.name; });
  ASSERT_EQ(names.size(), 4u);  // no "." and ".."
  const std::pair<const char*, FileKind> expected[] = {{"dir", FileKind::kDirectory},
                                                       {"fifo", FileKind::kOther},
                                                       {"file", FileKind::kFile},
                                                       {"link", FileKind::kLink}};
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i].name, expected[i].first);
    EXPECT_EQ(names[i].kind, expected[i].second) << names[i].name;
  }
  FileStatus status;
  ASSERT_EQ(files_.Stat(temp_ / "link", true, status), 0);
  EXPECT_EQ(status.kind, FileKind::kDirectory);
  // The same link reads as a directory when followed and as a link when not.
  ASSERT_EQ(files_.Stat(temp_ / "link", false, status), 0);
  EXPECT_EQ(status.kind, FileKind::kLink);
  EXPECT_EQ(files_.List(temp_ / "none", names), ENOENT);
}

TEST_F(MachineFilesTest, CreateNewRefusesEveryTakenNameAndCreateEmptiesOtherwise) {
  WriteFile(temp_ / "taken", "old bytes");
  // The link points to a name that does not exist. Create with `must_be_new` must still refuse it
  // and must not create the target, which the check two lines down confirms.
  fs::create_symlink(temp_ / "nowhere", temp_ / "dangling");
  int fd = -1;
  EXPECT_EQ(files_.Create(temp_ / "taken", true, fd), EEXIST);
  EXPECT_EQ(files_.Create(temp_ / "dangling", true, fd), EEXIST);
  EXPECT_FALSE(fs::exists(temp_ / "nowhere"));
  EXPECT_EQ(ReadFile(temp_ / "taken"), "old bytes");

  ASSERT_EQ(files_.Create(temp_ / "taken", false, fd), 0);
  size_t moved = 0;
  ASSERT_EQ(files_.Write(fd, "new", 3, moved), 0);
  EXPECT_EQ(moved, 3u);
  // "new" leaves the position at 3. After Seek to 1, asking for 8 bytes gets the 2 bytes "ew", and
  // Tell reports 3 again.
  ASSERT_EQ(files_.Seek(fd, 1), 0);
  char buffer[8] = {};
  ASSERT_EQ(files_.Read(fd, buffer, sizeof buffer, moved), 0);
  EXPECT_EQ(std::string(buffer, moved), "ew");
  int64_t position = 0;
  ASSERT_EQ(files_.Tell(fd, position), 0);
  EXPECT_EQ(position, 3);
  // Cutting to 2 bytes leaves "ne", which ReadFile checks after Close.
  ASSERT_EQ(files_.Truncate(fd, 2), 0);
  // StatOpen must read back exactly these seconds.
  ASSERT_EQ(files_.SetTime(fd, 1000000000), 0);
  FileStatus status;
  ASSERT_EQ(files_.StatOpen(fd, status), 0);
  EXPECT_EQ(status.size, 2);
  EXPECT_EQ(status.modified, 1000000000);
  EXPECT_EQ(files_.Close(fd), 0);
  EXPECT_EQ(ReadFile(temp_ / "taken"), "ne");
}

TEST_F(MachineFilesTest, FailuresAreTheMachinesErrnoValues) {
  fs::create_directories(temp_ / "full/sub");
  WriteFile(temp_ / "file", "x");
  int fd = -1;
  std::string real;
  std::vector<ListedName> names;
  struct Case {
    const char* what;
    int error, expected;
  };
  // Each call runs while the array is being built, in order, so each case sees the state the
  // earlier cases left.
  const Case cases[] = {
      {"open missing", files_.Open(temp_ / "none", OpenMode::kRead, fd), ENOENT},
      {"create in missing", files_.Create(temp_ / "none/x", false, fd), ENOENT},
      {"mkdir existing", files_.MakeDir(temp_ / "full"), EEXIST},
      {"rmdir not empty", files_.RemoveDir(temp_ / "full"), ENOTEMPTY},
      {"remove directory", files_.Remove(temp_ / "full"), EISDIR},
      {"rename missing", files_.Rename(temp_ / "none", temp_ / "other"), ENOENT},
      {"list a file", files_.List(temp_ / "file", names), ENOTDIR},
      {"realpath missing", files_.RealPath(temp_ / "none", real), ENOENT},
      {"close bad", files_.Close(-1), EBADF},
  };
  // The streamed label names the case that failed.
  for (const Case& c : cases) EXPECT_EQ(c.error, c.expected) << c.what;
}

}  // namespace
}  // namespace qvr

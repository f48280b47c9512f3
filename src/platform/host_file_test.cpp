/*
 * Tests HostInput and HostOutput against real files in a temporary directory. Open must refuse
 * missing paths, directories, FIFOs and devices with a one-line reason. ReadAt, Read and
 * ReadHostFile must return a short read at the end without error. HostOutput gathers Begin and
 * Write output out of sight until Commit replaces the target. Names checks that nothing else stays
 * in the directory after a commit, after an output is destroyed uncommitted, or after a signal
 * kills the process.
 */
#include "platform/host_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "platform/test_files.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// A FIFO with no writer would block an open for reading forever: it must be refused first.
TEST(HostInputTest, RefusesWhatIsNotARegularFileInWords) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    std::string path, why;
  } cases[] = {
      {dir / "missing", "No such file or directory"},
      {dir / "sub", "Is a directory"},
      {dir / "fifo", "not a regular file"},
      {"/dev/null", "not a regular file"},
  };
  // Each case expects the system's own text for the failure, except the FIFO and the device: both
  // exist but are refused as "not a regular file".
  for (const Case& c : cases) {
    HostInput input;
    std::string why;
    EXPECT_FALSE(input.Open(c.path, why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
}

TEST(HostInputTest, UnreadableFileGivesTheSystemsReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  WriteFile(dir / "locked", "x");
  // With every permission bit cleared, an ordinary user's open fails, and the reason given is the
  // system's text for that.
  fs::permissions(dir / "locked", fs::perms::none);
  HostInput input;
  std::string why;
  EXPECT_FALSE(input.Open(dir / "locked", why));
  EXPECT_EQ(why, "Permission denied");
}

TEST(HostInputTest, ReadsAtAnOffsetAndInSteps) {
  TempDir dir;
  WriteFile(dir / "f", "0123456789");
  HostInput input;
  std::string why, bytes;
  ASSERT_TRUE(input.Open(dir / "f", why)) << why;
  EXPECT_EQ(input.Size(), 10);
  // Offset 7 in a 10-byte file leaves 3 bytes, so asking for 8192 gives "789" and still succeeds.
  ASSERT_TRUE(input.ReadAt(7, 8192, bytes, why));
  EXPECT_EQ(bytes, "789");  // short at the end, no error
  // An offset past the end is no error: it gives no bytes.
  ASSERT_TRUE(input.ReadAt(20, 4, bytes, why));
  EXPECT_EQ(bytes, "");
  // Read starts at offset 0 although ReadAt went to 7 and 20, so ReadAt does not move Read's
  // position: 4, 4, then 2 bytes, then nothing at the end.
  for (const char* step : {"0123", "4567", "89", ""}) {
    ASSERT_TRUE(input.Read(4, bytes, why));
    EXPECT_EQ(bytes, step);
  }
  // The size limit is inclusive: 10 bytes pass a limit of 10, and a limit of 9 fails with a reason
  // that names it.
  ASSERT_TRUE(ReadHostFile(dir / "f", bytes, why, 10));
  EXPECT_EQ(bytes, "0123456789");
  EXPECT_FALSE(ReadHostFile(dir / "f", bytes, why, 9));
  EXPECT_EQ(why, "larger than 9 bytes");
}

class HostOutputTest : public ::testing::Test {
 protected:
  // Names in the directory, to see that no temporary file stays.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir dir;
  std::string why;
};

TEST_F(HostOutputTest, CommitReplacesTheFileWhole) {
  WriteFile(dir / "out", "old");
  HostOutput output;
  ASSERT_TRUE(output.Begin(dir / "out", why)) << why;
  ASSERT_TRUE(output.Write("new ", why));
  ASSERT_TRUE(output.Write("bytes", why));
  EXPECT_EQ(ReadFile(dir / "out"), "old");  // nothing seen before the commit
  ASSERT_TRUE(output.Commit(why)) << why;
  EXPECT_EQ(ReadFile(dir / "out"), "new bytes");
  // Only "out" stays, so what Begin wrote into is gone once the commit is made.
  EXPECT_EQ(Names(), std::vector<std::string>{"out"});
}

TEST_F(HostOutputTest, WithoutCommitTheOldFileStaysAndNothingIsLeft) {
  WriteFile(dir / "out", "old");
  {
    // The output is destroyed at the end of this block without Commit; the test expects the old
    // contents and no other name afterwards.
    HostOutput output;
    ASSERT_TRUE(output.Begin(dir / "out", why));
    ASSERT_TRUE(output.Write("half", why));
  }
  EXPECT_EQ(ReadFile(dir / "out"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"out"});
}

TEST_F(HostOutputTest, ASignalBeforeTheCommitLeavesTheOldFileAndNothingElse) {
  WriteFile(dir / "out", "old");
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    // Each signal goes to a forked child, so its default action kills the child and not the test;
    // _exit skips the test framework's cleanup in the child.
    pid_t pid = fork();
    if (pid == 0) {
      HostOutput output;
      std::string child_why;
      // Exit code 2 marks a failed setup, which the WIFSIGNALED check below then reports.
      if (!output.Begin(dir / "out", child_why) || !output.Write("half", child_why)) _exit(2);
      raise(signal_number);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The child must die by the very signal it raised, not exit, with the old file intact and
    // nothing left beside it.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(ReadFile(dir / "out"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"out"});
  }
}

// "none/out" fails because its parent directory does not exist, not because of the file name.
TEST_F(HostOutputTest, RefusesADirectoryOrAMissingOne) {
  fs::create_directory(dir / "sub");
  struct Case {
    std::string path, why;
  } cases[] = {
      {dir / "sub", "Is a directory"},
      {dir / "none/out", "No such file or directory"},
  };
  for (const Case& c : cases) {
    HostOutput output;
    EXPECT_FALSE(output.Begin(c.path, why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  // A refused Begin leaves nothing behind: only "sub" is in the directory.
  EXPECT_EQ(Names(), std::vector<std::string>{"sub"});
}

}  // namespace
}  // namespace qvr

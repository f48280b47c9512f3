/*
 * Tests StagedFiles on a temporary drive C: whose current directory is C:\PKG and which already
 * holds an older PKG\QVR\A.TXT. Each test stages files through Create, writing and closing them
 * with the Dos layer. It then commits, leaves the scope normally or by an exception, and compares
 * whole directory trees with what was there before.
 */
#include "install/staged_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/disk_faults.h"
#include "platform/test_machine.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

class StagedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(disk / "PKG/QVR");
    WriteStampedFile(disk / "PKG/QVR/A.TXT", "old a", 600000000);
    ASSERT_EQ(t.machine.dos.Configure({{{'C', disk.path}}, 0, ""}), "");
    // The relative targets "C:QVR\..." resolve under C:\PKG; Create keeps each one as a full path.
    ASSERT_EQ(t.machine.dos.ChangeDir("C:\\PKG"), 0);
  }
  // Stages `bytes` for `target` and closes the staged file.
  void Stage(StagedFiles& staged, const std::string& target, const std::string& bytes) {
    Dos& dos = t.machine.dos;
    int handle = 0;
    std::string staged_path;
    ASSERT_EQ(staged.Create(target, handle, staged_path), 0) << target;
    size_t written = 0;
    ASSERT_EQ(dos.Write(handle, bytes.data(), bytes.size(), written), 0);
    ASSERT_EQ(dos.Close(handle), 0);
  }

  TempDir disk;
  TestMachine t;
};

TEST_F(StagedFilesTest, TheLaterFileOfOneNameWinsAndNothingOfOursIsLeft) {
  {
    StagedFiles staged(t.machine.dos);
    Stage(staged, "C:QVR\\A.TXT", "first a");
    Stage(staged, "C:\\PKG\\QVR\\B.TXT", "new b");
    // A.TXT is staged twice. On commit, the old file goes aside and "first a" takes its place,
    // then that file goes aside in turn for "second a".
    Stage(staged, "C:QVR\\A.TXT", "second a");
    // Staged names stay inside the target's directory, and nothing is in place yet.
    EXPECT_EQ(ReadFile(disk / "PKG/QVR/A.TXT"), "old a");
    EXPECT_FALSE(fs::exists(disk / "PKG/QVR/B.TXT"));
    staged.Commit();
    // Later renames and deletes use the stored full paths, so changing directory after the commit
    // does not move them.
    ASSERT_EQ(t.machine.dos.ChangeDir("C:\\"), 0);  // the named places do not move with it
  }
  const auto tree = TreeContents(disk / "PKG/QVR");
  // Exactly two files means that no QVR$ .NEW or .OLD name survived Finish.
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(ReadFile(disk / "PKG/QVR/A.TXT"), "second a");
  EXPECT_EQ(ReadFile(disk / "PKG/QVR/B.TXT"), "new b");
}

TEST_F(StagedFilesTest, AFailureAfterTheCommitBringsTheOldFilesBack) {
  const auto before = TreeContents(disk.path);
  struct Case {
    const char* what;
    bool commit;
  } cases[] = {{"before the commit", false}, {"after the commit", true}};
  for (auto& c : cases) {
    try {
      StagedFiles staged(t.machine.dos);
      Stage(staged, "C:QVR\\A.TXT", "first a");
      Stage(staged, "C:QVR\\B.TXT", "new b");
      Stage(staged, "C:QVR\\A.TXT", "second a");
      if (c.commit) staged.Commit();
      ASSERT_EQ(t.machine.dos.ChangeDir("C:\\PKG\\QVR"), 0);
      // The throw leaves the scope during unwinding, so the destructor rolls back in reverse order
      // and restores "old a" in both cases.
      throw std::runtime_error("the settings could not be written");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(TreeContents(disk.path), before) << c.what;
    ASSERT_EQ(t.machine.dos.ChangeDir("C:\\PKG"), 0);
  }
}

TEST_F(StagedFilesTest, TargetsThatCouldNotBeCreatedAreRefusedUntouched) {
  fs::create_directories(disk / "PKG/QVR/DIR.TXT");
  fs::permissions(disk / "PKG/QVR/A.TXT", fs::perms::owner_read);
  const auto before = TreeContents(disk.path);
  struct Case {
    const char* target;
    int error;
  } cases[] = {
      {"C:QVR\\A.TXT", kAccessDenied},      // read-only: not moved aside and replaced
      {"C:QVR\\DIR.TXT", kAccessDenied},    // a directory
      {"C:QVR\\NONE\\X.TXT", kPathNotFound},  // no such directory
  };
  StagedFiles staged(t.machine.dos);
  for (auto& c : cases) {
    int handle = 0;
    std::string staged_path;
    EXPECT_EQ(staged.Create(c.target, handle, staged_path), c.error) << c.target;
  }
  // Commit with no entries is a no-op, so the tree stays unchanged.
  staged.Commit();
  EXPECT_EQ(TreeContents(disk.path), before);
}

}  // namespace
}  // namespace qvr

// The directory cache behind path lookups, with the machine's watches and without them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dos_state.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

class DosCacheTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Without watches the kept directories are stamped on each lookup.
    if (!GetParam()) state_.directory_watches = -2;
    fs::create_directories(dir_ + "/sub");
    WriteFile(dir_ + "/longname2.txt", "");
    // Older than the step of any file system's times with fractions of a second, so that
    // the directory is kept.
    usleep(50'000);
  }
  void TearDown() override { ForgetDirectories(state_); }

  // The machine name that a DOS name stands for, "" when there is none.
  std::string Lookup(const std::string& name) {
    ForgetChangedDirectories(state_);
    DosEntry found;
    return FindDosEntry(state_, root_, dir_, name, found) ? found.host_name : "";
  }

  TempDir temp_;
  std::string root_ = fs::canonical(temp_.path).string();
  std::string dir_ = root_ + "/dir";
  DosState state_;
};

TEST_P(DosCacheTest, KeepsADirectoryAndSeesEveryChangeOfItsEntries) {
  EXPECT_EQ(Lookup("LONGNA~1.TXT"), "longname2.txt");
  if (GetParam() && state_.directory_watches == -2) GTEST_SKIP() << "this machine gives no watches";
  EXPECT_EQ(state_.directory_cache.count(dir_), 1u);
  EXPECT_EQ(state_.directory_cache.at(dir_).watch >= 0, GetParam());
  EXPECT_EQ(Lookup("SUB"), "sub");

  WriteFile(dir_ + "/longname1.txt", "");  // takes the first alias over
  EXPECT_EQ(Lookup("LONGNA~1.TXT"), "longname1.txt");
  EXPECT_EQ(Lookup("LONGNA~2.TXT"), "longname2.txt");
  fs::rename(dir_ + "/sub", dir_ + "/other");
  EXPECT_EQ(Lookup("SUB"), "");
  EXPECT_EQ(Lookup("OTHER"), "other");
  fs::remove(dir_ + "/other");
  EXPECT_EQ(Lookup("OTHER"), "");
}

INSTANTIATE_TEST_SUITE_P(WatchedOrStamped, DosCacheTest, ::testing::Bool());

}  // namespace
}  // namespace qvr

// Main-menu entry B as a user runs it: qvrinst b on temporary directories mapped as drives.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"

namespace qvr {
namespace {

// The settings blocks as the program files place them: behind the first "-->" in a window
// that starts at 42900 (QVRHST.EXE, 4871 bytes).
constexpr size_t kHostBlockAt = 42900 + 3;
constexpr size_t kPathCountAt = 874;
constexpr size_t kPathTableAt = 910;
constexpr size_t kPathTableEnabledAt = 55;

std::string Entry(const std::string& path) {
  std::string entry(33, '\0');
  entry[0] = static_cast<char>(path.size());
  return entry.replace(1, path.size(), path);
}

class QvrinstDriveTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "c/DOS");
    std::filesystem::create_directories(dir / "d/GAMES");
    WriteFile(dir / "c/QVRHST.EXE", std::string(42900, 'x') + "-->" + std::string(4871, '\0'));
    WriteFile(dir / "c/QVRFER.COM", std::string(11000, 'x') + "-->" + std::string(217, '\0'));
  }
  // qvrinst b in drive C's directory, with D mapped beside it; the menu's "d" ends it.
  ProgramResult RunB(const std::string& keys) {
    return RunProgram({"qvrinst", "--drive", "C=" + dir / "c", "--drive", "D=" + dir / "d",
                       "--keys", keys, "--screen", dir / "screen.txt", "b"},
                      dir / "c");
  }
  bool TableLeft() const { return std::filesystem::exists(dir / "c/QVRDRV.TBL"); }

  TempDir dir;
};

TEST_F(QvrinstDriveTableTest, MarkedPathsAreStoredInTheProgramFiles) {
  // The table: C:, C:\DOS, D:, D:\GAMES.
  ProgramResult result = RunB("{Down}m{Down}mqyd");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::string host = ReadFile(dir / "c/QVRHST.EXE");
  ASSERT_EQ(host.size(), 42903u + 4871u);
  EXPECT_EQ(host[kHostBlockAt + kPathCountAt], 2);
  EXPECT_EQ(host[kHostBlockAt + kPathTableEnabledAt], 1);
  EXPECT_EQ(host.substr(kHostBlockAt + kPathTableAt, 3 * 33),
            Entry("C:\\DOS") + Entry("D:\\GAMES") + std::string(33, '\0'));
  EXPECT_EQ(ReadFile(dir / "c/QVRFER.COM").size(), 11003u + 217u);
  EXPECT_FALSE(TableLeft());
  EXPECT_NE(ReadFile(dir / "screen.txt").find("Thank you for choosing QVR HST"),
            std::string::npos);
}

TEST_F(QvrinstDriveTableTest, NothingIsStoredOnNOrWithoutMarksAndNoTableIsLeft) {
  std::string host = ReadFile(dir / "c/QVRHST.EXE");
  for (const char* keys : {"mqnd", "{Down}uqd"}) {
    ProgramResult result = RunB(keys);
    EXPECT_EQ(result.exit_code, 0) << keys << ": " << result.err;
    EXPECT_EQ(ReadFile(dir / "c/QVRHST.EXE"), host) << keys;
    EXPECT_FALSE(TableLeft()) << keys;
  }
}

TEST_F(QvrinstDriveTableTest, NoTableIsLeftWhenTheProgramEndsInTheBuild) {
  std::filesystem::remove(dir / "c/QVRHST.EXE");
  struct Case {
    const char* keys;
    int exit_code;
    const char* screen;
  } cases[] = {
      {"mqy", 1, "Cannot locate QVRHST.EXE"},  // the fatal error of the settings read
      {"m", 250, "Stored =   1"},               // the key script ends in the marking screen
  };
  for (const auto& c : cases) {
    ProgramResult result = RunB(c.keys);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.keys;
    EXPECT_NE(ReadFile(dir / "screen.txt").find(c.screen), std::string::npos) << c.keys;
    EXPECT_FALSE(TableLeft()) << c.keys;
  }
}

}  // namespace
}  // namespace qvr

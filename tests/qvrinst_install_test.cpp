// Entry A as a user runs it: the demo package installed, its main program started, the
// settings carried over by the next version, the old phone directory converted.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/disk_faults.h"
#include "run_program.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// How a plain installation answers the drive table build that follows the extraction: the
// first directory of the list (the root of C) marked, the list quit, the table saved.
const std::string kDriveTableKeys = "mqy";

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class DemoInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = RunProgram({"qvrtool", "demo", "demo"}, dir.path);
    ASSERT_EQ(made.exit_code, 0) << made.err;
  }
  // A plain installation into C:\QVR from the demo folder, as the README walks through it.
  ProgramResult InstallPlain() {
    return RunProgram({"qvrinst", "--run-with", "sh", "--keys",
                       "ync:\\qvr{Enter}y" + kDriveTableKeys + "{Enter}", "a"},
                      dir / "demo");
  }
  TempDir dir;
};

TEST_F(DemoInstallTest, ThePlainInstallationStartsTheMainProgramWithItsSetupArgument) {
  auto installed = InstallPlain();
  EXPECT_EQ(installed.exit_code, 0) << installed.err;
  // The stand-in main program reported on standard output, from the install directory.
  const std::string qvr = fs::canonical(dir / "demo/QVR").string();
  EXPECT_TRUE(Has(installed.out, "QVR HST stand-in")) << installed.out;
  EXPECT_TRUE(Has(installed.out, "  Arguments:             /p\n")) << installed.out;
  EXPECT_TRUE(Has(installed.out, "  Running in:            " + qvr + "\n")) << installed.out;
  EXPECT_EQ(fs::file_size(dir / "demo/QVR/SUPP/QVRPROTS.LST"), 11736u);
  // The stand-in shows the path the drive table stored, as qvrtool does.
  EXPECT_TRUE(Has(installed.out, "  Path table:            1 of 120 entries, enabled\n"))
      << installed.out;
  auto settings = RunProgram({"qvrtool", "settings", "demo/QVR/QVRHST.EXE"}, dir.path);
  EXPECT_EQ(settings.exit_code, 0) << settings.err;
  EXPECT_TRUE(Has(settings.out, "PathTable: 1 of 120 entries in use\n")) << settings.out;
}

TEST_F(DemoInstallTest, TheNextVersionCarriesTheSettingsOver) {
  ASSERT_EQ(InstallPlain().exit_code, 0);
  // The next version's package in a folder of its own, C being the demo folder.
  ASSERT_EQ(RunProgram({"qvrtool", "demo", "demo/NEW"}, dir.path).exit_code, 0);
  auto carried = RunProgram({"qvrinst", "--drive", "C=..", "--run-with", "sh", "--keys",
                             "yyc:\\qvr{Enter}{Enter}", "a"},
                            dir / "demo/NEW");
  EXPECT_EQ(carried.exit_code, 0) << carried.err;
  EXPECT_FALSE(Has(carried.out, "stand-in")) << "no program is started";
  auto driver = RunProgram({"qvrtool", "settings", "demo/QVR/QVRFER.COM"}, dir.path);
  EXPECT_TRUE(Has(driver.out, "DriverHomeDir: \"C:\\QVR\\\"\n")) << driver.out;
  // The path table of the first installation is in the new main program.
  auto host = RunProgram({"qvrtool", "settings", "demo/QVR/QVRHST.EXE"}, dir.path);
  EXPECT_TRUE(Has(host.out, "PathTable: 1 of 120 entries in use\n")) << host.out;
}

TEST_F(DemoInstallTest, ADamagedNextVersionLeavesTheOldInstallationWhole) {
  ASSERT_EQ(InstallPlain().exit_code, 0);
  const auto installed = TreeContents(dir / "demo/QVR");
  ASSERT_EQ(RunProgram({"qvrtool", "demo", "demo/NEW"}, dir.path).exit_code, 0);
  // The last member's data runs past the end of the cut master file.
  fs::resize_file(dir / "demo/NEW/QUIVER_R.HST", fs::file_size(dir / "demo/NEW/QUIVER_R.HST") - 1);
  auto failed = RunProgram({"qvrinst", "--drive", "C=..", "--run-with", "sh", "--keys",
                            "yyc:\\qvr{Enter}", "a"},
                           dir / "demo/NEW");
  EXPECT_EQ(failed.exit_code, 1) << failed.err;
  // The members before it were unpacked, yet none of them is left, and no file of the old
  // installation was replaced or touched.
  EXPECT_TRUE(TreeContents(dir / "demo/QVR") == installed);
}

TEST_F(DemoInstallTest, TheOldPhoneDirectoryConverts) {
  auto converted = RunProgram({"qvrconv"}, dir / "demo");
  EXPECT_EQ(converted.exit_code, 0) << converted.err;
  EXPECT_TRUE(Has(converted.out, "contains 1 pages.")) << converted.out;
  auto shown = RunProgram({"qvrtool", "phonebook", "demo/SUPP/QVRHST.FON"}, dir.path);
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  // The name lost its leading blanks; the speed given as $2580 is 9600.
  EXPECT_TRUE(Has(shown.out, "| Cascade Exchange ")) << shown.out;
  EXPECT_TRUE(Has(shown.out, "|   9600 |")) << shown.out;
}

TEST_F(DemoInstallTest, CarryingOverFromWhereNoProgramIsEndsTheInstaller) {
  auto result = RunProgram({"qvrinst", "--keys", "yyc:\\none{Enter}", "--screen", "s.txt", "a"},
                           dir / "demo");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(Has(ReadFile(dir / "demo/s.txt"), "\n Cannot locate QVRHST.EXE")) << result.err;
}

}  // namespace
}  // namespace qvr

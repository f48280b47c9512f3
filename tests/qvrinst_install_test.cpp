// Entry A as a user runs it: the demo package installed by its own installer, started in the
// package's folder with the keys of the README's walkthroughs, its main program started, the
// settings carried over by the next version, the old phone directory converted; and a
// package installed from a folder that lies on none of the drives.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/disk_faults.h"
#include "run_program.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// "A first installation, step by step": entry A, Y, N (no settings carried over), the path,
// Y; at the drive table the first directory of the list marked, the list quit, the table
// saved; D in the main menu quits.
const std::string kFirstInstallationKeys = "aync:\\qvr{Enter}y" "mqy" "d";
// "Carrying the settings over to the next version": entry A, Y, Y (carry them over), the
// path of the old version; D quits.
const std::string kNextVersionKeys = "ayyc:\\qvr{Enter}" "d";

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class DemoInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = RunProgram({"qvrtool", "demo", "demo"}, dir.path);
    ASSERT_EQ(made.exit_code, 0) << made.err;
  }
  // A plain installation into C:\QVR, as the README walks through it: `cd demo &&
  // ./QVRINST.EXE --run-with sh`, the installer that runs being the file it copies.
  ProgramResult InstallPlain() {
    return RunProgram({"./QVRINST.EXE", "--run-with", "sh", "--keys", kFirstInstallationKeys},
                      dir / "demo");
  }
  // The next version from demo/NEW: `cd demo/NEW && ./QVRINST.EXE --drive C=.. --run-with sh`.
  ProgramResult InstallNextVersion() {
    return RunProgram({"./QVRINST.EXE", "--drive", "C=..", "--run-with", "sh", "--keys",
                       kNextVersionKeys},
                      dir / "demo/NEW");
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
  // The installer copied itself while it ran.
  EXPECT_TRUE(ReadFile(dir / "demo/QVR/QVRINST.EXE") == ReadFile(dir / "demo/QVRINST.EXE"));
}

// Unpacked from an archive or copied from a CD, the installer may be read-only: it is only
// read, so it still installs itself.
TEST_F(DemoInstallTest, AReadOnlyInstallerInstallsItself) {
  fs::permissions(dir / "demo/QVRINST.EXE",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  auto installed = InstallPlain();
  EXPECT_EQ(installed.exit_code, 0) << installed.err;
  EXPECT_TRUE(ReadFile(dir / "demo/QVR/QVRINST.EXE") == ReadFile(dir / "demo/QVRINST.EXE"));
}

// A DOSBox owner's recipe: `cd ARCHIVE && qvrinst --drive C=~/dosbox/c`. The package's folder
// lies on no drive, so it becomes drive A and the installation starts there.
TEST_F(DemoInstallTest, APackageOnNoDriveInstallsFromDriveA) {
  fs::create_directories(dir / "dosbox/c");
  auto installed = RunProgram({"qvrinst", "--drive", "C=" + dir / "dosbox/c", "--run-with", "sh",
                               "--keys", "ayn{Shot}c:\\qvr{Enter}y" "mqy" "d",
                               "--screen", dir / "screen.txt"},
                              dir / "demo");
  EXPECT_EQ(installed.exit_code, 0) << installed.err;
  // The path prompt offers the package's folder, as it offered the floppy.
  EXPECT_TRUE(Has(ReadFile(dir / "screen.txt.1"), "is the same as typing A: "))
      << ReadFile(dir / "screen.txt.1");
  const std::string qvr = fs::canonical(dir / "dosbox/c/QVR").string();
  EXPECT_TRUE(Has(installed.out, "  Running in:            " + qvr + "\n")) << installed.out;
  EXPECT_TRUE(ReadFile(dir / "dosbox/c/QVR/QVRINST.EXE") == ReadFile(dir / "demo/QVRINST.EXE"));
  EXPECT_TRUE(fs::exists(dir / "dosbox/c/QVR/SUPP/QVRPROTS.LST"));
  EXPECT_FALSE(fs::exists(dir / "demo/QVR"));
}

TEST_F(DemoInstallTest, TheNextVersionCarriesTheSettingsOver) {
  ASSERT_EQ(InstallPlain().exit_code, 0);
  // The next version's package in a folder of its own, C being the demo folder.
  ASSERT_EQ(RunProgram({"qvrtool", "demo", "demo/NEW"}, dir.path).exit_code, 0);
  auto carried = InstallNextVersion();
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
  auto failed = InstallNextVersion();
  EXPECT_EQ(failed.exit_code, 1) << failed.err;
  EXPECT_TRUE(Has(failed.err, "Install error 7: QUIVER_R.HST is damaged: ")) << failed.err;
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

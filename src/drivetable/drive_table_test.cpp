/*
 * Runs the whole build through BuildDriveTable with scripted keys on drives C and D and checks
 * what it leaves behind. It covers the box title and the first list line, the settings blocks
 * written into the program files, and files left untouched when nothing is stored. It also covers
 * a fatal error's exit code and message and defaults carried into a second build. It checks that
 * the table file, screen, current drive and console window end as they were.
 */
#include "drivetable/drive_table.h"

#include <gtest/gtest.h>

#include "drivetable/test_build.h"
#include "platform/test_exit.h"

namespace qvr {
namespace {

class BuildDriveTableTest : public DriveTreeTest {
 protected:
  // The scan enters these as C:, C:\DOS, C:\UTIL, D:, D:\GAMES, so key counts in the tests are
  // entry numbers in that table.
  void SetUp() override {
    MapDrives("CD");
    MakeDirs('C', {"DOS", "UTIL"});
    MakeDirs('D', {"GAMES"});
    // A recognisable screen under the build, as the main menu would leave it.
    for (int row = 1; row <= 25; ++row)
      WriteAt(t.app.screen, std::string(80, '%'), 1, row, 0x1B);
  }
  // Runs the build with the keys; returns the exit code of what ended the program, -1 when
  // the build returned.
  int Build(const std::string& keys) {
    t.SetKeys(keys);
    // Whatever ends the program inside the build becomes an exit code, so a fatal error or the end
    // of the key script can be checked like a return value.
    return ExitCodeOf([&] { BuildDriveTable(t.app); });
  }
};

TEST_F(BuildDriveTableTest, TheBoxTitleNamesTheDrivesFound) {
  // The script runs out while the marking screen waits, and that ends the program with code 250.
  EXPECT_EQ(Build(""), 250);  // at the marking screen
  EXPECT_EQ(Row(1), "\xDA\xAE Building QVR Drive Configuration Table From CD \xAF" +
                        std::string(28, '\xC4') + "\xBF");
  // The drive suffix " From CD" is written in colour 0x07 like the title, not in the screen's
  // colours.
  for (int column : {1, 2, 42, 48, 51, 52, 80}) EXPECT_EQ(t.Attr(column, 1), 0x07) << column;
  EXPECT_EQ(Row(25), "\xC0" + std::string(78, '\xC4') + "\xD9");
  // Row 2 is list row 1 of the marking screen: entry 1, C:, with the bar only on its number.
  EXPECT_EQ(Row(2), "\xB3   1... C:" + std::string(68, ' ') + "\xB3");
  // Even a build that the end of a key script breaks off leaves no table behind.
  EXPECT_FALSE(TableExists());
}

// {Down} reaches C:\DOS, m marks it and steps to C:\UTIL, u makes that the upload default. Two
// {Down} reach D:\GAMES, m marks it and stays because it is the last entry, d makes it the
// download default, q quits and y agrees to store.
TEST_F(BuildDriveTableTest, MarkedPathsAndDefaultsGoToTheProgramFilesAndAllIsAsBefore) {
  WriteProgramFiles('C');
  std::string host_before = HostBlock();
  std::string driver_before = DriverBlock();
  TextPage before = t.machine.page;
  // Table: C:, C:\DOS, C:\UTIL, D:, D:\GAMES.
  EXPECT_EQ(Build("{Down}mu{Down}{Down}mdqy"), -1);

  // Only the flag byte, the 66-byte download path, the path count, the 33-byte upload path and the
  // two 33-byte path table entries differ, each zero-filled.
  std::string expected = host_before;
  expected[kHostFlag24At] = 1;
  expected.replace(kDownloadPathAt, 66, ZeroFilled("D:\\GAMES", 66));
  expected[kPathCountAt] = 2;
  expected.replace(kUploadPathAt, 33, ZeroFilled("C:\\UTIL", 33));
  expected.replace(kPathTableAt, 66, ZeroFilled("C:\\DOS", 33) + ZeroFilled("D:\\GAMES", 33));
  EXPECT_EQ(FirstDifference(HostBlock(), expected), -1);
  EXPECT_EQ(DriverBlock().substr(kDriverDownloadPathAt, 34), ZeroFilled("D:\\GAMES", 34));
  EXPECT_EQ(t.app.settings.HostSettings.PathCount, 2);

  EXPECT_FALSE(TableExists());
  // The screen saved under the box comes back byte for byte and no saved screen is left pushed.
  EXPECT_EQ(t.machine.page.bytes, before.bytes);
  EXPECT_EQ(t.app.screen.ScreenDepth, 0);
  EXPECT_EQ(t.machine.dos.CurrentDrive(), 2);
  const Console& console = t.machine.console;
  EXPECT_EQ(std::vector<int>({console.Left(), console.Top(), console.Right(), console.Bottom()}),
            std::vector<int>({1, 1, 80, 25}));
}

TEST_F(BuildDriveTableTest, NoMarksOrTheAnswerNLeaveEverythingUntouched) {
  WriteProgramFiles('C');
  std::string host_file = ReadFile(DriveDir('C') + "/QVRHST.EXE");
  std::string driver_file = ReadFile(DriveDir('C') + "/QVRFER.COM");
  // Defaults with no mark, a mark answered with n, and Esc at once each leave both program files
  // and the stored defaults as they were.
  for (const char* keys : {"{Down}udq", "{Down}mudqn", "{Esc}"}) {
    SCOPED_TRACE(keys);
    EXPECT_EQ(Build(keys), -1);
    EXPECT_EQ(ReadFile(DriveDir('C') + "/QVRHST.EXE"), host_file);
    EXPECT_EQ(ReadFile(DriveDir('C') + "/QVRFER.COM"), driver_file);
    EXPECT_EQ(t.app.settings.HostSettings.DefaultUploadPath.Text(), "");
    EXPECT_EQ(t.app.settings.HostSettings.DefaultDownloadPath.Text(), "");
    EXPECT_FALSE(TableExists());
  }
}

// Reading the settings fails with exit code 1, yet the table file is still deleted.
TEST_F(BuildDriveTableTest, AFatalErrorReadingTheSettingsLeavesNoTable) {
  // No QVRHST.EXE in the current directory.
  EXPECT_EQ(Build("{Down}mqy"), 1);
  EXPECT_EQ(t.Text(2, 24, 24), "Cannot locate QVRHST.EXE");
  EXPECT_FALSE(TableExists());
}

// The upload default stored by the first build becomes the second build's working copy, so entry 3
// already carries its tag at column 20 of row 4.
TEST_F(BuildDriveTableTest, ASecondBuildStartsFromTheDefaultsTheFirstStored) {
  WriteProgramFiles('C');
  EXPECT_EQ(Build("{Down}muqy"), -1);
  EXPECT_EQ(t.app.settings.HostSettings.DefaultUploadPath.Text(), "C:\\UTIL");
  EXPECT_EQ(Build(""), 250);
  EXPECT_EQ(Row(4), "\xB3   3... C:\\UTIL   \x11\xC4\xC4 Default Upload Path" +
                        std::string(37, ' ') + "\xB3");
}

// The program files and the table file live in D:\WORK, the current directory, and the build
// leaves drive D (3) and that directory current.
TEST_F(BuildDriveTableTest, EverythingHappensInTheCurrentDirectoryOfTheCurrentDrive) {
  MakeDirs('D', {"WORK"});
  std::string work = DriveDir('D') + "/WORK";
  for (auto [name, kind] : {std::pair{"QVRHST.EXE", StandInKind::kMainProgram},
                            std::pair{"QVRFER.COM", StandInKind::kTransferDriver}}) {
    std::vector<uint8_t> bytes = MakeStandInProgram(kind);
    WriteFile(work + "/" + name, std::string(bytes.begin(), bytes.end()));
  }
  ASSERT_EQ(t.machine.dos.ChangeDir("D:\\WORK"), 0);
  // Table: C:, C:\DOS, C:\UTIL, D:, D:\GAMES, D:\WORK.
  EXPECT_EQ(Build("{End}{Down}{Down}{Down}{Down}{Down}mqy"), -1);
  std::string host = ReadFile(work + "/QVRHST.EXE");
  size_t block = BlockAt(host, kHostWindow);
  EXPECT_EQ(host.substr(block + kPathTableAt, 33), ZeroFilled("D:\\WORK", 33));
  EXPECT_FALSE(std::filesystem::exists(work + "/QVRDRV.TBL"));
  EXPECT_EQ(t.machine.dos.CurrentDrive(), 3);
  std::string dir;
  ASSERT_EQ(t.machine.dos.GetDir(0, dir), 0);
  EXPECT_EQ(dir, "D:\\WORK");
}

}  // namespace
}  // namespace qvr

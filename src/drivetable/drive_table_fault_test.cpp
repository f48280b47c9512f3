#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/test_app.h"
#include "drivetable/drive_table.h"
#include "formats/stand_in.h"
#include "platform/disk_faults.h"
#include "platform/run_error.h"
#include "screen/screen.h"
#include "platform/test_exit.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// Enough directories for the table to go out in several appended blocks.
constexpr int kDirectories = 250;

// Builds the table on a fresh drive C with the program files in its root, marks the first
// directory and stores it; returns the exit code, -1 when the build returned.
int BuildOn(const TempDir& disk, FileSystem& files) {
  fs::remove_all(disk.path);
  for (int k = 1; k <= kDirectories; ++k) fs::create_directories(disk / ("D" + std::to_string(k)));
  for (auto [name, kind] : {std::pair{"QVRHST.EXE", StandInKind::kMainProgram},
                            std::pair{"QVRFER.COM", StandInKind::kTransferDriver}}) {
    std::vector<uint8_t> bytes = MakeStandInProgram(kind);
    WriteStampedFile(disk / name, std::string(bytes.begin(), bytes.end()));
  }
  WriteStampedFile(disk / "NOTE.TXT", "the user's note");
  TestApp t("{Down}mqy", false, files);
  EXPECT_EQ(t.machine.dos.Configure({{{'C', disk.path}}, 0, ""}), "");
  t.app.shell.NulPad = RepeatChar('\0', 70);
  return ExitCodeOf([&] { BuildDriveTable(t.app); });
}

TEST(DriveTableFaultTest, EveryFailingCallIsTheRunTimeErrorAndLeavesNoTable) {
  TempDir disk;
  FaultyFileSystem clean;
  ASSERT_EQ(BuildOn(disk, clean), -1);
  const auto stored = TreeContents(disk.path);
  ASSERT_EQ(stored.count("QVRDRV.TBL"), 0u);
  const auto others = Without(stored, {"QVRHST.EXE", "QVRFER.COM"});
  for (const DiskFault& fault : kDiskFaults) {
    int let_pass = 0;
    int calls = ForEachFailingCall(
        fault, [&](FileSystem& files) { return BuildOn(disk, files); },
        [&](int, int exit_code) {
          EXPECT_FALSE(fs::exists(disk / "QVRDRV.TBL"));
          auto now = TreeContents(disk.path);
          EXPECT_EQ(Without(now, {"QVRHST.EXE", "QVRFER.COM"}), others);
          if (exit_code == -1) {
            // Only the close before the table is deleted may fail unseen, and then the paths
            // are stored as on a clean run.
            ++let_pass;
            EXPECT_EQ(fault.call, FileCall::kClose);
            EXPECT_EQ(now, stored);
            return;
          }
          EXPECT_EQ(exit_code, fault.dos_error);
        });
    if (fault.call == FileCall::kClose) { EXPECT_EQ(let_pass, 1); }
    // The scan's blocks, the marked record and the two settings blocks.
    if (fault.call == FileCall::kWrite) { EXPECT_GE(calls, 5); }
    if (fault.call == FileCall::kCreate) { EXPECT_EQ(calls, 1); }
  }
}

}  // namespace
}  // namespace qvr

#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <string>

#include "app/test_app.h"
#include "formats/stand_in.h"
#include "platform/disk_faults.h"
#include "platform/dos_time.h"
#include "platform/run_error.h"
#include "screen/screen.h"
#include "settings/settings_blocks.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// Program files with stamps of their own, so that a stamp the write moved shows.
void MakeProgramFiles(const TempDir& disk) {
  fs::remove_all(disk.path);
  fs::create_directories(disk.path);
  for (auto [name, kind, year] : {std::tuple{"QVRHST.EXE", StandInKind::kMainProgram, 1994},
                                  std::tuple{"QVRFER.COM", StandInKind::kTransferDriver, 1995}}) {
    std::vector<uint8_t> bytes = MakeStandInProgram(kind);
    WriteFile(disk / name, std::string(bytes.begin(), bytes.end()));
    const std::time_t stamp = HostTimeFromDos(PackDosTime({year, 6, 15, 12, 34, 56}));
    utimbuf times{stamp, stamp};
    utime((disk / name).c_str(), &times);
  }
  WriteStampedFile(disk / "README.TXT", "the user's notes");
}

// Writes changed settings into the program files of a fresh disk; returns the DOS error
// number of the run-time error report, 0 when both blocks were written.
int WriteSettingsOn(const TempDir& disk, FileSystem& files) {
  MakeProgramFiles(disk);
  TestApp t("", false, files);
  EXPECT_EQ(t.machine.dos.Configure({{{'C', disk.path}}, 0, ""}), "");
  t.app.shell.NulPad = RepeatChar('\0', 70);
  t.app.install.InstallDir = "C:\\QVR\\";
  t.app.settings.HostSettings.BusyString.SetPadded("BUSY!");
  try {
    WriteSettingsBlocks(t.app, "");
  } catch (const RunError& error) {
    return error.code;
  }
  return 0;
}

TEST(SettingsBlocksFaultTest, EveryFailingCallIsTheRunTimeErrorAndEachFileIsOldOrWhole) {
  TempDir disk;
  MakeProgramFiles(disk);
  const auto before = TreeContents(disk.path);
  FaultyFileSystem clean;
  ASSERT_EQ(WriteSettingsOn(disk, clean), 0);
  const std::string kHost = "QVRHST.EXE", kDriver = "QVRFER.COM";
  const std::string host_patched = ReadFile(disk / kHost), driver_patched = ReadFile(disk / kDriver);
  ASSERT_NE(TreeContents(disk.path).at(kHost), before.at(kHost));
  ASSERT_NE(TreeContents(disk.path).at(kDriver), before.at(kDriver));
  for (const DiskFault& fault : kDiskFaults) {
    int calls = ForEachFailingCall(
        fault, [&](FileSystem& files) { return WriteSettingsOn(disk, files); },
        [&](int n, int error) {
          EXPECT_EQ(error, fault.dos_error);
          auto now = TreeContents(disk.path);
          // A failed first write has put no byte anywhere: sizes, bytes and stamps as before.
          if (fault.call == FileCall::kWrite && n == 1) { EXPECT_EQ(now, before); }
          // QVRHST.EXE is written whole before QVRFER.COM is opened, and a file not yet
          // written keeps its bytes and stamp.
          bool host_written = !(fault.call == FileCall::kWrite && n == 1);
          bool driver_written = fault.call == FileCall::kClose && n >= 2;
          if (host_written) { EXPECT_EQ(ReadFile(disk / kHost), host_patched); }
          if (driver_written) { EXPECT_EQ(ReadFile(disk / kDriver), driver_patched); }
          if (!driver_written) { EXPECT_EQ(now.at(kDriver), before.at(kDriver)); }
          EXPECT_EQ(Without(now, {kHost, kDriver}), Without(before, {kHost, kDriver}));
        });
    // Two block writes; the closes after them and after setting each stamp back.
    if (fault.call == FileCall::kWrite) { EXPECT_EQ(calls, 2); }
    if (fault.call == FileCall::kClose) { EXPECT_EQ(calls, 4); }
  }
}

}  // namespace
}  // namespace qvr

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/test_app.h"
#include "platform/disk_faults.h"
#include "platform/run_error.h"
#include "protocols/protocol_writer.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

constexpr size_t kRowBytes = 163;
constexpr int kRows = 72;
const std::string kOlderList(20000, 'Z');

// Writes the list into C:\QVR\ on a fresh disk beside other files; returns the DOS error
// number of the run-time error report, 0 when the list was written.
int WriteListOn(const TempDir& disk, FileSystem& files) {
  fs::remove_all(disk.path);
  fs::create_directories(disk / "QVR/SUPP");
  WriteStampedFile(disk / "QVR/SUPP/QVRPROTS.LST", kOlderList);
  WriteStampedFile(disk / "QVR/SUPP/QVRHST.FON", "phone directory");
  WriteStampedFile(disk / "QVR/QVRHST.EXE", "main program");
  TestApp t("", false, files);
  EXPECT_EQ(t.machine.dos.Configure({{{'C', disk.path}}, 0, ""}), "");
  t.app.install.InstallDir = "C:\\QVR\\";
  try {
    WriteProtocolList(t.app);
  } catch (const RunError& error) {
    return error.code;
  }
  return 0;
}

TEST(ProtocolListFaultTest, EveryFailingCallIsTheRunTimeErrorAndTouchesOnlyTheList) {
  TempDir disk;
  FaultyFileSystem clean;
  ASSERT_EQ(WriteListOn(disk, clean), 0);
  const auto others = Without(TreeContents(disk.path), {"QVR/SUPP/QVRPROTS.LST"});
  for (const DiskFault& fault : kDiskFaults) {
    int calls = ForEachFailingCall(
        fault, [&](FileSystem& files) { return WriteListOn(disk, files); },
        [&](int n, int error) {
          EXPECT_EQ(error, fault.dos_error);
          // No recovery: the list stays as far as it was written, and a refused create
          // leaves the older list as it was.
          std::string list = ReadFile(disk / "QVR/SUPP/QVRPROTS.LST");
          if (fault.call == FileCall::kCreate) { EXPECT_EQ(list, kOlderList); }
          if (fault.call == FileCall::kWrite) { EXPECT_EQ(list.size(), (n - 1) * kRowBytes); }
          if (fault.call == FileCall::kClose) { EXPECT_EQ(list.size(), kRows * kRowBytes); }
          EXPECT_EQ(Without(TreeContents(disk.path), {"QVR/SUPP/QVRPROTS.LST"}), others);
        });
    // One create, a write per row, one close; no rename.
    EXPECT_EQ(calls, fault.call == FileCall::kWrite    ? kRows
                     : fault.call == FileCall::kRename ? 0
                                                       : 1);
  }
}

}  // namespace
}  // namespace qvr

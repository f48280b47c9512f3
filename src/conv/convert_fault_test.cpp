#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "conv/convert.h"
#include "platform/disk_faults.h"
#include "platform/machine.h"
#include "platform/run_error.h"
#include "platform/test_exit.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// Enough entries for three blocks of the writer.
constexpr size_t kRecords = 10000;
const std::string kOldNew = "an earlier phone directory";

// Converts a fresh SUPP\QVR.P beside an existing SUPP\QVRHST.FON; returns the exit code.
int ConvertOn(const TempDir& disk, FileSystem& files) {
  fs::remove_all(disk.path);
  fs::create_directories(disk / "SUPP");
  WriteStampedFile(disk / "SUPP/QVR.P", std::string(81 * kRecords, 'A'));
  WriteStampedFile(disk / "SUPP/QVRHST.FON", kOldNew);
  Machine machine(true, Printer::kDefaultTarget, files);
  EXPECT_EQ(machine.dos.Configure({{{'C', disk.path}}, 0, ""}), "");
  std::ostringstream out;
  ConvertOutput output{out, machine.console};
  return ExitCodeOf([&] { ConvertDirectory(machine.dos, output); }, 0);
}

TEST(ConvertFaultTest, EveryFailingCallEndsWithItsErrorNumberAndKeepsTheOldFiles) {
  TempDir disk;
  FaultyFileSystem clean;
  ASSERT_EQ(ConvertOn(disk, clean), 0);
  ASSERT_EQ(ReadFile(disk / "SUPP/QVRHST.FON").size(), 98 * kRecords);
  FaultyFileSystem untouched;  // a run that never gets going leaves the disk as set up
  untouched.FailCall(FileCall::kOpen, 1, EACCES);
  ConvertOn(disk, untouched);
  const auto before = TreeContents(disk.path);
  for (const DiskFault& fault : kDiskFaults) {
    int calls = ForEachFailingCall(
        fault, [&](FileSystem& files) { return ConvertOn(disk, files); },
        [&](int n, int exit_code) {
          // The first close is that of the look whether SUPP\QVRHST.FON may be replaced: a
          // file opened and not written, whose close lets nothing be lost.
          if (fault.call == FileCall::kClose && n == 1) {
            EXPECT_EQ(exit_code, 0);
            EXPECT_EQ(ReadFile(disk / "SUPP/QVRHST.FON").size(), 98 * kRecords);
            return;
          }
          // Making the temporary file is its creation and its first write, the mark: a
          // failure there is the converter's own "Cannot create" error.
          const bool making = (fault.call == FileCall::kCreate || fault.call == FileCall::kWrite) && n == 1;
          EXPECT_EQ(exit_code, making ? 2 : fault.dos_error);
          // The old phone directory, the new one's predecessor, and no temporary file.
          EXPECT_EQ(TreeContents(disk.path), before);
        });
    // The temporary file is made, marked empty, marked behind its last record, filled a
    // block at a time, closed and renamed, each step through the seam.
    const std::map<FileCall, int> wanted = {
        {FileCall::kCreate, 1}, {FileCall::kWrite, 5}, {FileCall::kClose, 3}, {FileCall::kRename, 1}};
    EXPECT_EQ(calls, wanted.at(fault.call));
  }
}

}  // namespace
}  // namespace qvr

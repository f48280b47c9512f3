/*
 * Tests Printer against real files and a shell pipe: appending with CR LF line ends, piping lines
 * to a command, and the DOS error numbers for an unreachable directory and a read-only file.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/run_error.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

TEST(PrinterTest, FileTargetIsAppendedWithCrLfLines) {
  TempDir dir;
  std::string path = dir / "out.prn";
  {
    // The file already holds a line, which proves the printer appends instead of truncating.
    std::ofstream(path) << "old\r\n";
    Printer printer(path);
    printer.WriteLine("one");
    // A lone form feed still gets its own CR LF.
    printer.WriteLine("\x0C");
    printer.Close();
  }
  EXPECT_EQ(ReadFile(path), "old\r\none\r\n\x0C\r\n");
}

TEST(PrinterTest, CommandTargetGetsTheLinesOnItsInput) {
  TempDir dir;
  std::string path = dir / "piped";
  Printer printer("|cat > " + path);
  printer.WriteLine("hello");
  printer.Close();
  // Close waits for the command, so the file is complete before it is read.
  EXPECT_EQ(ReadFile(path), "hello\r\n");
}

TEST(PrinterTest, UnwritableTargetIsARunTimeError) {
  Printer printer("/nonexistent-dir/qvr.prn");
  try {
    printer.WriteLine("x");
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code, kPathNotFound);
    // rfind at position 0 checks that the report starts with the error number 3.
    EXPECT_EQ(error.ReportLine().rfind("Runtime error 3 at ", 0), 0u);
    EXPECT_EQ(error.ReportLine().back(), '.');
  }
}

TEST(PrinterTest, FileWithoutWritePermissionIsReadOnlyEvenForRoot) {
  TempDir dir;
  std::string path = dir / "locked.prn";
  WriteFile(path, "kept\r\n");
  // With every write bit cleared, OpenIfNeeded refuses the file before fopen, which root could
  // otherwise open; the contents must stay unchanged.
  chmod(path.c_str(), 0444);
  Printer printer(path);
  try {
    printer.WriteLine("x");
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code, kAccessDenied);
  }
  EXPECT_EQ(ReadFile(path), "kept\r\n");
}

}  // namespace
}  // namespace qvr

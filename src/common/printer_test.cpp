/*
 * Tests the Printer's three kinds of target. A file path is appended to, with each line ended by
 * CR LF. A target starting with '|' feeds its lines to the command's input. An unwritable path
 * makes the first WriteLine throw a RunError with kPathNotFound and a report line in the run-time
 * error form.
 */
#include "common/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "common/run_error.h"

namespace qvr {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(PrinterTest, FileTargetIsAppendedWithCrLfLines) {
  char dir[] = "/tmp/qvrprn.XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string path = std::string(dir) + "/out.prn";
  {
    // The file already holds a line, so the expected text shows appending rather than truncating.
    std::ofstream(path) << "old\r\n";
    Printer printer(path);
    printer.WriteLine("one");
    printer.WriteLine("\x0C");
    printer.Close();
  }
  EXPECT_EQ(Slurp(path), "old\r\none\r\n\x0C\r\n");
  unlink(path.c_str());
  rmdir(dir);
}

TEST(PrinterTest, CommandTargetGetsTheLinesOnItsInput) {
  char dir[] = "/tmp/qvrprn.XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string path = std::string(dir) + "/piped";
  Printer printer("|cat > " + path);
  printer.WriteLine("hello");
  printer.Close();
  EXPECT_EQ(Slurp(path), "hello\r\n");
  unlink(path.c_str());
  rmdir(dir);
}

TEST(PrinterTest, UnwritableTargetIsARunTimeError) {
  Printer printer("/nonexistent-dir/qvr.prn");
  try {
    printer.WriteLine("x");
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code, kPathNotFound);
    EXPECT_EQ(error.ReportLine().rfind("Runtime error 3 at ", 0), 0u);
    EXPECT_EQ(error.ReportLine().back(), '.');
  }
}

}  // namespace
}  // namespace qvr

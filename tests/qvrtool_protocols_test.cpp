// qvrtool protocols: the default list written and shown as a table.
#include <gtest/gtest.h>

#include "run_program.h"

namespace qvr {
namespace {

// The default list is written to a file, then read back and shown as a table.
TEST(QvrtoolProtocolsTest, WritesTheDefaultListAndShowsItsRows) {
  TempDir dir;
  auto written = RunProgram({"qvrtool", "protocols", "--write-default", "LIST"}, dir.path);
  EXPECT_EQ(written.exit_code, 0) << written.err;
  std::string list = ReadFile(dir / "LIST");
  // 11736 bytes is 72 records of 163 bytes each.
  ASSERT_EQ(list.size(), 11736u);
  // The record at offset 17 × 163 = 2771 begins with a count byte of 4, then "Lynx" padded with
  // zero bytes. The length argument of 10 keeps the embedded zero bytes, which a plain literal
  // would cut off.
  EXPECT_EQ(list.substr(17 * 163, 10), std::string("\x04Lynx\0\0\0\0\0", 10));

  auto shown = RunProgram({"qvrtool", "protocols", "LIST"}, dir.path);
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  // Each row gives the number, the name, a figure, eight flag digits and the send command. A
  // protocol that also has a receive command shows it on an indented line that follows.
  for (const std::string line : {
           "  2  Xmodem Chk     0.625    0 0 0 1 1 1 0 1  S: QVRFER p%1 s%2 u%3 SX-Sk%6%7%8%9%A f %5\n"
           "                                              R: QVRFER p%1 s%2 u%3 RX-Sk%6%7%8%9%A%B f %5\n",
           " 17  PC-Kermit      0.45     0 0 1 1 1 1 1 0  S: KERMIT S %1 %2 %5\n",
           " 37  Bimodem        0        0 1 0 1 1 1 0 0  S: BIMODEM\n",
           " 54  Lynx           0.74     0 1 0 1 1 1 1 1  S: LYNX S /%2 /%1 /H /S %4\n"}) {
    EXPECT_NE(shown.out.find(line), std::string::npos) << line << "\nin\n" << shown.out;
  }
}

// A size that is no multiple of 163 is a damaged file and gives 1. A missing file or a missing
// argument gives 2.
TEST(QvrtoolProtocolsTest, RejectsAFileOfPartRecordsAndBadUsage) {
  TempDir dir;
  WriteFile(dir / "SHORT", std::string(200, '\0'));
  struct Case {
    std::vector<std::string> argv;
    int exit_code;
    std::string err;
  } cases[] = {
      {{"qvrtool", "protocols", "SHORT"}, 1, "qvrtool: SHORT: size 200 is not a multiple of 163 bytes\n"},
      {{"qvrtool", "protocols", "MISSING"}, 2, "qvrtool: MISSING: cannot read: No such file or directory\n"},
      {{"qvrtool", "protocols"}, 2, "usage: qvrtool protocols FILE | --write-default FILE\n"},
  };
  for (const Case& c : cases) {
    auto result = RunProgram(c.argv, dir.path);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.err, c.err);
  }
}

}  // namespace
}  // namespace qvr
